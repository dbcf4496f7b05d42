/*
 * Works a combo box on a test stage: how entries are formed, how the list opens, scrolls and
 * closes, and which actions count as a choice. The listener added by placed stores the value of
 * each CHANGE as text in changes, so a vector that does not grow shows that no event was sent.
 * Click positions follow from the box's fixed place and the row height.
 */
#include "runtime/ui/ComboBox.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"

namespace {

class ComboBoxTest : public ::testing::Test {
protected:
    /// A combo box of 100 x 22 at (100, 100): its list opens at y 122, one row per 22 points.
    rt::Ptr<rt::ComboBox> placed(const rt::List& values) {
        auto box = rt::make<rt::ComboBox>();
        box->setX(100);
        box->setY(100);
        box->setDataProvider(values);
        // Captures a raw pointer because a shared one, held by the box's own listener, would form
        // a cycle and keep the box alive.
        box->addEventListener(rt::Event::CHANGE, rt::Callback([this, b = box.get()](const rt::Args&) {
            changes.push_back(b->value().toString());
            return rt::Value();
        }));
        h.stage().addChild(box);
        return box;
    }
    // Gives the middle of a row counted from the top of the open list, not of an entry: row 2 is
    // at 177, whatever the list has been scrolled to.
    static double rowY(int row) { return 122 + row * 22 + 11; }

    rt::testing::Harness h;
    std::vector<std::string> changes;
};

TEST_F(ComboBoxTest, EntriesFromPlainValuesAndLabelledDicts) {
    // A plain value serves as data and, turned into text, as label. A dict without data uses its
    // label for both.
    auto box = placed({8, "Andika", rt::Value::dict({{"label", "Big"}, {"data", 32}}), rt::Value::dict({{"label", "Only"}})});
    ASSERT_EQ(box->length(), 4);
    EXPECT_EQ(box->items()[0].label, "8");
    EXPECT_TRUE(box->items()[0].data == rt::Value(8));
    EXPECT_EQ(box->items()[2].label, "Big");
    EXPECT_TRUE(box->items()[2].data == rt::Value(32));
    EXPECT_TRUE(box->items()[3].data == rt::Value("Only"));
    EXPECT_EQ(box->selectedIndex(), 0);

    box->setSelectedIndex(2);
    EXPECT_TRUE(box->value() == rt::Value(32));
    // An index past the end is not clamped to the last entry: it clears the selection, leaving
    // index -1 and an undefined value.
    box->setSelectedIndex(9);
    EXPECT_EQ(box->selectedIndex(), -1);
    EXPECT_TRUE(box->value().isUndefined());
    EXPECT_TRUE(changes.empty()) << "selections made by code send nothing";

    box->removeAll();
    EXPECT_EQ(box->length(), 0);
    EXPECT_EQ(box->selectedIndex(), -1);
}

TEST_F(ComboBoxTest, TapOpensTheListAndATapOnAnEntryPicksIt) {
    auto box = placed({8, 10, 12});
    h.click(150, 110);
    ASSERT_TRUE(box->isOpen());
    ASSERT_EQ(box->listContent()->stage().get(), &h.stage());

    h.click(150, rowY(2));
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->selectedIndex(), 2);
    EXPECT_EQ(changes, std::vector<std::string>{"12"});

    // Picking the entry already selected closes the list and sends nothing.
    h.click(150, 110);
    h.click(150, rowY(2));
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ComboBoxTest, APressElsewhereOrLeavingTheStageClosesWithoutAChoice) {
    auto box = placed({8, 10, 12});
    int closes = 0;
    box->addEventListener(rt::Event::CLOSE, rt::Callback::from([&] { ++closes; }));
    h.click(150, 110);
    // This point lies outside both the box and its list, so the press can only close.
    h.click(500, 500);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(closes, 1);

    h.click(150, 110);
    // The list must go with its box: it loses its parent, and this closing sends CLOSE just as the
    // press elsewhere did.
    h.stage().removeChild(box);
    EXPECT_FALSE(box->isOpen());
    EXPECT_EQ(box->listContent()->parent(), nullptr);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ComboBoxTest, ALongListScrollsByWheelAndByDragWithoutPicking) {
    rt::List fonts;
    for (int i = 0; i < 20; ++i) fonts.emplace_back("font" + std::to_string(i));
    auto box = placed(fonts);
    box->setSelectedIndex(18);
    h.click(150, 110);
    // A last position of 15 with 20 entries means that five rows show, 15 to 19, with the selected
    // 18 among them.
    EXPECT_EQ(box->scrollPosition(), 15) << "the selection is in view, the list ends at its last entry";

    // A positive wheel delta scrolls back towards the first entry, here from 15 to 12.
    h.input().mouseWheel({150, rowY(1)}, 3);
    EXPECT_EQ(box->scrollPosition(), 12);

    // From row 3 up to row 0 is 66 points, or three rows, which brings the position from 12 back
    // to 15.
    h.drag(150, rowY(3), 150, rowY(0), 3);
    EXPECT_EQ(box->scrollPosition(), 15);
    EXPECT_TRUE(box->isOpen()) << "a drag scrolls and picks nothing";

    // Visible row 1 at position 15 is entry 16.
    h.click(150, rowY(1));
    EXPECT_EQ(changes, std::vector<std::string>{"font16"});
}

TEST_F(ComboBoxTest, StylesReachTheBoxTextAndTheListRows) {
    auto box = placed({"Andika"});
    rt::ControlTextStyle style;
    style.format.size = 14;
    style.format.color = 0x112233;
    style.embedFonts = true;
    box->setTextFieldStyle(style);
    box->setListStyle(style);
    h.click(150, 110);
    // Child 0 is the text shown in the box and, in the open list, the first row. With a single
    // entry both read "Andika".
    for (const auto& parent : {rt::Ptr<rt::Container>(box), box->listContent()}) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(parent->getChildAt(0));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), "Andika");
        EXPECT_TRUE(field->embedFonts());
        EXPECT_EQ(field->getTextFormat().size, 14);
        EXPECT_EQ(field->textColor(), 0x112233u);
    }
}

}  // namespace
