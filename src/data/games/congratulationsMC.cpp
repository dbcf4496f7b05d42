/*
 * Keeps an animation hidden on its first frame until playMC shows it and runs it to its end.
 */
#include "src/data/games/congratulationsMC.hpp"

namespace lorvane::data::games {

void congratulationsMC::describe(rt::ClassBuilder<congratulationsMC>& b) {
    b.method("hide", [](congratulationsMC& c, const rt::Args&) { return c.hide(), rt::Value(); })
        .method("playMC", [](congratulationsMC& c, const rt::Args&) { return c.playMC(), rt::Value(); });
}

void congratulationsMC::onCreate() {
    rt::Clip::onCreate();
    gotoAndStop(1);
    hide();
}

void congratulationsMC::playMC() {
    setVisible(true);
    // The clip keeps this script, so a strong pointer here would make the clip hold itself alive.
    std::weak_ptr<rt::Clip> weak = std::static_pointer_cast<rt::Clip>(shared_from_this());
    addFrameScript(totalFrames(), rt::Callback::from([weak] {
        if (auto clip = weak.lock()) clip->stop();
    }));
    play();
}

}  // namespace lorvane::data::games
