/*
 * Works a colour picker on a test stage with simulated pointer moves and clicks, then checks the
 * kept colour, the open state and the events sent. The listeners turn each event into one line of
 * text, so a single comparison covers the order of events and their colours.
 */
#include "runtime/ui/ColorPicker.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "runtime/testing/Harness.hpp"
#include "runtime/ui/ColorPickerEvent.hpp"

namespace {

class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        picker = rt::make<rt::ColorPicker>();
        picker->setX(100);
        picker->setY(100);
        // The order fixes the cells that cellX addresses: 0 is red, 1 is green and 2 is blue.
        picker->setColors({0xff0000, 0x00ff00, 0x0000ff});
        for (const char* type : {rt::Event::CHANGE, rt::ColorPickerEvent::ITEM_ROLL_OVER, rt::Event::CLOSE})
            picker->addEventListener(type, rt::Callback([this](const rt::Args& a) {
                auto e = a.at(0).as<rt::Event>();
                // Null for an event that carries no colour, such as the close seen here, which is
                // then logged by its type alone.
                auto c = a.at(0).as<rt::ColorPickerEvent>();
                char hex[16];
                std::snprintf(hex, sizeof hex, " %06x", c ? c->color : 0);
                events.push_back(e->type() + (c ? hex : ""));
                return rt::Value();
            }));
        h.stage().addChild(picker);
    }
    /// The stage point of palette cell `i` (the palette opens 24 points below the picker).
    static double cellX(int i) { return 100 + 2 + i * rt::ColorPicker::CELL_SIZE + 5; }
    // The sum is 131: the picker's y, the drop to the palette, then the same inset of 2 and step
    // of 5 into the cell that cellX uses.
    static constexpr double CELL_Y = 100 + 24 + 2 + 5;

    rt::testing::Harness h;
    rt::Ptr<rt::ColorPicker> picker;
    std::vector<std::string> events;
};

TEST_F(ColorPickerTest, PointerOverThePaletteTellsTheColourAndATapChoosesIt) {
    picker->setSelectedColor(0x0000ff);
    h.click(110, 110);
    ASSERT_TRUE(picker->isOpen());
    h.moveTo(cellX(0), CELL_Y);
    h.moveTo(cellX(1), CELL_Y);
    EXPECT_EQ(picker->selectedColor(), 0x0000ffu) << "pointing is no choice";
    // The pointer is already on cell 1, so the click adds no further itemRollOver. The close event
    // is expected before the change.
    h.click(cellX(1), CELL_Y);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(picker->selectedColor(), 0x00ff00u);
    EXPECT_EQ(events, (std::vector<std::string>{"itemRollOver ff0000", "itemRollOver 00ff00", "close", "change 00ff00"}));
}

TEST_F(ColorPickerTest, APressOutsideClosesThePaletteWithoutAChoice) {
    h.click(110, 110);
    h.moveTo(cellX(2), CELL_Y);
    h.click(600, 500);
    EXPECT_FALSE(picker->isOpen());
    // No colour was set in this test, so the picker still has its initial 0 although the pointer
    // was over blue.
    EXPECT_EQ(picker->selectedColor(), 0x000000u);
    EXPECT_EQ(events, (std::vector<std::string>{"itemRollOver 0000ff", "close"}));
}

TEST_F(ColorPickerTest, TheSwatchShowsTheSelectedColour) {
    picker->setSelectedColor(0x12ff34ee);
    EXPECT_EQ(picker->selectedColor(), 0xff34eeu) << "24 bits";
    // Lets a frame pass before the pixel is read, so that the swatch has been drawn.
    h.advanceFrames(1);
    EXPECT_EQ(h.colorAt(111, 111), 0xff34eeu);
}

}  // namespace
