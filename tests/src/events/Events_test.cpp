/*
 * Checks that app events are heard only on the object that dispatches them, and that the payload
 * set on an event reaches its listeners and its clones. Listeners copy what they hear into local
 * strings and lists, which are compared right after dispatchEvent returns, so the checks rely on
 * delivery being synchronous.
 */
#include <gtest/gtest.h>

#include "runtime/display/Container.hpp"
#include "src/events/DialogEvent.hpp"
#include "src/events/GameEvent.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/events/ModuleEvent.hpp"

namespace lorvane::events {
namespace {

TEST(AppEvents, DoNotBubbleSoOnlyTheDispatchingObjectHears) {
    auto host = rt::make<rt::Container>();
    auto base = rt::make<rt::Container>();
    host->addChild(base);
    std::vector<std::string> heard;
    auto onHost = rt::Callback::from([&](const rt::Args& a) { heard.push_back("host " + a[0].as<rt::Event>()->type()); });
    auto onBase = rt::Callback::from([&](const rt::Args& a) { heard.push_back("base " + a[0].as<rt::Event>()->type()); });
    for (const char* type : {ModuleEvent::TRACKING_CHANGE, ModuleEvent::EXIT}) {
        host->addEventListener(type, onHost);
        base->addEventListener(type, onBase);
        // The child dispatches while its parent listens for the same type, so a bubbling event
        // would add a "host" entry beside each "base" one.
        base->dispatchEvent(rt::make<ModuleEvent>(type));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"base trackingChanged", "base finishedExit"}));
}

TEST(AppEvents, PayloadsTravelWithTheEventAndItsClones) {
    auto slideControl = rt::make<rt::EventDispatcher>();
    std::string slide;
    slideControl->addEventListener(LoadEvent::LOAD_FINISH, rt::listener<LoadEvent>([&](LoadEvent& e) { slide = e.slideName; }));
    auto finish = rt::make<LoadEvent>(LoadEvent::LOAD_FINISH);
    finish->slideName = "show";
    slideControl->dispatchEvent(finish);
    EXPECT_EQ(slide, "show");
    slideControl->dispatchEvent(finish);  // a second dispatch goes through a clone
    EXPECT_EQ(slide, "show");

    auto box = rt::make<rt::EventDispatcher>();
    std::vector<std::string> answers;
    box->addEventListener(DialogEvent::DIALOG_RESULT, rt::listener<DialogEvent>([&](DialogEvent& e) {
                              answers.push_back(e.result().value_or("<none>"));
                          }));
    for (const char* label : {"OK", "Cancel"}) {
        auto answer = rt::make<DialogEvent>(DialogEvent::DIALOG_RESULT);
        answer->setResult(label);
        box->dispatchEvent(answer);
    }
    box->dispatchEvent(rt::make<DialogEvent>(DialogEvent::DIALOG_RESULT));
    EXPECT_EQ(answers, (std::vector<std::string>{"OK", "Cancel", "<none>"}));

    // The payload goes in and out by its dynamic name here, not through setResult.
    // static_pointer_cast does not check the type, so this relies on clone() returning a
    // DialogEvent.
    auto clone = std::static_pointer_cast<DialogEvent>(
        [] { auto e = rt::make<DialogEvent>(DialogEvent::DIALOG_RESULT); e->set("result", "OK"); return e; }()->clone());
    EXPECT_EQ(clone->get("result").toString(), "OK");
    EXPECT_FALSE(rt::make<GameEvent>(GameEvent::GAME_FINISH)->bubbles());
}

}  // namespace
}  // namespace lorvane::events
