/*
 * Clicks and drags a volume slider and its mute toggle and compares the slider's value, the
 * audio's volume and the parts that show. Both controls come from one container and act on the
 * same audio, which is how a move of the slider can undo a mute made by the toggle. The last test
 * works on a teacher panel instead, opened by its arrow.
 */
#include <gtest/gtest.h>

#include "src/display/ButtonControlTeacherArrow.hpp"
#include "src/display/DigitSlider.hpp"
#include "src/display/TeacherPanel.hpp"
#include "src/display/VolumeMute.hpp"
#include "tests/src/display/PanelFixture.hpp"

namespace lorvane::testing {
namespace {

/// The editor-made slider (track from stage y 100 to 300 at x 100) and its mute toggle.
class VolumeControlsTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        controls = std::dynamic_pointer_cast<rt::Container>(domain->instantiate("test.VolumeControls"));
        h.stage().addChild(controls);
        slider = std::dynamic_pointer_cast<display::DigitSlider>(controls->getChildByName("volumeSlider"));
        toggle = std::dynamic_pointer_cast<display::VolumeMute>(controls->getChildByName("mcVolumeLS"));
        // The casts give null for a missing child or one of another type; a failure here keeps the
        // test body from running.
        ASSERT_TRUE(slider && toggle);
        slider->addEventListener(display::DigitSlider::CHANGE, rt::Callback::from([this] { ++changes; }));
    }

    [[nodiscard]] rt::Ptr<rt::DisplayObject> part(const rt::Ptr<rt::Container>& holder, const char* name) const {
        return holder->getChildByName(name);
    }

    rt::Ptr<rt::Container> controls;
    rt::Ptr<display::DigitSlider> slider;
    rt::Ptr<display::VolumeMute> toggle;
    int changes = 0;
};

TEST_F(VolumeControlsTest, ATrackClickTakesTheValueAndTheVolume) {
    EXPECT_EQ(slider->value(), 0) << "the thumb starts at the top, the value at 0";
    // The value grows upwards: y 200 is 100 points above the bottom at 300, half of the 200 points
    // of track, hence 50.
    h.click(108, 200);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_DOUBLE_EQ(audio->volume(), 0.5);
    EXPECT_EQ(changes, 1);
    auto mask = part(std::dynamic_pointer_cast<rt::Container>(part(slider, "track")), "trackMask");
    EXPECT_DOUBLE_EQ(mask->y(), 0);
    EXPECT_DOUBLE_EQ(mask->height(), 100) << "the colour shows from the thumb down";
    EXPECT_TRUE(slider->active);
}

TEST_F(VolumeControlsTest, DraggingTheThumbToTheTopGivesFullVolume) {
    // Brings the thumb to y 250 first, so that the drag has something to take hold of there.
    h.click(108, 250);
    // Ends 80 points above the top of the track, so the thumb must stop while the pointer goes on.
    h.drag(108, 250, 108, 20, 5);
    EXPECT_EQ(slider->value(), 100);
    EXPECT_DOUBLE_EQ(audio->volume(), 1);
    // In the slider's own coordinates, where the top of the track is -100 and not the stage's 100.
    EXPECT_EQ(part(slider, "thumb")->y(), -100) << "kept at the top";
    slider->setValue(250);
    EXPECT_EQ(slider->value(), 100) << "clamped to the ticks";
}

TEST_F(VolumeControlsTest, TheToggleMutesAndAnySliderMoveUnmutes) {
    auto track = std::dynamic_pointer_cast<rt::Container>(part(slider, "track"));
    h.click(165, 105);
    EXPECT_TRUE(audio->mute());
    EXPECT_TRUE(part(toggle, "mcVolumeMute")->visible());
    EXPECT_FALSE(part(track, "color")->visible());
    // (300 - 150) / 200 gives 75, the volume that must still be there after the two toggles below.
    h.click(108, 150);
    EXPECT_FALSE(audio->mute());
    EXPECT_FALSE(part(toggle, "mcVolumeMute")->visible());
    EXPECT_TRUE(part(track, "color")->visible());
    h.click(165, 105);
    h.click(165, 105);
    EXPECT_FALSE(audio->mute());
    EXPECT_DOUBLE_EQ(audio->volume(), 0.75) << "muting keeps the volume";
}

TEST_F(VolumeControlsTest, TheOlderTeacherPanelStartsClosedAndItsArrowToggles) {
    auto teacher = std::dynamic_pointer_cast<display::TeacherPanel>(domain->instantiate("com.lorvane.display.TeacherPanel"));
    ASSERT_TRUE(teacher);
    h.stage().addChild(teacher);
    // The panel gets two frames to settle before its position is read.
    h.advanceFrames(2);
    EXPECT_EQ(teacher->x(), display::TeacherPanel::CLOSED.x);
    EXPECT_EQ(teacher->y(), display::TeacherPanel::CLOSED.y);
    auto arrow = teacher->btnTeacherArrow();
    EXPECT_TRUE(arrow->ArrowDown()->visible());
    EXPECT_FALSE(arrow->ArrowUp()->visible());
    // Goes straight to the arrow, so the test does not depend on where the arrow lies on the
    // stage.
    display::ControlPanelButton::clickOn(arrow);
    h.advanceFrames(2);
    EXPECT_EQ(teacher->x(), display::TeacherPanel::OPEN.x);
    EXPECT_EQ(teacher->y(), display::TeacherPanel::OPEN.y);
    EXPECT_TRUE(arrow->ArrowUp()->visible());
}

}  // namespace
}  // namespace lorvane::testing
