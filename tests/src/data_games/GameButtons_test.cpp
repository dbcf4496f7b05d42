/*
 * Tests the message panel and the buttons that games share, without a game around them. Parts are
 * built in code or loaded from a fixture package, given callbacks that add to a counter, and
 * driven by pointer moves, clicks and time. A button built in code needs something painted to hit,
 * then onCreate and a place on the root, before clicks can reach it. The frame label tells which
 * state a button shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Graphics.hpp"
#include "runtime/display/Timeline.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/BtnCustom.hpp"
#include "src/data/games/Games.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/data/games/BtnContinue.hpp"
#include "src/data/games/ButtonMultiChoice.hpp"
#include "src/data/games/Done_btn.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::GameTest;

/// A 60 x 40 filled child, so a container has a shape to click.
void paint(rt::Container& c) {
    // The rectangle starts at the origin, so for a button left at 0, 0 the point (30, 20) is its
    // middle, which is where the tests click.
    auto art = rt::make<rt::Clip>();
    art->graphics().beginFill(0x888888);
    art->graphics().drawRect(0, 0, 60, 40);
    c.addChild(art);
}

// The callback holds a reference to the counter, so the counter has to live as long as the
// callback can still be run.
rt::Callback counter(int& n) {
    return rt::Callback::from([&n] { ++n; });
}

TEST_F(GameTest, AnswerMessageRunsItsFunctionAndHidesAsEachMessageSays) {
    auto panel = std::make_shared<AnswerMessage>();
    for (const char* name : {"tryAgain", "moreTodo", "correctAnswer", "mustChoice"}) {
        auto child = rt::make<rt::Container>();
        child->setName(name);
        panel->addChild(child);
    }
    // The message children have to be added and named before this call, after which the panel
    // starts with its messages hidden.
    panel->onCreate();
    const auto visible = [&](const char* name) { return panel->getChildByName(name)->visible(); };
    EXPECT_FALSE(visible("tryAgain") || visible("correctAnswer"));

    int ran = 0;
    panel->correctAnswerShow(rt::Value(counter(ran)));
    EXPECT_EQ(ran, 1) << "no sound to wait for";
    EXPECT_TRUE(visible("correctAnswer"));

    panel->tryAgainShow(rt::Value(counter(ran)));
    EXPECT_FALSE(visible("correctAnswer"));
    EXPECT_TRUE(visible("tryAgain"));
    // 900 ms is still too early and 1100 ms is enough: the function runs and the message hides
    // about a second after it was shown.
    h.advance(900);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(visible("tryAgain"));
    h.advance(200);
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(visible("tryAgain"));

    // No time passes between these two calls, so the first function is still waiting when the
    // second message replaces it.
    panel->moreTodoShow(rt::Value(counter(ran)));
    panel->mustChoiceShow(rt::Value(counter(ran)));
    EXPECT_TRUE(h.traced("[AnswerMessage] -- \"mustChoice\" shown before the function of the last message ran; that "
                         "function is replaced."));
}

TEST_F(GameTest, ADisabledDoneButtonShowsDisableAndTakesNoClick) {
    auto timeline = std::make_shared<rt::Timeline>();
    // One frame for each state label, since the button shows its state by the frame it stands on.
    timeline->totalFrames = 4;
    timeline->labels = {{"enable", 1}, {"disable", 2}, {"up", 3}, {"over", 4}};
    auto done = std::make_shared<Done_btn>();
    done->setTimeline(timeline);
    paint(*done);
    done->onCreate();
    root->addChild(done);
    int clicks = 0;
    done->setClickFunc(rt::Value(counter(clicks)));
    EXPECT_EQ(done->currentFrameLabel(), "enable");
    done->checkButtonDisable();
    // Hovering is tried as well as clicking, and neither may move the button off its disabled
    // frame.
    h.moveTo(30, 20);
    h.click(30, 20);
    EXPECT_EQ(done->currentFrameLabel(), "disable");
    EXPECT_EQ(clicks, 0);
    done->checkButtonEnable();
    // The pointer still lies on the button from the disabled part. It has to leave first, so that
    // coming back counts as a new entry and shows "over".
    h.moveTo(300, 300);
    EXPECT_EQ(done->currentFrameLabel(), "enable");
    h.moveTo(30, 20);
    EXPECT_EQ(done->currentFrameLabel(), "over");
    h.click(30, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(done->currentFrameLabel(), "up");
}

TEST_F(GameTest, ALabelledDoneButtonOfAPackageTakesItsLabelAndActsAsTheDoneButton) {
    // The classes are registered before the package is loaded, so that its symbol can be created
    // as a BtnCustom.
    registerClasses(rt::ClassRegistry::main());
    rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/games");
    auto domain = rt::make<rt::ClassDomain>();
    auto loader = rt::make<rt::PackageLoader>();
    loader->load("LabelledButton.pkg", domain);
    // The load is given time to finish before the definition is looked up; if that fails, the last
    // trace is printed as the likely reason.
    h.advance(50);
    ASSERT_TRUE(domain->hasDefinition("test.LabelledDone")) << (h.traces().empty() ? "" : h.traces().back());
    auto button = std::dynamic_pointer_cast<BtnCustom>(domain->instantiate("test.LabelledDone"));
    ASSERT_TRUE(button);
    root->addChild(button);
    // The accented letter checks that text beyond ASCII reaches the button's text field unchanged.
    button->set("text", "Vérifie");
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(button->getChildByName("txt"))->text(), "Vérifie");
    int clicks = 0;
    button->setClickFunc(rt::Value(counter(clicks)));
    EXPECT_EQ(button->currentFrameLabel(), "enable");
    h.moveTo(60, 25);
    EXPECT_EQ(button->currentFrameLabel(), "over");
    h.click(60, 25);
    EXPECT_EQ(clicks, 1);
    button->checkButtonDisable();
    h.click(60, 25);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentFrameLabel(), "disable");
}

TEST_F(GameTest, SpeechButtonsActOnlyWithTheirMainCallback) {
    auto button = std::make_shared<BtnContinue>();
    paint(*button);
    button->onCreate();
    root->addChild(button);
    int after = 0, main = 0;
    // The after callback alone does nothing: the first click leaves its counter at 0, and the
    // second, with a main callback set, runs both once.
    button->setClickAfterFunc(rt::Value(counter(after)));
    h.advanceFrames(1);
    h.click(30, 20);
    EXPECT_EQ(after, 0);
    button->setClickFunc(rt::Value(counter(main)));
    h.click(30, 20);
    EXPECT_EQ(main, 1);
    EXPECT_EQ(after, 1);

    auto box = std::make_shared<ButtonMultiChoice>();
    paint(*box);
    box->onCreate();
    // Moved 200 points right, clear of the first button's 60, so that (230, 20) hits the middle of
    // this one alone.
    box->setX(200);
    root->addChild(box);
    h.advanceFrames(1);
    int ticks = 0;
    box->set("onClickFunc1", rt::Value(counter(ticks)));
    h.click(230, 20);
    // An empty value takes the callback away again, so the second click adds nothing and the count
    // stays at 1.
    box->set("onClickFunc1", rt::Value());
    h.click(230, 20);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace lorvane::data::games
