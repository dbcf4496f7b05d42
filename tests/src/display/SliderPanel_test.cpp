/*
 * Tests the rule that turns a distance on the track into one of five feelings, then the panel that
 * uses it. Making the panel records "neutral"; putting it on the stage lays out the markers and
 * starts a demonstration of about 5.5 s behind a shade. Tests of pointer input therefore let the
 * demonstration finish first. A move changes the index, the face and the sound, while the feeling
 * is tracked on release or on a tap. Panels that a test makes for itself are cleaned up there,
 * since the fixture cleans up just its own screen.
 */
#include "src/display/SliderPanel.hpp"

#include <gtest/gtest.h>

#include <set>

#include "src/display/SubTitle.hpp"
#include "tests/src/display/ReflectFixture.hpp"

namespace lorvane::testing {
namespace {

using display::SliderPanel;

// Needs no fixture, because both functions are static and work without a panel.
TEST(SliderPanelRule, SnapsHeldDistancesToTheNearestPositionHalvesUp) {
    struct Case {
        double d;
        int position;
    };
    // Positions lie 50 apart, so the borders fall at 25, 75, 125 and 175, each tried from just
    // below and exactly on it: 74.9 / 50 is 1.498 and gives 1, 75 / 50 is 1.5 and gives 2.
    // Distances off either end are held to 0 and 4.
    for (const Case& c : {Case{-40, 0}, Case{0, 0}, Case{24.9, 0}, Case{25, 1}, Case{74.9, 1}, Case{75, 2},
                          Case{124.9, 2}, Case{125, 3}, Case{174.9, 3}, Case{175, 4}, Case{200, 4}, Case{900, 4}})
        EXPECT_EQ(SliderPanel::positionAt(c.d), c.position) << "d = " << c.d;
    const char* feelings[] = {"verySad", "sad", "neutral", "happy", "veryHappy"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(SliderPanel::feelingOf(i), feelings[i]);
}

class SliderPanelTest : public ReflectFixture {
protected:
    /// The knob's stage point.
    [[nodiscard]] rt::Point knob() const {
        // These are coordinates within the panel. They serve as a stage point only while the panel
        // and its parents are neither moved nor scaled.
        auto k = child(*slider, "slider");
        return {k->x(), k->y()};
    }
    /// The four moves take 5.5 s, each starting on the frame after the one before ended.
    void finishDemonstration() { h.advance(5800); }
};

TEST_F(SliderPanelTest, MadeItRecordsNeutralAndOnTheStageItLaysOutItsMarkers) {
    // Made but not yet on the stage: the neutral feeling is already tracked and announced, while
    // the index is still 0 and nothing has started.
    auto made = make<SliderPanel>(SliderPanel::CLASS);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "neutral");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(made->Index(), 0);
    EXPECT_FALSE(made->started());

    root->addChild(made);
    EXPECT_TRUE(made->started());
    // The middle of five positions. The knob stands at 300 + 2 * 50 = 400, and the face is on
    // frame 3 because its frames count from 1.
    EXPECT_EQ(made->Index(), 2);
    EXPECT_EQ(frameOf(child(*made, "faceImg")), 3);
    EXPECT_DOUBLE_EQ(child(*made, "slider")->x(), 400);
    EXPECT_FALSE(child(*made, "dot")->visible());
    EXPECT_DOUBLE_EQ(child(*made, "panel")->width(), 200);
    // Read after the markers were put in, so the five of them take the places from handAt - 5 to
    // handAt - 1, in order from left to right.
    const int handAt = made->getChildIndex(child(*made, "mcHand").get());
    for (int i = 0; i < 5; ++i) {
        auto marker = child(*made, ("dot" + std::to_string(i)).c_str());
        ASSERT_TRUE(marker) << i;
        EXPECT_DOUBLE_EQ(marker->x(), 300 + 50 * i);
        EXPECT_DOUBLE_EQ(marker->y(), 260);
        EXPECT_NEAR(marker->width(), 2, 1e-9);
        EXPECT_NEAR(marker->height(), 3, 1e-9);
        EXPECT_EQ(made->getChildIndex(marker.get()), handAt - 5 + i) << "just below the hand";
    }

    // Put on the stage again, it starts no second time.
    const int children = made->numChildren();
    // Leaving and re-entering the stage must add no second set of markers and bring back no shade.
    root->removeChild(made);
    root->addChild(made);
    EXPECT_EQ(made->numChildren(), children);
    EXPECT_FALSE(shaded());
    made->gc();
}

TEST_F(SliderPanelTest, TheHandSweepsEveryFaceSilentlyBehindTheShadeForFiveAndAHalfSeconds) {
    showScreen();
    EXPECT_TRUE(slider->demonstrating());
    EXPECT_TRUE(shaded());
    auto hand = child(*slider, "mcHand");
    EXPECT_TRUE(hand->visible());

    // Index, sampled each frame: step 1 (to the knob) leaves it at 2; then it follows the hand.
    std::vector<int> seen;
    // Collects the face frames met on the way, to show that the sweep passes through each of the
    // five and not just the two ends.
    std::set<int> faces;
    for (double t = 0; t < 5400; t += 100) {
        h.advance(100);
        seen.push_back(slider->Index());
        faces.insert(frameOf(child(*slider, "faceImg")));
        if (h.now() < 1500) {
            EXPECT_EQ(slider->Index(), 2) << "at " << h.now();
        }
    }
    // Entry k is sampled (k + 1) * 100 ms after the loop began, so entry 28 belongs to 2900 ms and
    // entry 39 to 4000 ms.
    EXPECT_EQ(seen[28], 0) << "at the left end once step 2 is over (3 s)";
    EXPECT_EQ(seen[39], 4) << "at the right end once step 3 is over (4 s)";
    EXPECT_EQ(faces, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(slider->demonstrating());
    EXPECT_TRUE(shaded());
    // The control panel gets this flag when the demonstration ends, so it must still be unset here
    // and true after the next advance.
    EXPECT_TRUE(controlPanel->get("directlyExit").isNil());

    // Brings the total to 5800 ms, past the last move. The knob is back in the middle and the hand
    // is hidden at its resting place.
    h.advance(400);
    EXPECT_FALSE(slider->demonstrating());
    EXPECT_EQ(slider->Index(), 2);
    EXPECT_FALSE(shaded());
    EXPECT_FALSE(hand->visible());
    EXPECT_DOUBLE_EQ(hand->x(), 840);
    EXPECT_DOUBLE_EQ(hand->y(), 360);
    EXPECT_EQ(controlPanel->get("directlyExit"), rt::Value(true));
    // The index changed many times during the sweep, yet none of those changes may start a sound
    // or alter the tracked feeling.
    EXPECT_EQ(soundsStarted(), 0);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "neutral");
}

TEST_F(SliderPanelTest, PlayedLikeAnyAnimationTheScreenKeepsTheFaceOfTheKnobsPosition) {
    showScreen();
    utils::Func::playAnimation(screen);  // what the work item does at its turn
    // Playing the screen has put the face on its first frame, which does not match index 2. The
    // panel must correct this by the next frame.
    EXPECT_EQ(frameOf(child(*slider, "faceImg")), 1);
    h.advanceFrames(1);
    EXPECT_EQ(frameOf(child(*slider, "faceImg")), 3);
    EXPECT_EQ(slider->Index(), 2);
}

TEST_F(SliderPanelTest, OneSecondInTheSubtitlesEndMovesTheFlowOnByOneItem) {
    auto subTitle = Global::subTitle();
    const rt::Value speechEnd = rt::Value(rt::Callback::from([] {}));
    // A recognisable callback, so that the test can tell the moment at which the panel puts its
    // own in place: not yet after 950 ms, but after 1050 ms.
    subTitle->endFunc = speechEnd;
    showScreen();
    h.advance(950);
    EXPECT_EQ(subTitle->endFunc, speechEnd);
    h.advance(100);
    ASSERT_TRUE(subTitle->endFunc.isCallback());
    EXPECT_NE(subTitle->endFunc, speechEnd);

    // Running the hook must move the flow on once and also clear the hook, so that it cannot fire
    // for a later subtitle.
    utils::Func::runFunc(subTitle->endFunc);
    EXPECT_EQ(flow->nexts, 1);
    EXPECT_TRUE(subTitle->endFunc.isNil());
}

TEST_F(SliderPanelTest, WithoutAModulesBanksTheSubtitleIsLeftAlone) {
    Global::bank.reset();
    auto subTitle = Global::subTitle();
    showScreen();
    // Goes well past the first second, when the hook would otherwise have been set.
    finishDemonstration();
    EXPECT_TRUE(subTitle->endFunc.isNil());
    EXPECT_FALSE(slider->demonstrating());
}

TEST_F(SliderPanelTest, ADragFollowsThePointerAndRecordsTheFeelingOnlyOnRelease) {
    showScreen();
    finishDemonstration();
    auto knobClip = std::dynamic_pointer_cast<rt::Clip>(child(*slider, "slider"));
    const rt::Point at = knob();

    h.moveTo(at.x, at.y);
    EXPECT_EQ(knobClip->currentFrame(), 2) << "highlighted under the pointer";
    h.press(at.x, at.y);
    EXPECT_TRUE(slider->pressed());
    // The pointer is at 340, a distance of 40 from the left end; 40 / 50 is 0.8, which rounds to
    // position 1. The change in y has no effect.
    h.moveTo(at.x - 60, at.y + 40);  // off the track: only x counts
    EXPECT_EQ(slider->Index(), 1);
    h.moveTo(-100, 580);  // past the left end
    EXPECT_EQ(slider->Index(), 0);
    EXPECT_EQ(frameOf(child(*slider, "faceImg")), 1);
    EXPECT_DOUBLE_EQ(knob().x, 300);
    // Sounds are counted after a frame has passed. Two are expected, one for the step to position
    // 1 and one for the step to 0.
    h.advanceFrames(1);
    EXPECT_EQ(soundsStarted(), 2);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "neutral") << "not on a move";

    // The release must be noticed although the pointer is far from the knob; otherwise the drag
    // would go on and the feeling would not be tracked.
    h.release(-100, 580);  // far outside the panel
    EXPECT_FALSE(slider->pressed());
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "verySad");
    EXPECT_EQ(knobClip->currentFrame(), 1);
    h.moveTo(900, 300);  // the stage no longer moves the knob
    EXPECT_EQ(slider->Index(), 0);

    h.drag(knob().x, knob().y, 760, knob().y);  // past the right end
    EXPECT_EQ(slider->Index(), 4);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "veryHappy");
}

TEST_F(SliderPanelTest, PressingAndReleasingTheKnobRecordsItsFeelingWithoutASound) {
    showScreen();
    finishDemonstration();
    h.click(knob().x, knob().y);
    h.advanceFrames(1);
    EXPECT_EQ(slider->Index(), 2);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "neutral");
    // The release announces the feeling even though it is the same as before; a sound would need a
    // change of position.
    EXPECT_EQ(announced, 2) << "made, then released";
    EXPECT_EQ(soundsStarted(), 0);
}

TEST_F(SliderPanelTest, ATapOnTheTrackTakesTheNearestPosition) {
    showScreen();
    finishDemonstration();
    // A distance of 52 from the left end at 300, which gives position 1.
    h.click(352, 246);
    h.advanceFrames(1);
    EXPECT_EQ(slider->Index(), 1);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "sad");
    EXPECT_EQ(soundsStarted(), 1);

    // A distance of 72 is below the border at 75, so the position stays at 1.
    h.click(372, 246);  // the same position (the knob now stands at 350): recorded again, no sound
    h.advanceFrames(1);
    EXPECT_EQ(slider->Index(), 1);
    EXPECT_EQ(soundsStarted(), 1);
    h.click(497, 246);
    EXPECT_EQ(slider->Index(), 4);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "veryHappy");
}

TEST_F(SliderPanelTest, ATapOnATrackCentredOnItsRegistrationPointStaysOnTheTrack) {
    auto centred = make<SliderPanel>("test.CentredSlider");
    root->addChild(centred);
    h.advance(5800);
    // The left half lies at negative x in the track's own coordinates.
    for (double x : {310.0, 380.0, 490.0}) {
        h.click(x, 252);
        EXPECT_GE(centred->Index(), 0);
        EXPECT_LE(centred->Index(), 4);
        // The face must agree with the index after each click, its frame being one higher.
        EXPECT_EQ(frameOf(child(*centred, "faceImg")), centred->Index() + 1);
    }
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "neutral");  // 90 points: 2
    // Left of the registration point the distance is negative, and it is held to 0, so the tap
    // gives the first feeling.
    h.click(320, 252);
    EXPECT_EQ(centred->Index(), 0);
    EXPECT_EQ(tracked(TrackingDataItem::SELF_REFLECTION_TYPE).toString(), "verySad");
    centred->gc();
}

TEST_F(SliderPanelTest, AnArtWithoutChildrenStillRunsThePanel) {
    auto bare = make<SliderPanel>("test.BareSlider");
    root->addChild(bare);
    // The index does not depend on the knob, face or hand being in the art, and the shade must
    // still be lifted at the end.
    EXPECT_EQ(bare->Index(), 2);
    h.advance(5800);
    EXPECT_FALSE(bare->demonstrating());
    EXPECT_FALSE(shaded());
    bare->setIndex(4);
    EXPECT_EQ(bare->Index(), 4);
    bare->gc();
}

TEST_F(SliderPanelTest, TakenAwayDuringTheDemonstrationItCleansUpAndLiftsTheShade) {
    showScreen();
    h.advance(500);
    // Half a second in, the hook for the subtitle is not yet set and the demonstration is still
    // running, so the clean-up has to cancel both.
    root->removeChild(screen);
    EXPECT_TRUE(h.traced(SliderPanel::GC_TRACE));
    EXPECT_FALSE(shaded());
    const int index = slider->Index();
    // Longer than the whole demonstration. Anything left running would move the index, set the
    // exit flag or install the hook.
    h.advance(6000);
    EXPECT_EQ(slider->Index(), index);
    EXPECT_TRUE(controlPanel->get("directlyExit").isNil());
    EXPECT_TRUE(Global::subTitle()->endFunc.isNil()) << "the pending hook went too";
}

}  // namespace
}  // namespace lorvane::testing
