#pragma once

namespace rt {

/// The system pointer: hidden or shown by code, and the cursor the input layer asks the window for.
/// Main thread only.
class Mouse {
public:
    enum class Cursor { Arrow, Hand };

    static void hide() { state().hidden = true; }
    static void show() { state().hidden = false; }
    [[nodiscard]] static bool hidden() { return state().hidden; }
    /// The cursor over what the pointer is on: the hand over a button-mode container that uses it and
    /// over a text field's "event:" link.
    [[nodiscard]] static Cursor cursor() { return state().cursor; }
    static void setCursor(Cursor c) { state().cursor = c; }
    /// Shown with the arrow again (between tests).
    static void reset() { state() = {}; }

private:
    struct State {
        bool hidden = false;
        Cursor cursor = Cursor::Arrow;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace rt
