#pragma once

namespace rt {

/// The key codes that keyboard events carry for keys without a character of their own (letters and digits
/// carry their upper-case character code: "A" is 65, "0" is 48).
struct Keyboard {
    static constexpr unsigned BACKSPACE = 8;
    static constexpr unsigned TAB = 9;
    static constexpr unsigned ENTER = 13;
    static constexpr unsigned SHIFT = 16;
    static constexpr unsigned CONTROL = 17;
    static constexpr unsigned ALTERNATE = 18;
    static constexpr unsigned ESCAPE = 27;
    static constexpr unsigned SPACE = 32;
    static constexpr unsigned PAGE_UP = 33;
    static constexpr unsigned PAGE_DOWN = 34;
    static constexpr unsigned END = 35;
    static constexpr unsigned HOME = 36;
    static constexpr unsigned LEFT = 37;
    static constexpr unsigned UP = 38;
    static constexpr unsigned RIGHT = 39;
    static constexpr unsigned DOWN = 40;
    static constexpr unsigned INSERT = 45;
    static constexpr unsigned DELETE = 46;
    static constexpr unsigned A = 65;
    static constexpr unsigned F1 = 112;
};

}  // namespace rt
