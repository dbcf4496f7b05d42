/*
 * Turns taps on the on-screen keys into edits of a row of character boxes and hands the finished
 * text to a callback. onCreate builds the layout tables and wires the keys; after that a tap
 * passes through keyHandler, which gives the key's name to typeKey or functionKey. The box row
 * holds the text and the focus, while the current layout name decides which character a key name
 * stands for. show fills the row and stores the callback, so it comes before hideAndCallBack,
 * which takes the keyboard away and reads the row back.
 */
#include "src/display/SoftKeyboard.hpp"

#include <array>

#include "runtime/display/Clip.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TouchEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/display/ButtonControl.hpp"
#include "src/display/SoftKeyboardResources/SoftKeyboardInpuBox.hpp"

namespace lorvane::display {

namespace {

/// The keys of each row, by row letter, and the characters of a layout's rows (a blank types a space).
struct Row {
    char letter;
    std::array<const char*, 3> characters;  // "ABC", "abc", "Num"
};

// The place in a string gives the key number, so the second character of row a belongs to key a2.
// Row d is the same in all three layouts, and its third key types the blank.
const std::array<Row, 4> ROWS{{
    {'a', {"QWERTYUIOP", "qwertyuiop", "1234567890"}},
    {'b', {"ASDFGHJKL", "asdfghjkl", "+-*/=%'<>"}},
    {'c', {"ZXCVBNM", "zxcvbnm", "():;\"!?"}},
    {'d', {",. ", ",. ", ",. "}},
}};

/// The function keys each layout shows; the others of the four are hidden.
struct FunctionKeys {
    bool abc, num, alt, shift;
};

// Null when the group is missing, has no such child or the child is not a clip, so callers need a
// single test.
rt::Ptr<rt::Clip> keyOf(const rt::Ptr<rt::Container>& keys, const std::string& name) {
    return keys ? std::dynamic_pointer_cast<rt::Clip>(keys->getChildByName(name)) : nullptr;
}

/// A key takes the pointer as a whole, with the hand cursor.
void makeKey(rt::Container& key) {
    key.setButtonMode(true);
    key.setUseHandCursor(true);
    key.setMouseChildren(false);
}

/// The UTF-8 characters of a text, one string each.
std::vector<std::string> charactersOf(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x41 means one byte, 0xC3 two, 0xE2 three and 0xF0 four.
        // A stray continuation byte (0x80 to 0xBF) counts as one, so the loop moves on and ends on
        // malformed text too; substr shortens a sequence broken off at the end.
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        characters.push_back(text.substr(i, n));
        i += n;
    }
    return characters;
}

}  // namespace

void SoftKeyboard::describe(rt::ClassBuilder<SoftKeyboard>& b) {
    b.property("keyboardLayout", [](SoftKeyboard& o) { return rt::Value(o.keyboardLayout()); },
               [](SoftKeyboard& o, const rt::Value& v) { o.setKeyboardLayout(v.toString()); })
        .method("show", [](SoftKeyboard& o, const rt::Args& a) {
            // Omitted arguments become an empty text, box 0 and no callback.
            o.show(a.size() > 0 ? a[0].toString() : "", a.size() > 1 ? a[1].toInt() : 0,
                   a.size() > 2 ? a[2] : rt::Value());
            return rt::Value();
        })
        .method("hide", [](SoftKeyboard& o, const rt::Args&) { o.hide(); return rt::Value(); })
        .method("hideAndCallBack", [](SoftKeyboard& o, const rt::Args&) { o.hideAndCallBack(); return rt::Value(); });
}

void SoftKeyboard::install() {
    Global::softKeyboardSlot().install([] {
        for (const auto* domain : {&Global::moduleDomain(), &Global::mainDomain(), &rt::ClassDomain::main()}) {
            if (!*domain) continue;
            // The cast also turns down an object of another class, and the search then goes on to
            // the next domain.
            if (auto art = std::dynamic_pointer_cast<SoftKeyboard>((*domain)->instantiate(CLASS_NAME)))
                return rt::Ptr<rt::Object>(art);
        }
        return rt::Ptr<rt::Object>(rt::make<SoftKeyboard>());
    });
}

void SoftKeyboard::onCreate() {
    Container::onCreate();
    for (std::size_t l = 0; l < 3; ++l) {
        Layout layout;
        for (const Row& row : ROWS) {
            const auto characters = charactersOf(row.characters[l]);
            // Key numbers start at 1: in the first layout, row a stores Q under a1 (c = 0) and P
            // under a10 (c = 9).
            for (std::size_t c = 0; c < characters.size(); ++c)
                layout[std::string(1, row.letter) + std::to_string(c + 1)] = characters[c];
        }
        _layouts[l == 0 ? LAYOUT_UPPER : l == 1 ? LAYOUT_LOWER : LAYOUT_NUM] = std::move(layout);
    }
    _keyboard1 = std::dynamic_pointer_cast<rt::Container>(getChildByName("keyboard1"));
    _keyboard2 = std::dynamic_pointer_cast<rt::Container>(getChildByName("keyboard2"));
    _inpuBox = std::dynamic_pointer_cast<SoftKeyboardInpuBox>(getChildByName("inpuBox"));
    // A bare row has no boxes and its total stays 0, which lets the other methods use _inpuBox
    // without a null test.
    if (!_inpuBox) _inpuBox = rt::make<SoftKeyboardInpuBox>();
    _onCharacterKey = keyHandler(&SoftKeyboard::typeKey);
    _onFunctionKey = keyHandler(&SoftKeyboard::functionKey);

    // Has to follow the tables, the key groups and _onCharacterKey, because it reads them all and
    // attaches that callback to the keys.
    setKeyboardLayout(LAYOUT_UPPER);

    if (_keyboard2) {
        const bool touch = Global::touchType();
        for (const auto& child : _keyboard2->children()) {
            auto key = std::dynamic_pointer_cast<rt::Container>(child);
            if (!key) continue;
            makeKey(*key);
            if (auto clip = std::dynamic_pointer_cast<rt::Clip>(key)) clip->gotoAndStop(1);
            key->addEventListener(rt::MouseEvent::CLICK, _onFunctionKey);
            if (!touch) continue;
            for (const char* type : {rt::TouchEvent::TOUCH_BEGIN, rt::TouchEvent::TOUCH_OVER})
                key->addEventListener(type, frameHandler("_over"));
            for (const char* type : {rt::TouchEvent::TOUCH_OUT, rt::TouchEvent::TOUCH_END})
                key->addEventListener(type, frameHandler("_up"));
        }
    }

    // The buttons are children of this keyboard and hold the callback, so a strong pointer inside
    // it would form a cycle that keeps the keyboard alive.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    const auto action = [weak](void (SoftKeyboard::*what)()) {
        return rt::Value(rt::Callback([weak, what](const rt::Args&) {
            if (auto self = std::static_pointer_cast<SoftKeyboard>(weak.lock())) ((*self).*what)();
            return rt::Value();
        }));
    };
    if (auto enter = std::dynamic_pointer_cast<ButtonControl>(getChildByName("enter")))
        enter->setClickFunc(action(&SoftKeyboard::hideAndCallBack));
    if (auto close = std::dynamic_pointer_cast<ButtonControl>(getChildByName("close")))
        close->setClickFunc(action(&SoftKeyboard::hide));

    _inpuBox->setTotal(START_BOXES);
}

rt::Callback SoftKeyboard::keyHandler(void (SoftKeyboard::*handler)(const std::string&)) {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // One callback serves a whole group of keys and tells them apart by the name of currentTarget,
    // the object whose listener is running. Once the keyboard is gone it does nothing.
    return rt::Callback([weak, handler](const rt::Args& args) {
        auto self = std::static_pointer_cast<SoftKeyboard>(weak.lock());
        auto event = args.empty() ? nullptr : args[0].as<rt::Event>();
        auto key = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->currentTarget()) : nullptr;
        if (self && key) ((*self).*handler)(key->name());
        return rt::Value();
    });
}

// Captures only the pointer to the frame name, so that string must outlive the listener, as the
// literals passed in onCreate do.
rt::Callback SoftKeyboard::frameHandler(const char* frame) {
    return rt::Callback([frame](const rt::Args& args) {
        auto event = args.empty() ? nullptr : args[0].as<rt::Event>();
        if (auto key = event ? std::dynamic_pointer_cast<rt::Clip>(event->currentTarget()) : nullptr)
            key->gotoAndStop(frame);
        return rt::Value();
    });
}

void SoftKeyboard::setKeyboardLayout(const std::string& name) {
    const auto layout = _layouts.find(name);
    // Returning before _layout changes keeps it naming an entry of _layouts, which typeKey relies
    // on when it uses the lookup without a test.
    if (layout == _layouts.end()) return;
    _layout = name;
    for (const auto& [keyName, character] : layout->second) {
        auto key = keyOf(_keyboard1, keyName);
        if (!key) continue;
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(key->getChildByName("txt"))) field->setText(character);
        key->gotoAndStop(1);
        makeKey(*key);
        key->addEventListener(rt::MouseEvent::CLICK, _onCharacterKey);
    }
    // Num shows abc and alt, the two letter layouts show num and shift. Other function keys, such
    // as del or left, keep their visibility.
    const FunctionKeys shown = name == LAYOUT_NUM ? FunctionKeys{true, false, true, false}
                                                  : FunctionKeys{false, true, false, true};
    setFunctionKeyVisible("abc", shown.abc);
    setFunctionKeyVisible("num", shown.num);
    setFunctionKeyVisible("alt", shown.alt);
    setFunctionKeyVisible("shift", shown.shift);
}

void SoftKeyboard::setFunctionKeyVisible(const char* name, bool visible) {
    if (auto key = keyOf(_keyboard2, name)) key->setVisible(visible);
}

void SoftKeyboard::show(const std::string& text, int index, const rt::Value& callBack) {
    const auto characters = charactersOf(text);
    // Comes first because it empties the boxes and puts the focus back on box 0, which would undo
    // the two steps below.
    _inpuBox->setTotal(static_cast<int>(characters.size()));
    _inpuBox->setIndex(index);
    // Runs to the row's total, not the text's length: 20 characters on a full row stop at 16. The
    // total is never above the number of characters, so the index stays in range.
    for (int i = 0; i < _inpuBox->total(); ++i) _inpuBox->setBoxText(i, characters[i]);
    _callBack = callBack;
}

// The boxes and the callback are kept, so the text can still be read after the removal. Without a
// parent nothing happens.
void SoftKeyboard::hide() {
    if (auto holder = parent()) holder->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
}

std::string SoftKeyboard::result() const {
    std::string characters;
    for (int i = 0; i < _inpuBox->total(); ++i) {
        const std::string character = _inpuBox->currentBoxText(i);
        // The blank keeps later characters in their places, so the result has an entry for each
        // shown box.
        characters += character.empty() ? " " : character;
    }
    return characters;
}

void SoftKeyboard::hideAndCallBack() {
    hide();
    // A copy, since the callback may call show and replace _callBack while it is still running.
    const rt::Value callBack = _callBack;
    if (callBack.isCallback()) callBack.asCallback()({rt::Value(result())});
    else if (callBack.isDict() && callBack.asDict().get("func").isCallback()) {
        // A {func, params} record gets the characters ahead of its own params.
        rt::Args args{rt::Value(result())};
        // With the text "cat" and params [7, 8] the function gets "cat", 7, 8; params that are not
        // a list add nothing.
        if (const rt::Value& params = callBack.asDict().get("params"); params.isList())
            args.insert(args.end(), params.asList().begin(), params.asList().end());
        callBack.asDict().get("func").asCallback()(args);
    }
}

void SoftKeyboard::typeKey(const std::string& keyName) {
    const auto layout = _layouts.find(_layout);
    const auto character = layout->second.find(keyName);
    // A key without an entry, such as c8, types nothing and leaves the focus where it is.
    if (character == layout->second.end()) return;
    _inpuBox->setBoxText(_inpuBox->index(), character->second);
    // setIndex clamps, so at the end of the row the focus stays: with 3 boxes, index 2 asks for 3
    // and gets 2, and the next character overwrites the last box.
    _inpuBox->setIndex(_inpuBox->index() + 1);
}

void SoftKeyboard::functionKey(const std::string& keyName) {
    const int index = _inpuBox->index();
    if (keyName == "shift") setKeyboardLayout(_layout == LAYOUT_LOWER ? LAYOUT_UPPER : LAYOUT_LOWER);
    else if (keyName == "num") setKeyboardLayout(LAYOUT_NUM);
    else if (keyName == "abc") setKeyboardLayout(LAYOUT_UPPER);
    else if (keyName == "del") {
        // A filled box is cleared and keeps the focus; an empty one only passes the focus left.
        // For "cat" with the focus on t, the first press clears t, the second moves to a and the
        // third clears a.
        if (_inpuBox->currentBoxText().empty()) _inpuBox->setIndex(index - 1);
        else _inpuBox->setBoxText(index, "");
    } else if (keyName == "left") _inpuBox->setIndex(index - 1);
    else if (keyName == "right") _inpuBox->setIndex(index + 1);
    else if (keyName == "enter") {
        // Sends the key through the Enter button's own click, so both share one path; without that
        // button the keyboard finishes directly.
        if (auto enter = std::dynamic_pointer_cast<ButtonControl>(getChildByName("enter")))
            enter->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK, false));
        else hideAndCallBack();
    }
    if (auto key = keyOf(_keyboard2, keyName)) key->gotoAndStop(ButtonBase::UP);
}

}  // namespace lorvane::display
