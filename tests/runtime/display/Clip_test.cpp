/*
 * Checks how a clip's playhead, frame actions, labels, timeline children, sounds and button states
 * follow a shared timeline. A test builds a timeline, makes a clip from it, moves the playhead by
 * a goto or by running stage frames, and compares the frame, the children or a log of what ran.
 * Gotos work on a clip that is on no stage, while playing needs one. The main loop, the clips'
 * frame state and the sound hook are static and outlive a test, so tests that touch them put them
 * back.
 */
#include "runtime/display/Clip.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/time/Loop.hpp"

namespace {

// Five frames, labels a@1 b@3 end@5; a "box" on frames 2-4 moving from x 0 to x 100; a "back" on every
// frame behind it; every frame's action writes its number to the log.
struct Fixture {
    // Holds the frame numbers in the order their actions ran, so a missing, repeated or early
    // action shows up as a different text.
    std::vector<std::string> log;
    std::shared_ptr<rt::Timeline> timeline = std::make_shared<rt::Timeline>();
    // Counts calls of the box factory, which tells a box kept across frames from one built anew.
    int boxesMade = 0;

    Fixture() {
        // Reset before as well as after, so that neither a frame step nor a queued action left by
        // an earlier test reaches this one.
        rt::Loop::main().reset();
        rt::Clip::resetFrameState();
        timeline->totalFrames = 5;
        timeline->labels = {{"a", 1}, {"b", 3}, {"end", 5}};
        timeline->children.push_back({"back", 1, 5, [] { return rt::make<rt::Shape>(); }, {}});
        timeline->children.push_back(
            {"box",
             2,
             4,
             [this] {
                 ++boxesMade;
                 return rt::make<rt::Shape>();
             },
             {{.frame = 2, .x = 0}, {.frame = 4, .x = 100, .tween = rt::KeyTween::Linear}}});
        // The frame number is captured by value because the loop variable is gone when the action
        // runs. The fixture is captured by address, so it must outlive the running of these
        // actions and must not be copied or moved.
        for (int f = 1; f <= 5; ++f)
            timeline->actions[f] = [this, f](rt::Clip&) { log.push_back(std::to_string(f)); };
    }
    ~Fixture() {
        rt::Clip::resetFrameState();
        rt::Loop::main().reset();
    }
    std::string logText() const {
        std::string s;
        // The separator is added only once there is text before it, so an empty log gives "" and
        // {"5", "4"} gives "5 4".
        for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

// Gives null while the clip has no child of that name, which the tests use to tell that the
// playhead is outside the box's span.
rt::Ptr<rt::DisplayObject> box(const rt::Clip& c) {
    return c.getChildByName("box");
}

// Each case gets a new fixture, stage and clip, runs its steps, then has the frame, the playing
// flag and the log compared. A wrong entry therefore can't spill over into the next case.
TEST(Clip, TimelineRules) {
    struct Case {
        const char* name;
        std::function<void(rt::Clip&, rt::Stage&)> steps;
        int frame;
        bool playing;
        const char* log;
    } cases[] = {
        {"a new clip stands on frame 1 and plays", [](rt::Clip&, rt::Stage&) {}, 1, true, ""},
        {"frame 1's action runs at the frame's action step",
         [](rt::Clip&, rt::Stage&) { rt::Clip::runEnteredFrameActions(); }, 1, true, "1"},
        {"playing past the end comes back to frame 1",
         [](rt::Clip&, rt::Stage& s) {
             // The first frame leaves the new clip on 1 and runs that action; the next four reach
             // 2 to 5, and the sixth wraps to 1 and logs it again.
             for (int i = 0; i < 6; ++i) s.runFrame();
         },
         1, true, "1 2 3 4 5 1"},
        {"a goto runs the target's action at once", [](rt::Clip& c, rt::Stage&) { c.gotoAndStop(3); }, 3,
         false, "3"},
        {"a goto by label", [](rt::Clip& c, rt::Stage&) { c.gotoAndPlay("end"); }, 5, true, "5"},
        {"a missing label changes nothing", [](rt::Clip& c, rt::Stage&) { c.gotoAndStop("nowhere"); }, 1,
         true, ""},
        {"going to the current frame is no entry",
         [](rt::Clip& c, rt::Stage&) {
             // Only the first call enters frame 3, so the log has a single "3". The last call
             // still sets the clip playing, although the playhead does not move.
             c.gotoAndStop(3);
             c.gotoAndStop(3);
             c.gotoAndPlay(3);
         },
         3, true, "3"},
        {"a frame past the end is the last frame", [](rt::Clip& c, rt::Stage&) { c.gotoAndStop(99); }, 5,
         false, "5"},
        {"nextFrame and prevFrame stop at the ends",
         [](rt::Clip& c, rt::Stage&) {
             // On frame 1 this has nowhere to go and logs nothing. The later nextFrame on frame 5
             // is just as silent, which leaves "5 4" from the goto and the last step back.
             c.prevFrame();
             c.gotoAndStop(5);
             c.nextFrame();
             c.prevFrame();
         },
         4, false, "5 4"},
        {"a stopped clip stays",
         [](rt::Clip& c, rt::Stage& s) {
             // Stopping before the first stage frame does not cancel frame 1's action: the first
             // runFrame logs "1", and the second adds nothing because no frame is entered.
             c.stop();
             s.runFrame();
             s.runFrame();
         },
         1, false, "1"},
        {"an action that stops the clip holds it on its frame",
         [](rt::Clip& c, rt::Stage& s) {
             // The new action takes the place of the logging one, so the log ends at "2". The
             // third runFrame enters frame 3 and stops there, and the remaining two leave the
             // playhead alone.
             c.setFrameAction(3, [](rt::Clip& self) { self.stop(); });
             for (int i = 0; i < 5; ++i) s.runFrame();
         },
         3, false, "1 2"},
        {"attaching an action replaces the frame's action",
         [](rt::Clip& c, rt::Stage&) {
             // The attached action writes nothing to the log, so the empty log expected below
             // shows that the timeline's own action for frame 2 did not run.
             c.addFrameScript(2, rt::Callback::from([&c] { c.setName("replaced"); }));
             c.gotoAndStop(2);
         },
         2, false, ""},
        {"an empty action removes the frame's action, and another clip keeps its own",
         [](rt::Clip& c, rt::Stage&) {
             c.addFrameScript(2, rt::Callback());
             c.gotoAndStop(2);
             EXPECT_FALSE(c.hasFrameAction(2));
             // Built from the same timeline object after the removal, so it would lack the action
             // too if the removal had been written into the shared timeline instead of the one
             // clip.
             auto other = rt::Clip::fromTimeline(c.timeline());
             EXPECT_TRUE(other->hasFrameAction(2));
         },
         2, false, ""},
    };
    for (const auto& tc : cases) {
        Fixture fx;
        auto stage = rt::make<rt::Stage>();
        auto clip = rt::Clip::fromTimeline(fx.timeline);
        // The cases that call runFrame need the clip on the stage, since playheads off it do not
        // move.
        stage->addChild(clip);
        tc.steps(*clip, *stage);
        EXPECT_EQ(clip->currentFrame(), tc.frame) << tc.name;
        EXPECT_EQ(clip->isPlaying(), tc.playing) << tc.name;
        EXPECT_EQ(fx.logText(), tc.log) << tc.name;
    }
}

// Tells the two label readings apart: currentLabel carries on from the nearest label at or before
// the frame, while currentFrameLabel is empty unless the frame itself has one. Frame 4 thus reads
// "b" and "".
TEST(Clip, LabelsByFrame) {
    Fixture fx;
    auto clip = rt::Clip::fromTimeline(fx.timeline);
    struct Case {
        int frame;
        const char* label;
        const char* frameLabel;
    } cases[] = {{1, "a", "a"}, {2, "a", ""}, {3, "b", "b"}, {4, "b", ""}, {5, "end", "end"}};
    for (const auto& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(clip->currentLabel(), c.label) << c.frame;
        EXPECT_EQ(clip->currentFrameLabel(), c.frameLabel) << c.frame;
    }
    ASSERT_EQ(clip->currentLabels().size(), 3u);
    EXPECT_EQ(clip->currentLabels()[1].name, "b");
    EXPECT_EQ(clip->currentLabels()[1].frame, 3);
    // Read by name, the labels come as a list of dictionaries; index 2 is the third label, "end",
    // on frame 5.
    EXPECT_EQ(clip->get("currentLabels").asList()[2].asDict().get("frame").toNumber(), 5);
}

// Follows the box through its span of frames 2 to 4, out of it and in again, with a child added by
// code present all the time to check the drawing order.
TEST(Clip, ChildrenExistOnTheFramesOfTheirSpanAndFollowTheirKeys) {
    Fixture fx;
    auto clip = rt::Clip::fromTimeline(fx.timeline);
    EXPECT_EQ(box(*clip), nullptr);
    EXPECT_NE(clip->get("back").as<rt::Shape>(), nullptr);
    // Added on frame 1, where it stands right above "back". When the box comes in on frame 2 it
    // has to be put between the two, not on top.
    auto byCode = clip->addChild(rt::make<rt::Shape>());

    clip->gotoAndStop(2);
    auto first = box(*clip);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(clip->getChildIndex(first.get()), 1) << "drawn above the child listed before it";
    EXPECT_EQ(clip->getChildIndex(byCode.get()), 2) << "and below the children code added";
    clip->gotoAndStop(3);
    EXPECT_EQ(box(*clip), first);
    // Frame 3 is halfway between the keys on frames 2 and 4, so the linear tween gives 0 + (100 -
    // 0) * 1/2 = 50.
    EXPECT_DOUBLE_EQ(first->x(), 50);
    clip->gotoAndStop(4);
    EXPECT_DOUBLE_EQ(first->x(), 100);
    clip->gotoAndStop(5);
    EXPECT_EQ(box(*clip), nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    clip->gotoAndStop(2);
    // The old box is still held by the test, so the new one can't have been given the same address
    // and the comparison is meaningful.
    EXPECT_NE(box(*clip), first) << "a new instance for a new entry into the span";
    EXPECT_EQ(fx.boxesMade, 2);
}

// A key's placement gives the child the transform its matrix would: plain, scaled, flat, flipped, turned.
TEST(Clip, KeyedPlacementSetsTheSameTransformAsItsMatrix) {
    struct Case {
        double x, y, scaleX, scaleY, rotation;
    };
    const Case cases[] = {{10, 5, 1, 1, 0},  {-3, 0.25, 2, 0.5, 0}, {0, 0, 0, 1, 0},
                          {0, 0, -1, 1, 0},  {0, 0, 1, -2, 0},      {3, 4, 1, 1, 45},
                          {0, 0, 1.5, 1, 270}, {0, 0, -1, -1, 180}};
    // Compares the 64-bit patterns, so even 0.0 against -0.0 fails, which flat, flipped and turned
    // placements could otherwise hide. A comparison with a tolerance would also let small rounding
    // differences pass.
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    for (const Case& c : cases) {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->children.push_back({"placed", 1, 1, [] { return rt::make<rt::Shape>(); },
                                      {{.x = c.x, .y = c.y, .scaleX = c.scaleX, .scaleY = c.scaleY, .rotation = c.rotation}}});
        // The clip is a temporary of this statement; what is kept for the checks is the pointer to
        // the child.
        auto placed = rt::Clip::fromTimeline(timeline)->getChildByName("placed");
        auto expected = rt::make<rt::Shape>();
        // The key gives its rotation in degrees and fromBox takes radians, hence the factor: 45
        // becomes pi / 4.
        expected->setTimelineMatrix(rt::Matrix::fromBox(c.scaleX, c.scaleY, c.rotation * M_PI / 180, c.x, c.y));
        const rt::Matrix &m = placed->matrix(), &e = expected->matrix();
        const std::string at = "scale " + std::to_string(c.scaleX) + " " + std::to_string(c.scaleY) + " rotation " +
                               std::to_string(c.rotation);
        EXPECT_EQ(bits(placed->x()), bits(expected->x())) << at;
        EXPECT_EQ(bits(placed->y()), bits(expected->y())) << at;
        EXPECT_EQ(bits(placed->scaleX()), bits(expected->scaleX())) << at;
        EXPECT_EQ(bits(placed->scaleY()), bits(expected->scaleY())) << at;
        EXPECT_EQ(bits(placed->rotation()), bits(expected->rotation())) << at;
        for (auto [got, want] : {std::pair{m.a, e.a}, {m.b, e.b}, {m.c, e.c}, {m.d, e.d}, {m.tx, e.tx}, {m.ty, e.ty}})
            EXPECT_EQ(bits(got), bits(want)) << at;
        // A placement by the timeline must not count as a change made by code, or the child could
        // no longer be told from one that code has taken over.
        EXPECT_FALSE(placed->transformSetByCode());
    }
    // There is no fixture in this test to do the cleanup.
    rt::Clip::resetFrameState();
}

// Setting x by code on frame 2 ends the timeline's hold on the box: frame 3 would tween it to 50,
// but it stays at 10.
TEST(Clip, ChildMovedByCodeIsNoLongerMovedByTheTimeline) {
    Fixture fx;
    auto clip = rt::Clip::fromTimeline(fx.timeline);
    clip->gotoAndStop(2);
    auto b = box(*clip);
    b->setX(10);
    b->setAlpha(0.5);
    clip->gotoAndStop(3);
    EXPECT_DOUBLE_EQ(b->x(), 10);
    EXPECT_DOUBLE_EQ(b->alpha(), 0.5) << "the timeline keys no new alpha, so it keeps the code's";
}

TEST(Clip, ChildTakenOutByCodeIsKeptAndNotRebuiltWithinItsSpan) {
    Fixture fx;
    auto stage = rt::make<rt::Stage>();
    auto clip = rt::Clip::fromTimeline(fx.timeline);
    clip->gotoAndStop(2);
    auto b = box(*clip);
    // Adding the box to the stage takes it out of the clip, as with any change of parent.
    stage->addChild(b);
    clip->gotoAndStop(3);
    EXPECT_EQ(box(*clip), nullptr);
    EXPECT_EQ(b->parent(), stage);
    // Still the 0 of frame 2's key; a timeline that went on moving it would have set 50 here.
    EXPECT_DOUBLE_EQ(b->x(), 0) << "the timeline leaves it alone";
    clip->gotoAndStop(5);
    EXPECT_EQ(b->parent(), stage);
    // Frame 5 ended the span, so this is a new entry and builds a new box, while the one taken out
    // stays with the stage.
    clip->gotoAndStop(2);
    EXPECT_NE(box(*clip), nullptr);
    EXPECT_NE(box(*clip), b);
}

TEST(Clip, NewClipStandsOnFrameOneUntilTheNextStageFrame) {
    Fixture fx;
    auto stage = rt::make<rt::Stage>();
    rt::Ptr<rt::Clip> late;
    auto host = rt::make<rt::Clip>();
    host->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([&] {
                               // The comma joins both steps under the one condition, so the clip
                               // is made and put on the stage in the first frame and not again in
                               // the second.
                               if (!late) late = rt::Clip::fromTimeline(fx.timeline), stage->addChild(late);
                           }));
    stage->addChild(host);
    stage->runFrame();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->currentFrame(), 1);
    EXPECT_EQ(fx.logText(), "1") << "its frame 1 action ran in the frame that made it";
    stage->runFrame();
    EXPECT_EQ(late->currentFrame(), 2);
}

// Runs the stage without adding the clip to it, so the two frames must not move the playhead.
TEST(Clip, ClipsOffTheStageStandStill) {
    Fixture fx;
    auto stage = rt::make<rt::Stage>();
    auto clip = rt::Clip::fromTimeline(fx.timeline);
    stage->runFrame();
    stage->runFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(Clip, NestedTimelinesPlayAndAreBuiltByFactories) {
    Fixture fx;
    auto outer = std::make_shared<rt::Timeline>();
    outer->totalFrames = 2;
    // The factory refers to the fixture's timeline, so the fixture has to be declared before
    // everything that may call it.
    outer->children.push_back({"inner", 1, 2, [&] { return rt::Clip::fromTimeline(fx.timeline); }, {}});
    auto stage = rt::make<rt::Stage>();
    auto clip = rt::Clip::fromTimeline(outer);
    stage->addChild(clip);
    auto inner = clip->get("inner").as<rt::Clip>();
    ASSERT_NE(inner, nullptr);
    for (int i = 0; i < 3; ++i) stage->runFrame();
    EXPECT_EQ(clip->currentFrame(), 1) << "shown on frame 1 for the first frame, then 2, then 1 again";
    // The inner clip counts its own three frames, 1, 2, 3, while the outer one wraps after two.
    // Its span covers both outer frames, so the wrap keeps the same instance, as the last check
    // shows.
    EXPECT_EQ(inner->currentFrame(), 3);
    EXPECT_EQ(clip->get("inner").as<rt::Clip>(), inner);
}

// The frame's step goes where playing clips are; one that an earlier clip's step starts, or moves ahead
// of the step, still moves on that frame.
TEST(Clip, PlayheadsMovedByEarlierStepsOfTheSameFrameStillMove) {
    Fixture fx;
    auto three = std::make_shared<rt::Timeline>();
    three->totalFrames = 3;
    auto starter = std::make_shared<rt::Timeline>();
    starter->totalFrames = 2;
    // The sound serves as a way to run code in the middle of a frame step: entering frame 2 calls
    // the hook, which acts on the other clip.
    starter->sounds = {{2, "cue", 0}};
    struct Case {
        const char* what;
        std::function<void(const rt::Ptr<rt::Clip>& other, rt::Container& ahead)> onCue;
        bool otherPlays;
        int otherFrame;
    };
    const Case cases[] = {
        {"started by the cue", [](const rt::Ptr<rt::Clip>& other, rt::Container&) { other->play(); }, false, 2},
        {"moved ahead of the step", [](const rt::Ptr<rt::Clip>& other, rt::Container& ahead) { ahead.addChild(other); },
         true, 2},
    };
    for (const auto& c : cases) {
        auto stage = rt::make<rt::Stage>();
        auto first = rt::Clip::fromTimeline(starter);
        auto ahead = rt::make<rt::Container>();
        auto behind = rt::make<rt::Container>();
        auto other = rt::Clip::fromTimeline(three);
        if (!c.otherPlays) other->stop();
        stage->addChild(first);
        stage->addChild(ahead);
        stage->addChild(behind);
        behind->addChild(other);
        // Brings the clips through their first frame, still on frame 1, so that the starter
        // reaches its cue in the next one.
        stage->runFrame();
        rt::Clip::setTimelineSoundHook([&](rt::Clip&, const rt::TimelineSound&) { c.onCue(other, *ahead); });
        stage->runFrame();
        // The hook holds references to this round's locals, so it is taken off before they go.
        rt::Clip::setTimelineSoundHook(nullptr);
        EXPECT_EQ(first->currentFrame(), 2) << c.what;
        EXPECT_EQ(other->currentFrame(), c.otherFrame) << c.what;
        rt::Clip::resetFrameState();
    }
}

TEST(Clip, ButtonStateShowsTheLabelledFrameInButtonMode) {
    auto tl = std::make_shared<rt::Timeline>();
    tl->totalFrames = 3;
    tl->labels = {{"_up", 1}, {"_over", 2}, {"_down", 3}};
    auto clip = rt::Clip::fromTimeline(tl);
    // Before button mode is on, a state change must leave the playhead alone, even though the
    // "_down" label exists.
    clip->setButtonState(rt::Clip::ButtonState::Down);
    EXPECT_EQ(clip->currentFrame(), 1) << "not in button mode";
    clip->setButtonMode(true);
    clip->setButtonState(rt::Clip::ButtonState::Over);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    clip->setButtonState(rt::Clip::ButtonState::Down);
    EXPECT_EQ(clip->currentFrameLabel(), "_down");
    rt::Clip::resetFrameState();
}

// The volume seen by the hook is the product down the nesting: 0.5 of the outer clip times 0.4 of
// the inner one gives 0.2.
TEST(Clip, TimelineSoundsGoThroughTheHookWithTheNestedVolume) {
    auto tl = std::make_shared<rt::Timeline>();
    tl->totalFrames = 2;
    tl->sounds = {{2, "sfxClick", 0}};
    std::vector<std::pair<std::string, double>> played;
    rt::Clip::setTimelineSoundHook([&](rt::Clip& c, const rt::TimelineSound& s) {
        played.emplace_back(s.sound, c.timelineSoundVolume());
    });
    auto outer = rt::make<rt::Clip>();
    outer->setSoundVolume(0.5);
    auto clip = rt::Clip::fromTimeline(tl);
    clip->setSoundVolume(0.4);
    outer->addChild(clip);
    clip->gotoAndStop(2);
    // The hook is shared by all clips and refers to the local list, so it must not stay set past
    // this test.
    rt::Clip::setTimelineSoundHook(nullptr);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, "sfxClick");
    EXPECT_DOUBLE_EQ(played[0].second, 0.2);
    rt::Clip::resetFrameState();
}

TEST(Clip, MembersByName) {
    Fixture fx;
    auto clip = rt::Clip::fromTimeline(fx.timeline);
    // The goto takes a label or a number through the same argument: "b" leads to frame 3, and the
    // 5 below to frame 5, which gives the log "3 5".
    clip->call("gotoAndStop", {"b"});
    EXPECT_EQ(clip->get("currentFrame").toNumber(), 3);
    EXPECT_EQ(clip->get("totalFrames").toNumber(), 5);
    clip->call("gotoAndPlay", {5});
    EXPECT_TRUE(clip->get("isPlaying").toBool());
    EXPECT_EQ(fx.logText(), "3 5");
}

}  // namespace
