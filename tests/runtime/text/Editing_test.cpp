/*
 * Drives text fields by sending them the events an input layer would send, then checks text,
 * caret, selection and the events that come back. The local `Keyboard` helper dispatches each
 * event to listeners first and hands the same event to the field afterwards, an order several
 * tests depend on. Pointer tests take their coordinates from the field's own character boxes, so
 * they hold whatever the font's metrics are.
 */
#include <gtest/gtest.h>

#include <variant>

#include "runtime/event/FocusEvent.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TextEvent.hpp"
#include "runtime/text/Clipboard.hpp"
#include "runtime/event/Keyboard.hpp"
#include "runtime/text/TextField.hpp"

namespace {

// Declared as unsigned so that a key can stand beside typed strings in a test's list of steps,
// where the type of the variant tells the two apart.
constexpr unsigned BACKSPACE = rt::Keyboard::BACKSPACE, ENTER = rt::Keyboard::ENTER, END = rt::Keyboard::END,
                   HOME = rt::Keyboard::HOME, LEFT = rt::Keyboard::LEFT, UP = rt::Keyboard::UP,
                   DOWN = rt::Keyboard::DOWN, DEL = rt::Keyboard::DELETE;

// What the input layer does for a focused field: dispatch, then let the field edit.
struct Keyboard {
    rt::Ptr<rt::TextField> field;

    // Listeners run before handleKeyDown, so they see the text as it was before the key took
    // effect.
    void key(unsigned code, bool shift = false, bool ctrl = false) const {
        auto e = rt::make<rt::KeyboardEvent>(rt::KeyboardEvent::KEY_DOWN);
        e->keyCode = code;
        e->shiftKey = shift;
        e->ctrlKey = ctrl;
        field->dispatchEvent(e);
        field->handleKeyDown(*e);
    }
    // Listeners and field receive the same event object, which is how a preventDefault() in a
    // listener can keep the field from inserting the text.
    void type(const std::string& text) const {
        auto e = rt::make<rt::TextEvent>(rt::TextEvent::TEXT_INPUT, true, true);
        e->text = text;
        field->dispatchEvent(e);
        field->handleTextInput(*e);
    }
};

// Focus is announced by dispatching FOCUS_IN directly, as the field is not on any stage that could
// give it focus.
rt::Ptr<rt::TextField> inputField(bool multiline = false) {
    auto f = rt::make<rt::TextField>();
    f->setType(rt::TextField::Type::Input);
    f->setWidth(300);
    f->setHeight(100);
    f->setMultiline(multiline);
    f->setWordWrap(multiline);
    f->dispatchEvent(rt::make<rt::FocusEvent>(rt::FocusEvent::FOCUS_IN));
    return f;
}

}  // namespace

// Each case runs its steps on a fresh field. In "left then insert", typing "ct" puts the caret at
// 2, LEFT moves it to 1, and inserting "a" gives "cat" with the caret at 2.
TEST(TextInput, TypingAndKeysEditAtTheCaret) {
    struct Case {
        const char* name;
        std::vector<std::variant<std::string, unsigned>> steps;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"typing", {std::string("cat")}, "cat", 3},
        {"backspace", {std::string("cat"), BACKSPACE}, "ca", 2},
        {"left then insert", {std::string("ct"), LEFT, std::string("a")}, "cat", 2},
        {"home and delete", {std::string("xcat"), HOME, DEL}, "cat", 0},
        {"end after home", {std::string("cat"), HOME, END, std::string("s")}, "cats", 4},
        {"backspace at start does nothing", {HOME, BACKSPACE}, "", 0},
        {"enter in a one-line field adds nothing", {std::string("a"), ENTER, std::string("b")}, "ab", 2},
        {"control characters are not typed", {std::string("a\tb")}, "ab", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard k{inputField()};
        for (const auto& step : c.steps) {
            if (auto* s = std::get_if<std::string>(&step))
                k.type(*s);
            else
                k.key(std::get<unsigned>(step));
        }
        EXPECT_EQ(k.field->text(), c.text);
        EXPECT_EQ(k.field->caretIndex(), c.caret);
    }
}

// The paragraph break is stored as one "\r" and counts as a character, so the end of "abc\rde" is
// index 3 + 1 + 2 = 6. UP is checked by line alone, and DOWN has to return to that end.
TEST(TextInput, EnterStartsAParagraphInMultilineFieldsAndArrowsMoveBetweenLines) {
    Keyboard k{inputField(true)};
    k.type("abc");
    k.key(ENTER);
    k.type("de");
    EXPECT_EQ(k.field->text(), "abc\rde");
    EXPECT_EQ(k.field->numLines(), 2);
    k.key(UP);
    EXPECT_EQ(k.field->getLineIndexOfChar(k.field->caretIndex()), 0);
    k.key(DOWN);
    EXPECT_EQ(k.field->caretIndex(), 6);
}

TEST(TextInput, SelectionIsReplacedAndShiftExtendsIt) {
    Keyboard k{inputField()};
    k.type("hello world");
    k.field->setSelection(0, 5);
    EXPECT_EQ(k.field->selectionBeginIndex(), 0);
    EXPECT_EQ(k.field->selectionEndIndex(), 5);
    k.type("HELLO");
    EXPECT_EQ(k.field->text(), "HELLO world");
    // After typing, the caret is at 5. Two shifted LEFTs move it to 3 while the other end stays at
    // 5, which selects "LO" for BACKSPACE to remove.
    k.key(LEFT, true);
    k.key(LEFT, true);
    EXPECT_EQ(k.field->selectionBeginIndex(), 3);
    EXPECT_EQ(k.field->selectionEndIndex(), 5);
    k.key(BACKSPACE);
    EXPECT_EQ(k.field->text(), "HEL world");
    // With nothing selected, the replacement is inserted at the caret, here at 3, and the caret
    // moves past it to 4.
    k.field->replaceSelectedText("P");
    EXPECT_EQ(k.field->text(), "HELP world");
    EXPECT_EQ(k.field->caretIndex(), 4);
}

TEST(TextInput, RestrictAndMaxCharsLimitOnlyWhatIsTyped) {
    Keyboard k{inputField()};
    k.field->setRestrict("a-zA-Z");
    k.field->setMaxChars(3);
    // The digit and the hyphen are filtered out, as the hyphens in the pattern only mark ranges.
    // The three letters left over exactly fill the limit, so the next "d" is refused.
    k.type("a1b-C");
    EXPECT_EQ(k.field->text(), "abC");
    k.type("d");
    EXPECT_EQ(k.field->text(), "abC") << "full";
    k.field->setText("code may set more");
    EXPECT_EQ(k.field->text(), "code may set more");

    Keyboard excluding{inputField()};
    // A leading "^" reverses the set: everything but digits may be typed.
    excluding.field->setRestrict("^0-9");
    excluding.type("a1b2");
    EXPECT_EQ(excluding.field->text(), "ab");
}

TEST(TextInput, ClipboardCopiesCutsAndPastes) {
    Keyboard k{inputField()};
    k.type("one two");
    k.field->setSelection(0, 3);
    k.key(67, false, true);  // ctrl+C
    EXPECT_EQ(rt::Clipboard::text(), "one");
    // END drops the selection and moves to the end, so the paste adds to the text instead of
    // replacing "one".
    k.key(END);
    rt::Clipboard::setText(" three\rfour");
    k.key(86, false, true);  // ctrl+V
    EXPECT_EQ(k.field->text(), "one two threefour") << "a one-line field drops pasted line breaks";
    k.field->setSelection(0, 4);
    k.key(88, false, true);  // ctrl+X
    EXPECT_EQ(k.field->text(), "two threefour");
    EXPECT_EQ(rt::Clipboard::text(), "one ");
}

// Setting, appending or replacing text from code sends no change event, while each typed or
// deleted piece sends one.
TEST(TextInput, ChangeEventsComeForTheLearnersEditsOnly) {
    Keyboard k{inputField()};
    int changes = 0;
    std::string textAtKeyDown = "unset";
    k.field->addEventListener(rt::Event::CHANGE, rt::Callback::from([&] { ++changes; }));
    k.field->addEventListener(rt::KeyboardEvent::KEY_DOWN,
                              rt::Callback::from([&] { textAtKeyDown = k.field->text(); }));
    k.field->setText("by code");
    k.field->appendText("!");
    k.field->setHtmlText("<b>html</b>");
    k.field->replaceText(0, 1, "H");
    EXPECT_EQ(changes, 0);
    // Puts an empty selection at the end of "Html", so the typed "s" makes "Htmls".
    k.field->setSelection(k.field->length(), k.field->length());
    k.type("s");
    EXPECT_EQ(changes, 1);
    k.key(BACKSPACE);
    EXPECT_EQ(textAtKeyDown, "Htmls") << "the key-down listener runs before the field's own edit";
    EXPECT_EQ(changes, 2);
    k.key(LEFT);
    EXPECT_EQ(changes, 2) << "moving the caret changes no text";
    k.field->dispatchEvent("change", true);
    EXPECT_EQ(changes, 3) << "code can send one itself";
}

TEST(TextInput, PreventedTextInputIsNotInsertedAndDynamicFieldsTakeNoTyping) {
    Keyboard k{inputField()};
    k.field->addEventListener(rt::TextEvent::TEXT_INPUT,
                              rt::listener<rt::TextEvent>([](rt::TextEvent& e) { e.preventDefault(); }));
    k.type("x");
    EXPECT_EQ(k.field->text(), "");

    Keyboard dynamic{inputField()};
    // The type changes after the field has received focus, so it is the Dynamic type and not a
    // lack of focus that keeps the text empty.
    dynamic.field->setType(rt::TextField::Type::Dynamic);
    dynamic.type("x");
    dynamic.key(BACKSPACE);
    EXPECT_EQ(dynamic.field->text(), "");
}

TEST(TextInput, PointerPlacesTheCaretAndDragsASelection) {
    auto f = inputField();
    f->setText("drag me");
    auto pointer = [&](const char* type, int index, bool down) {
        auto box = *f->getCharBoundaries(index);
        auto e = rt::make<rt::MouseEvent>(type);
        // Half a unit inside the character's left edge, the nearest caret position is the one
        // before that character, so the index passed in is the caret index expected.
        e->localX = box.x + 0.5;
        e->localY = box.y + box.height / 2;
        e->buttonDown = down;
        f->dispatchEvent(e);
    };
    pointer(rt::MouseEvent::MOUSE_DOWN, 1, true);
    EXPECT_EQ(f->caretIndex(), 1);
    // The press fixed one end at 1; moving with the button held takes the other end to 5, and the
    // release keeps the selection.
    pointer(rt::MouseEvent::MOUSE_MOVE, 5, true);
    pointer(rt::MouseEvent::MOUSE_UP, 5, false);
    EXPECT_EQ(f->selectionBeginIndex(), 1);
    EXPECT_EQ(f->selectionEndIndex(), 5);
}

// The visible text is "Tap ten or web", so index 5 falls in the event link and 12 in the web link.
// The LINK event carries what follows "event:" in the address, and a click on the web link sends
// none.
TEST(TextLinks, AClickOnAnEventLinkSendsItsTextAndOtherClicksSendNothing) {
    auto f = rt::make<rt::TextField>();
    f->setWidth(300);
    f->setHtmlText("Tap <a href=\"event:ten|2\">ten</a> or <a href=\"http://example.org\">web</a>");
    std::vector<std::string> links;
    f->addEventListener(rt::TextEvent::LINK,
                        rt::listener<rt::TextEvent>([&](rt::TextEvent& e) { links.push_back(e.text); }));
    auto clickAt = [&](int index) {
        auto box = *f->getCharBoundaries(index);
        auto e = rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK);
        e->localX = box.x + box.width / 2;
        e->localY = box.y + box.height / 2;
        f->dispatchEvent(e);
    };
    clickAt(5);   // "e" of ten
    clickAt(1);   // plain text
    clickAt(12);  // the web link is not opened
    // Stops the test here if the count is wrong, since links[0] needs an element to read.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], "ten|2");
}
