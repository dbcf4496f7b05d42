#include "src/data/games/TemplateSound.hpp"

#include <memory>
#include <utility>

#include "runtime/core/Trace.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data::games {

namespace {

void play(bool voice, const std::string& owner, const std::string& id, std::function<void()> then) {
    auto audio = Global::audio();
    if (!audio) {
        if (then) then();
        return;
    }
    if (!utils::Func::getBankSound(id)) {
        rt::trace("[" + owner + "] Warning: no sound \"" + id + "\", taken as ended");
        if (then) then();
        return;
    }
    auto done = rt::Callback::from([then = std::move(then)] {
        if (then) then();
    });
    voice ? audio->playAudio(id, done) : audio->playEffect(id, done);
}

}  // namespace

void TemplateSound::effect(const std::string& owner, const std::string& id, std::function<void()> then) {
    play(false, owner, id, std::move(then));
}

void TemplateSound::speech(const std::string& owner, const std::string& id, std::function<void()> then) {
    play(true, owner, id, std::move(then));
}

}  // namespace lorvane::data::games
