#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/Connection.hpp"

namespace rt {

class KeyboardEvent;

/// The modifier keys held during a pointer or key event.
struct InputModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

/// Turns what the window (or a test, or an --input script) reports into the app's input events, all at
/// stage points. Main thread only; one per stage.
///
/// Mouse: "mouseDown" / "mouseUp" on the object under the pointer, "click" when both landed on the same
/// object ("doubleClick" after it for a second click within 500 ms), "releaseOutside" to the pressed
/// object otherwise, "mouseMove" (bubbling, so the stage hears every move), "mouseOver" / "mouseOut" on
/// the objects the pointer enters and leaves and "rollOver" / "rollOut" on each of their ancestors that
/// it enters or leaves, "mouseWheel", and "mouseLeave" on the stage when the pointer leaves it. A
/// pointer-out also comes when something is put over the object under a pointer that stands still.
/// Touch: in the touch-point mode each finger sends "touchBegin", "touchMove", "touchEnd", its own over
/// / out / roll events and "touchTap"; the first finger also acts as the mouse (in the other modes it is
/// only the mouse). A lifted finger ends its over with an out.
/// Buttons: a button-mode clip shows "_up", "_over" and "_down" by pointer state and the hand cursor
/// (unless disabled), and so does a text field's "event:" link. Keys: "keyDown" / "keyUp" and "textInput" to
/// the focused object (else the stage), bubbling; a press moves the focus to what was pressed; Tab moves it
/// between tab-enabled objects.
///
///     rt::InputManager input(stage);
///     input.mouseDown({100, 80});
///     input.mouseMove({140, 90});
///     input.mouseUp({140, 90});
class InputManager {
public:
    using Modifiers = InputModifiers;

    explicit InputManager(const Ptr<Stage>& stage);
    ~InputManager();
    /// The stage's input manager, made on first use and kept while the stage lives: the window, the
    /// --input steps and the test harness all feed this one.
    [[nodiscard]] static InputManager& of(const Ptr<Stage>& stage);
    /// Drops the stage's input manager (the harness, when its stage ends).
    static void release(const Stage& stage);
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // ---- mouse
    void mouseMove(const Point& p, Modifiers m = {});
    void mouseDown(const Point& p, Modifiers m = {});
    void mouseUp(const Point& p, Modifiers m = {});
    /// `delta` lines (positive away from the user); listeners may change it.
    void mouseWheel(const Point& p, int delta, Modifiers m = {});
    /// The pointer left the stage (the window).
    void mouseLeave();

    // ---- touch (one id per finger)
    void touchBegin(int id, const Point& p);
    void touchMove(int id, const Point& p);
    void touchEnd(int id, const Point& p);

    // ---- keys
    void keyDown(unsigned keyCode, unsigned charCode, Modifiers m = {});
    void keyUp(unsigned keyCode, unsigned charCode, Modifiers m = {});
    /// Typed text (UTF-8) for the focused object.
    void textInput(const std::string& text);
    /// Whether Tab moves the focus (on at first).
    [[nodiscard]] bool tabFocus() const { return _tabFocus; }
    void setTabFocus(bool v) { _tabFocus = v; }

    // ---- state
    /// The mouse pointer's last stage point.
    [[nodiscard]] Point pointer() const { return _mouse.position; }
    /// What the mouse pointer is on now (null when it is outside the stage).
    [[nodiscard]] Ptr<DisplayObject> objectUnderPointer() const { return _mouse.over.lock(); }
    /// Tests again what lies under each pointer, sending out / over where it changed; runs after every
    /// frame in which the display changed.
    void refresh();

private:
    struct Pointer {
        bool touch = false;
        int id = 0;
        bool primary = true;
        bool inside = false;
        Point position;
        std::weak_ptr<DisplayObject> over;
        std::weak_ptr<DisplayObject> pressed;
        bool down = false;
    };

    void moveTo(Pointer& p, const Point& at, Modifiers m, bool sendMove);
    void setOver(Pointer& p, const Ptr<DisplayObject>& now, Modifiers m);
    void send(const Pointer& p, const char* type, const Ptr<DisplayObject>& target, Modifiers m,
              const Ptr<DisplayObject>& related = nullptr, bool bubbles = true, int delta = 0);
    void updateButtons(const std::vector<Ptr<DisplayObject>>& affected);
    void updateCursor();
    void moveFocus(int step);
    Ptr<KeyboardEvent> sendKey(const char* type, unsigned keyCode, unsigned charCode, Modifiers m);
    [[nodiscard]] Ptr<DisplayObject> keyTarget() const;
    [[nodiscard]] Ptr<DisplayObject> targetAt(const Point& p) const;

    std::weak_ptr<Stage> _stage;
    Pointer _mouse;
    std::map<int, Pointer> _touches;
    Connection _frameConnection;
    Callback _onExitFrame;
    std::uint64_t _testedRevision = 0;
    bool _tabFocus = true;
    double _lastClickAt = -1e9;
    std::weak_ptr<DisplayObject> _lastClicked;
};

}  // namespace rt
