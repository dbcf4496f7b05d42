/*
 * Drives a scroll bar built from a text field and a clip of four named parts, using simulated
 * presses, drags, wheel turns and time. The field's scrollV is the state both sides work on: input
 * on the bar changes the line, and a change of line or text moves, sizes or hides the thumb. That
 * second direction arrives with a later frame, so tests advance one frame before reading the thumb
 * after changing the field. Expected positions are worked out from the layout and from maxScrollV,
 * not from fixed line counts.
 */
#include "src/utils/ScrollBar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/display/Shape.hpp"
#include "runtime/input/InputManager.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/time/Loop.hpp"

namespace lorvane::testing {
namespace {

using utils::ScrollBar;

// The bar stands at stage x 300: arrows 10 x 10, the track 12 wide, the thumb 10 x 40.
constexpr double BAR_X = 300;

// The bar looks its parts up by name, so the name matters as much as the size. The filled
// rectangle gives the otherwise empty container its extent and something for the pointer to hit.
rt::Ptr<rt::Container> box(const char* name, double w, double h) {
    auto part = rt::make<rt::Container>();
    part->setName(name);
    auto shape = rt::make<rt::Shape>();
    shape->graphics().beginFill(0x808080);
    shape->graphics().drawRect(0, 0, w, h);
    shape->graphics().endFill();
    part->addChild(shape);
    return part;
}

std::string lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    return text;
}

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        field->setMultiline(true);
        field->setWidth(200);
        field->setHeight(100);
        h.stage().addChild(field);
        bar->setX(BAR_X);
        // The track goes in first so that the arrows and thumb lie above it and get the presses.
        // It is 2 wider than they are, which leaves x 11 as a place where a press reaches the
        // track alone.
        bar->addChild(box("bg_mc", 12, 50));
        bar->addChild(box("up_btn", 10, 10));
        bar->addChild(box("down_btn", 10, 10));
        bar->addChild(box("pole_mc", 10, 40));
        h.stage().addChild(bar);
    }
    rt::DisplayObject& part(const char* name) { return *bar->getChildByName(name); }
    bool arrowsEnabled() {
        return std::static_pointer_cast<rt::Container>(bar->getChildByName("up_btn"))->enabled() &&
               std::static_pointer_cast<rt::Container>(bar->getChildByName("down_btn"))->enabled();
    }
    /// A scroll bar over a text of `n` lines.
    void fill(int n) {
        // The bar is built before the text is set, so it must react to the change of text; the
        // frame lets that notification arrive.
        scroll = std::make_unique<ScrollBar>(field, bar);
        field->setText(lines(n));
        h.advanceFrames(1);
    }

    rt::testing::Harness h;
    rt::Ptr<rt::TextField> field = rt::make<rt::TextField>();
    rt::Ptr<rt::Container> bar = rt::make<rt::Container>();
    // Declared last and therefore destroyed first, while the field, the clip and the stage still
    // exist.
    std::unique_ptr<ScrollBar> scroll;
};

TEST_F(ScrollBarTest, LaysTheBarOutAlongTheFieldAndKeepsItIdleWhileTheTextFits) {
    fill(3);
    EXPECT_EQ(part("bg_mc").height(), 100);
    EXPECT_EQ(part("down_btn").y(), 89);  // track bottom - arrow - 1
    EXPECT_EQ(scroll->poleStartY(), 10);
    // The space between the arrows: 89 - 10 = 79.
    EXPECT_EQ(scroll->poleStartHeight(), 79);
    EXPECT_EQ(field->maxScrollV(), 1);
    EXPECT_FALSE(part("pole_mc").visible());
    EXPECT_FALSE(arrowsEnabled());

    h.click(BAR_X + 5, 94);  // a disabled arrow does nothing
    EXPECT_EQ(field->scrollV(), 1);
}

TEST_F(ScrollBarTest, GivenSizesShapeTheTrackThumbAndArrows) {
    // Height 60 and width 16 replace the field's height and the parts' own width. The arrows
    // become 16 square and the track 2 wider, 18.
    scroll = std::make_unique<ScrollBar>(field, bar, 60, 16);
    EXPECT_EQ(part("bg_mc").height(), 60);
    EXPECT_EQ(part("bg_mc").width(), 18);
    EXPECT_EQ(part("pole_mc").width(), 16);
    EXPECT_EQ(part("up_btn").height(), 16);
    EXPECT_EQ(part("down_btn").width(), 16);
    EXPECT_EQ(part("down_btn").y(), 60 - 16 - 1);
    EXPECT_EQ(scroll->poleStartY(), 16);
}

TEST_F(ScrollBarTest, AClipWithoutItsPartsIsRefused) {
    EXPECT_THROW(ScrollBar(field, rt::make<rt::Container>()), std::invalid_argument);
    EXPECT_THROW(ScrollBar(nullptr, bar), std::invalid_argument);
}

TEST_F(ScrollBarTest, ALongTextShowsAThumbSizedByTheCubeRootOfItsShare) {
    fill(40);
    const int m = field->maxScrollV();
    ASSERT_GT(m, 8);
    EXPECT_TRUE(part("pole_mc").visible());
    EXPECT_TRUE(arrowsEnabled());
    // If m were 27, the cube root of 1/27 is a third, so the thumb would be 79 / 3 cut down to 26,
    // and its travel 89 - 26 = 63.
    const double thumb = std::floor(79 * std::cbrt(1.0 / m));
    EXPECT_EQ(part("pole_mc").height(), thumb);
    EXPECT_EQ(scroll->totalPixels(), static_cast<int>(std::floor(89 - thumb)));
    EXPECT_EQ(part("pole_mc").y(), 10);

    field->setScrollV(m);  // the text scrolled by other means: the thumb follows to its end
    h.advanceFrames(1);
    EXPECT_EQ(part("pole_mc").y(), 10 + scroll->totalPixels());

    field->setText("short");  // fits again: idle
    h.advanceFrames(1);
    EXPECT_FALSE(part("pole_mc").visible());
    EXPECT_FALSE(arrowsEnabled());
}

TEST_F(ScrollBarTest, AHeldArrowGoesOneLineThenRepeatsEveryFrameAfterHalfASecondUntilReleasedOrLeft) {
    fill(40);
    h.press(BAR_X + 5, 94);
    EXPECT_EQ(field->scrollV(), 2);
    // 450 ms falls short of the half-second delay and the next 100 ms passes it, so the first
    // repeats lie between the two checks.
    h.advance(450);
    EXPECT_EQ(field->scrollV(), 2);
    h.advance(100);
    const int repeated = field->scrollV();
    EXPECT_GT(repeated, 2);
    h.advanceFrames(3);
    EXPECT_EQ(field->scrollV(), repeated + 3);
    // The line is now repeated + 3, and lines count from 1, hence repeated + 2 steps out of
    // maxScrollV - 1.
    EXPECT_EQ(part("pole_mc").y(), std::floor(10 + scroll->totalPixels() * (repeated + 2.0) / (field->maxScrollV() - 1)));

    h.moveTo(BAR_X + 100, 94);  // off the arrow: the repeat stops
    h.advanceFrames(3);
    EXPECT_EQ(field->scrollV(), repeated + 3);
    h.release(BAR_X + 100, 94);

    h.press(BAR_X + 5, 5);  // the up arrow goes back, and stops on release
    h.release(BAR_X + 5, 5);
    h.advance(1000);
    EXPECT_EQ(field->scrollV(), repeated + 2);
}

TEST_F(ScrollBarTest, DraggingTheThumbShowsLineOneWithinTheFirstStepThenSkipsToLineThree) {
    fill(40);
    const int m = field->maxScrollV();
    const double step = static_cast<double>(scroll->totalPixels()) / (m - 1);
    const double grab = 10 + 2;  // two points into the thumb
    struct Case {
        double travel;
        int line;
    } cases[] = {{step - 1, 1}, {step + 1, 3}, {200, m}, {-10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.travel);
        // Brings the thumb back to y 10 after the previous case, otherwise the press at y 12 would
        // miss it.
        field->setScrollV(1);
        h.advanceFrames(1);
        h.press(BAR_X + 5, grab);
        h.moveTo(BAR_X + 5, grab + c.travel);
        h.advanceFrames(1);
        EXPECT_EQ(field->scrollV(), c.line);
        EXPECT_GE(part("pole_mc").y(), 10);
        EXPECT_LE(part("pole_mc").y(), 10 + scroll->totalPixels());
        const double dropped = part("pole_mc").y();
        h.release(BAR_X + 5, grab + c.travel);
        h.moveTo(BAR_X + 5, grab + 30);  // released: the thumb no longer follows
        h.advanceFrames(1);
        EXPECT_EQ(part("pole_mc").y(), dropped);
        EXPECT_EQ(field->scrollV(), c.line);
    }

    // A release away from the last move still leaves the line in step with the dropped thumb.
    field->setScrollV(1);
    h.advanceFrames(1);
    h.press(BAR_X + 5, grab);
    // No move comes before this release, so the release itself has to place the thumb, here at its
    // lower end, and set the line.
    h.release(BAR_X + 150, 300);
    EXPECT_EQ(part("pole_mc").y(), 10 + scroll->totalPixels());
    EXPECT_EQ(field->scrollV(), m);
}

TEST_F(ScrollBarTest, ATrackPressJumpsTheThumbThereAndNearTheTopShowsLineOne) {
    fill(40);
    const int m = field->maxScrollV();
    const double half = part("pole_mc").height() / 2;
    const double thumb = part("pole_mc").height();
    h.click(BAR_X + 11, 89 - 1);  // near the bottom: the thumb's top goes to the down arrow less its height
    const double top = 89 - thumb;
    const int line = static_cast<int>((m - 1) * (top - 10) / scroll->totalPixels() + 2);
    EXPECT_EQ(part("pole_mc").y(), top);
    EXPECT_EQ(field->scrollV(), line);
    h.advanceFrames(1);  // then the field's notification puts the thumb on the line shown
    EXPECT_EQ(part("pole_mc").y(), std::floor(10 + scroll->totalPixels() * (line - 1.0) / (m - 1)));

    h.click(BAR_X + 11, 50);  // the middle: the thumb centres on the pointer (to the line's place)
    EXPECT_NEAR(part("pole_mc").y(), 50 - thumb / 2, 1);

    // Centring on this point would put the thumb's top at 9, above its first position, so it is
    // held at 10.
    h.click(BAR_X + 11, 10 + half - 1);  // near the top
    h.advanceFrames(1);
    EXPECT_EQ(part("pole_mc").y(), 10);
    EXPECT_EQ(field->scrollV(), 1);
}

TEST_F(ScrollBarTest, TheWheelScrollsAFieldThatTakesNoSelectionByHalfItsDelta) {
    field->setSelectable(false);
    fill(40);
    field->setScrollV(5);
    // Half of 3 is 1.5, and halves round up in both directions: 5 + 1.5 = 6.5 gives 7, then 7 -
    // 1.5 = 5.5 gives 6.
    h.input().mouseWheel({50, 50}, -3);
    EXPECT_EQ(field->scrollV(), 7);
    h.input().mouseWheel({50, 50}, 3);
    EXPECT_EQ(field->scrollV(), 6);
    h.advanceFrames(1);
    EXPECT_EQ(part("pole_mc").y(), std::floor(10 + scroll->totalPixels() * 5.0 / (field->maxScrollV() - 1)));
}

TEST_F(ScrollBarTest, ASelectableFieldScrollsItselfOneLineANotchInTheWheelsDirection) {
    fill(40);
    field->setScrollV(5);
    // A delta of 3 still moves one line here, unlike the half-delta rule for a field without
    // selection.
    h.input().mouseWheel({50, 50}, -3);
    EXPECT_EQ(field->scrollV(), 6);
    h.input().mouseWheel({50, 50}, 3);
    EXPECT_EQ(field->scrollV(), 5);
}

}  // namespace
}  // namespace lorvane::testing
