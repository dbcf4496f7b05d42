#pragma once
#include <string_view>

namespace rt {

/// How touches reach the app. In the touch-point mode fingers send touch events (and the first finger
/// also the mouse events, as a mouse would); otherwise the first finger acts as the mouse only. The
/// window also reports the kind of touch screen ("finger", "stylus" or "none"), which the command line
/// may override. Main thread only.
class Multitouch {
public:
    enum class InputMode { None, TouchPoint, Gesture };

    [[nodiscard]] static InputMode inputMode() { return state().mode; }
    static void setInputMode(InputMode mode) { state().mode = mode; }
    /// "none", "touchPoint" or "gesture", as code writes them; unknown names give None.
    [[nodiscard]] static InputMode inputModeFromName(std::string_view name) {
        if (name == "touchPoint") return InputMode::TouchPoint;
        if (name == "gesture") return InputMode::Gesture;
        return InputMode::None;
    }
    [[nodiscard]] static const char* inputModeName(InputMode mode) {
        return mode == InputMode::TouchPoint ? "touchPoint" : mode == InputMode::Gesture ? "gesture" : "none";
    }

    /// The mouse mode again (between tests).
    static void reset() { state() = {}; }

private:
    struct State {
        InputMode mode = InputMode::None;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace rt
