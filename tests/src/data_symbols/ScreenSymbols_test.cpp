/*
 * Plays transition and intro symbols on bare timelines and checks when their two callbacks run and
 * how they leave the stage. The helper builds a symbol with chosen frame labels; the callbacks
 * write to a log, whose order and length show which labels were reached. The callbacks are set
 * before playing starts, since the playhead passes the labels while the frames advance.
 */
#include "src/data/symbols/Intro.hpp"
#include "src/data/symbols/Transitions.hpp"

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/testing/Harness.hpp"

namespace lorvane {
namespace {

/// A symbol of `frames` frames with those labels, made the way the package loader makes it.
template <class T>
rt::Ptr<T> symbol(int frames, std::vector<rt::FrameLabel> labels) {
    // The timeline has to be in place before onCreate, as it holds the frames and labels the
    // symbol works with.
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = frames;
    timeline->labels.assign(labels.begin(), labels.end());
    auto made = std::make_shared<T>();
    made->setTimeline(timeline);
    made->onCreate();
    return made;
}

// Writes the name and the rounded clock time. Log and harness are held by reference, so both must
// outlive the symbol's playing.
rt::Value note(std::vector<std::string>& log, const char* what, const rt::testing::Harness& h) {
    return rt::Callback::from([&log, what, &h] { log.push_back(std::string(what) + "@" + std::to_string(std::lround(h.now()))); });
}

TEST(Transitions, RunsMidAndEndThenLeavesAndRestsOnFrameOne) {
    rt::testing::Harness h;
    auto transition = symbol<data::symbols::Transitions>(16, {{"start", 1}, {"mid", 8}, {"end", 12}});
    EXPECT_FALSE(transition->isPlaying());
    std::vector<std::string> log;
    transition->midFunc = note(log, "mid", h);
    transition->callFunc = note(log, "end", h);
    h.stage().addChild(transition);
    transition->gotoAndPlay("start");
    // Twenty frames run past the end label on 12 and past the whole length of 16, so a symbol that
    // failed to stop would have gone round again.
    h.advanceFrames(20);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("mid@"));
    EXPECT_TRUE(log[1].starts_with("end@"));
    EXPECT_FALSE(transition->parent());
    EXPECT_EQ(transition->currentFrame(), 1);
    EXPECT_FALSE(transition->isPlaying());
    EXPECT_TRUE(transition->mouseEnabled());
    EXPECT_FALSE(transition->mouseChildren());
}

TEST(Transitions, WithoutAnEndLabelTheLastFrameEndsIt) {
    rt::testing::Harness h;
    auto transition = symbol<data::symbols::Transitions>(6, {{"start", 1}});
    std::vector<std::string> log;
    transition->callFunc = note(log, "end", h);
    h.stage().addChild(transition);
    transition->gotoAndPlay("start");
    h.advanceFrames(8);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(transition->parent());
}

TEST(Intro, BuildsTheFirstSlideAtStartAndStartsItAtTheEnd) {
    rt::testing::Harness h;
    auto intro = symbol<data::symbols::Intro>(20, {{"start", 3}, {"mid", 8}, {"fadeOut", 15}});
    std::vector<std::string> log;
    intro->midFunc = note(log, "build", h);
    intro->callFunc = note(log, "start", h);
    auto screen = rt::make<rt::Container>();
    // The picture is taken before the intro is on the stage, so the intro cannot be part of it.
    intro->takeSnapshot(*screen);
    EXPECT_EQ(intro->getChildAt(0), intro->beforeScreenContainer()) << "the picture is the lowest layer";
    EXPECT_EQ(intro->beforeScreenContainer()->bitmapData()->width(), 800);
    h.stage().addChild(intro);
    intro->gotoAndPlay(1);
    // Four frames from frame 1 pass start on 3 but not mid on 8; six more pass mid, and the last
    // twelve run beyond frame 20.
    h.advanceFrames(4);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("build@"));
    h.advanceFrames(6);
    EXPECT_EQ(intro->beforeScreenContainer()->alpha(), 0) << "transparent from \"mid\" on";
    h.advanceFrames(12);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[1].starts_with("start@"));
    EXPECT_FALSE(intro->parent());
    EXPECT_EQ(intro->currentFrame(), 1);
    EXPECT_TRUE(intro->music().empty()) << "no avatar set: no music";
}

}  // namespace
}  // namespace lorvane
