/*
 * Binds a format editor to a panel with two lists and a colour picker and checks that the format
 * and the controls follow each other in both directions. The fixture builds the panel first,
 * because the editor needs all three controls when it is made. User input is sent as clicks at
 * stage coordinates, so the places set in the fixture and the numbers in the tests belong
 * together. A counter of CHANGE_FONT events shows which steps announce a change.
 */
#include "src/display/TextFormatEditor.hpp"

#include <gtest/gtest.h>

#include "runtime/core/Error.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/ui/ColorPicker.hpp"
#include "runtime/ui/ComboBox.hpp"
#include "tests/src/text/NarrationFixture.hpp"

using lorvane::display::TextFormatEditor;

namespace {

/// The editor-drawn panel: the two lists at (0, 0) and (0, 200), the picker at (300, 0).
class FontPanel : public lorvane::testing::NarrationFixture {
protected:
    void SetUp() override {
        lorvane::testing::NarrationFixture::SetUp();
        panel = rt::make<rt::Container>();
        fontType = rt::make<rt::ComboBox>();
        fontType->setName("fontType");
        fontSize = rt::make<rt::ComboBox>();
        fontSize->setName("fontSize");
        fontSize->setY(200);
        fontColor = rt::make<rt::ColorPicker>();
        fontColor->setName("fontColor");
        fontColor->setX(300);
        fontColor->setColors({0xff0000, 0x00ff00});
        // Blue is not among the two colours offered, so a restored blue cannot be mistaken for a
        // choice from the palette.
        fontColor->setSelectedColor(0x0000ff);
        for (const auto& c : std::initializer_list<rt::Ptr<rt::DisplayObject>>{fontType, fontSize, fontColor})
            panel->addChild(c);
        h.stage().addChild(panel);
    }
    rt::Ptr<TextFormatEditor> editor(std::vector<std::string> fonts = {"Andika", "Arial", "Courier"}) {
        auto e = rt::make<TextFormatEditor>(panel, std::move(fonts));
        // Attached after construction, so whatever the editor sends while it is being made is not
        // counted.
        e->addEventListener(TextFormatEditor::CHANGE_FONT, rt::Callback::from([this] { ++changes; }));
        return e;
    }

    rt::Ptr<rt::Container> panel;
    rt::Ptr<rt::ComboBox> fontType, fontSize;
    rt::Ptr<rt::ColorPicker> fontColor;
    int changes = 0;
};

TEST_F(FontPanel, MadeWithTheDefaultsAndBoundToThePanel) {
    auto e = editor();
    const rt::TextFormat& f = e->textFormat();
    // The second of the three fonts given, not the first.
    EXPECT_EQ(f.font, "Arial");
    EXPECT_EQ(f.size, 8);
    EXPECT_EQ(f.color, 0x0000ffu);
    EXPECT_EQ(f.bold, false);
    EXPECT_EQ(f.align, rt::TextAlign::Left);
    EXPECT_EQ(f.url, "");
    EXPECT_EQ(e->fontSizeList(), TextFormatEditor::defaultSizes());
    EXPECT_EQ(fontSize->length(), 7);
    EXPECT_EQ(fontType->items()[1].label, "Arial");
    EXPECT_TRUE(fontType->textFieldStyle().embedFonts);
    EXPECT_EQ(fontType->listStyle().format.size, 14);
    EXPECT_EQ(panel->get("tfEditor").as<TextFormatEditor>(), e);
    EXPECT_EQ(changes, 0);
}

TEST_F(FontPanel, ListsAndPickerChangeTheFormat) {
    auto e = editor();
    h.click(50, 11);   // open the font list
    // The closed box is 22 points high and the rows below it are 22 each. Row 2 has its middle at
    // 22 + 44 + 11 = 77, which is "Courier".
    h.click(50, 22 + 22 * 2 + 11);
    EXPECT_EQ(e->textFormat().font, "Courier");
    h.click(50, 211);
    // The same sum for the list at y 200: row 4 has its middle at 222 + 88 + 11 = 321.
    h.click(50, 222 + 22 * 4 + 11);
    EXPECT_EQ(e->textFormat().size, 18);
    EXPECT_EQ(changes, 2);

    // Pointing at a colour previews it without "changeFont"; closing without a choice undoes it.
    h.click(310, 10);
    // The colours open below the picker at y 24 with an edge of 2 points. (307, 31) lies in the
    // first one, red; the second begins 12 points further right.
    h.moveTo(300 + 2 + 5, 24 + 2 + 5);
    EXPECT_EQ(e->textFormat().color, 0xff0000u);
    // A click far from every control closes the palette without a choice.
    h.click(700, 500);
    EXPECT_EQ(e->textFormat().color, 0x0000ffu);
    EXPECT_EQ(changes, 2);

    h.click(310, 10);
    h.click(300 + 2 + 12 + 5, 24 + 2 + 5);
    EXPECT_EQ(e->textFormat().color, 0x00ff00u);
    EXPECT_EQ(changes, 3);
}

TEST_F(FontPanel, WritingAFormatMovesTheControlsToIt) {
    auto e = editor();
    // Moved off the default of 1, so that the check below can tell "left alone" from "set back".
    fontType->setSelectedIndex(2);
    rt::TextFormat f = e->textFormat();
    f.font = "Wingdings";
    f.size = 18;
    f.color = 0x123456;
    e->setTextFormat(f);
    EXPECT_EQ(fontType->selectedIndex(), 2) << "an unknown font leaves the selection";
    EXPECT_EQ(e->textFormat().font, "Wingdings");
    EXPECT_EQ(fontSize->selectedIndex(), 4);
    EXPECT_EQ(fontColor->selectedColor(), 0x123456u);
    // Font, size and colour all changed, yet listeners hear of it once.
    EXPECT_EQ(changes, 1);
}

TEST_F(FontPanel, ApplyToGivesAFieldTheFormat) {
    auto e = editor();
    rt::TextFormat f = e->textFormat();
    f.size = 24;
    e->setTextFormat(f);
    auto field = rt::make<rt::TextField>();
    field->setText("Hello");
    e->applyTo(field);
    EXPECT_EQ(field->getTextFormat().size, 24);
    // The default format matters for text that is put into the field later.
    EXPECT_EQ(field->defaultTextFormat().size, 24);
    // A null field has to be accepted without a throw.
    e->applyTo(nullptr);
}

TEST_F(FontPanel, LeavingTheStageLetsGoAndEmptiesTheLists) {
    auto e = editor();
    // Taking the panel off the stage is enough; the editor itself is not called.
    h.stage().removeChild(panel);
    EXPECT_TRUE(e->fontTypeList().empty());
    EXPECT_TRUE(e->fontSizeList().empty());
    EXPECT_EQ(fontType->length(), 0);
    EXPECT_EQ(fontSize->length(), 0);
    // Sent by hand to the picker: an editor still listening would pass it on and raise the count.
    fontColor->dispatchEvent(rt::Event::CHANGE);
    EXPECT_EQ(changes, 0);
}

TEST_F(FontPanel, APanelWithoutAllThreeControlsIsRefused) {
    panel->removeChild(fontColor);
    EXPECT_THROW(editor(), rt::Error);
    // The refusal comes before the editor is entered on the panel, so no half-made one is left
    // there.
    EXPECT_TRUE(panel->get("tfEditor").isUndefined());
}

TEST_F(FontPanel, LabelFieldsGetTheControlsTexts) {
    texts("<item id=\"fontType\">Font</item><item id=\"fontColor\">Colour</item>");
    // A label is named after its control with "Label" added, and its text has the control's name
    // as id. There is none for fontSize, which shows that labels are optional.
    for (const char* name : {"fontTypeLabel", "fontColorLabel"}) {
        auto label = rt::make<rt::TextField>();
        label->setName(name);
        panel->addChild(label);
    }
    // The labels are filled while the editor is made, so they have to be on the panel by now.
    editor();
    EXPECT_EQ(panel->get("fontTypeLabel").as<rt::TextField>()->text(), "Font");
    EXPECT_EQ(panel->get("fontColorLabel").as<rt::TextField>()->text(), "Colour");
}

TEST_F(FontPanel, DeviceFontsAreSortedWithoutRegardToCase) {
    const auto names = TextFormatEditor::deviceFontNames();
    // Compares neighbours, so a list of one name or none passes; names that differ only in case
    // may stand in either order.
    for (std::size_t i = 1; i < names.size(); ++i) EXPECT_LE(strcasecmp(names[i - 1].c_str(), names[i].c_str()), 0);
}

}  // namespace
