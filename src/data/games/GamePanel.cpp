/*
 * Passes a game's requests to the control panel, which is fetched from its global slot on each
 * call and addressed by property and method names. Without a panel the setters do nothing.
 */
#include "src/data/games/GamePanel.hpp"

#include "src/Global.hpp"

namespace lorvane::data::games {

rt::Ptr<rt::Object> GamePanel::panel() { return Global::controlPanelSlot().get(); }

rt::Ptr<rt::Object> GamePanel::child(std::string_view name) {
    auto p = panel();
    return p ? p->get(name).as<rt::Object>() : nullptr;
}

void GamePanel::setInGame(bool inGame) {
    if (auto p = panel()) p->set("inGame", inGame);
}

void GamePanel::increaseBottomCounter(const rt::Callback& onDone, bool won) {
    auto p = panel();
    if (!p) {
        // With no panel to report back, the callback runs at once, so a caller waiting for it can
        // still go on.
        onDone();
        return;
    }
    p->call("increaseBottomCounter", {rt::Value(onDone), rt::Value(won)});
}

void GamePanel::setBottomCounterSlots(int slots) {
    // A panel lacking this method is left alone.
    if (auto p = panel(); p && p->has("initiateBottomCounter")) p->call("initiateBottomCounter", {rt::Value(slots), rt::Value(true)});
}

void GamePanel::setHelpScreen(const rt::Value& screen, std::optional<double> liveTime) {
    auto p = panel();
    if (!p) return;
    if (screen.isNil()) {
        p->set("arrHelpObj", rt::Value::null);
        return;
    }
    // The two lists run in parallel: one screen, placed at 0, 0.
    rt::Value description = rt::Value::dict({{"obj", rt::Value::list({screen})},
                                             {"point", rt::Value::list({rt::Value::dict({{"x", 0}, {"y", 0}})})}});
    if (liveTime) description.asDict().set("liveTime", *liveTime);
    p->set("arrHelpObj", description);
}

bool GamePanel::onLastSlide() {
    const auto& slides = Global::moduleSlide();
    // With five slides, index 4 is the last; no slides gives false.
    return !slides.empty() && Global::idSldObj() >= static_cast<int>(slides.size()) - 1;
}

}  // namespace lorvane::data::games
