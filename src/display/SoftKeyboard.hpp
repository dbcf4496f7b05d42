#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/load/ClassRegistry.hpp"

namespace lorvane::display {

class ButtonControl;
namespace SoftKeyboardResources {
class SoftKeyboardInpuBox;
}
using SoftKeyboardResources::SoftKeyboardInpuBox;

/// The on-screen keyboard for touch screens: a row of up to 16 character boxes that a screen fills
/// with a word, letter, digit and sign keys that overwrite the focused box and move on, function keys
/// (shift, layouts, delete, left, right, enter) and Enter and Close buttons. Enter hands the boxes'
/// characters to the screen's callback, a blank for every empty box. There is one for the whole
/// program: `Global::softKeyboard()` makes it on first read and puts it on top of the base container at
/// every read; `hide` takes it off. Editor art provides the children "keyboard1" (character keys "a1" to
/// "d3", each with a field "txt"), "keyboard2" (function keys by name, frames 1, "_up", "_over"),
/// "inpuBox" (the row), "enter" and "close" (control buttons); a missing one is done without.
///
///     auto keyboard = Global::softKeyboard<SoftKeyboard>();     // on the screen now
///     keyboard->show("cat", 0, rt::Callback([](const rt::Args& a) {
///         answer->setText(a[0].toString());                     // "cat", "c t" after a delete...
///         return rt::Value();
///     }));
class SoftKeyboard : public rt::Container {
    RT_OBJECT(SoftKeyboard, rt::Container)

public:
    static constexpr const char* CLASS_NAME = "com.lorvane.display.SoftKeyboard";
    static constexpr const char* LAYOUT_UPPER = "ABC";
    static constexpr const char* LAYOUT_LOWER = "abc";
    static constexpr const char* LAYOUT_NUM = "Num";
    /// Boxes shown by a new keyboard.
    static constexpr int START_BOXES = 5;

    static void describe(rt::ClassBuilder<SoftKeyboard>& b);
    /// Installs the hub's keyboard factory: the art's symbol "com.lorvane.display.SoftKeyboard" from the
    /// module's, the main movie's or the app's main class domain (the first that defines it), else a
    /// keyboard without art.
    static void install();
    /// Needs the art's children (made before it, as the class domain does).
    void onCreate() override;

    // ---- data
    /// The keys' characters by key name ("a1" ... "d3"), for each layout by name.
    using Layout = std::map<std::string, std::string, std::less<>>;
    [[nodiscard]] const std::map<std::string, Layout, std::less<>>& keyboardLayoutList() const { return _layouts; }
    [[nodiscard]] const std::string& keyboardLayout() const { return _layout; }
    /// Shows "ABC", "abc" or "Num" on the character keys and the function keys that go with it; another
    /// name changes nothing.
    void setKeyboardLayout(const std::string& name);
    [[nodiscard]] const rt::Ptr<SoftKeyboardInpuBox>& inpuBox() const { return _inpuBox; }

    // ---- operations
    /// One box per character of `text` (16 at most), each showing its character, the focus on box
    /// `index` (clamped), and `callBack` kept for Enter. Does not put the keyboard on the screen.
    void show(const std::string& text, int index, const rt::Value& callBack);
    /// Takes the keyboard off the screen.
    void hide();
    /// `hide`, then the callback with the characters of the shown boxes, a blank for an empty box.
    void hideAndCallBack();
    /// The characters of the shown boxes in order, a blank for an empty box.
    [[nodiscard]] std::string result() const;

    /// What a key does, by the key's name (character keys by their layout's character).
    void typeKey(const std::string& keyName);
    void functionKey(const std::string& keyName);

private:
    [[nodiscard]] rt::Callback keyHandler(void (SoftKeyboard::*handler)(const std::string&));
    [[nodiscard]] static rt::Callback frameHandler(const char* frame);
    void setFunctionKeyVisible(const char* name, bool visible);

    std::map<std::string, Layout, std::less<>> _layouts;
    std::string _layout;
    rt::Value _callBack;
    rt::Ptr<rt::Container> _keyboard1;
    rt::Ptr<rt::Container> _keyboard2;
    rt::Ptr<SoftKeyboardInpuBox> _inpuBox;
    rt::Callback _onCharacterKey;
    rt::Callback _onFunctionKey;
};

}  // namespace lorvane::display
