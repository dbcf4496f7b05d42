/*
 * Turns an SDL key into the two numbers a key event carries, its key code and its character. Both
 * functions start from the layout's key symbol, not the physical position, and ask controlCode
 * first for keys where the two numbers agree. Zero means no such number.
 */
#include "runtime/backend/sdl/SdlKeys.hpp"

#include <cctype>

#include "runtime/event/Keyboard.hpp"

namespace rt {
namespace {

// Keys whose key code and character are the same control character.
unsigned controlCode(SDL_Keycode k) {
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Keyboard::ENTER;
        case SDLK_ESCAPE: return Keyboard::ESCAPE;
        case SDLK_TAB: return Keyboard::TAB;
        case SDLK_BACKSPACE: return Keyboard::BACKSPACE;
        default: return 0;
    }
}

}  // namespace

unsigned keyCodeOf(const SDL_Keysym& key) {
    const SDL_Keycode k = key.sym;
    // SDL's letter symbols are the lowercase ASCII codes, so C gives 65 + 2 = 67, with or without
    // Shift.
    if (k >= SDLK_a && k <= SDLK_z) return Keyboard::A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return 48 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Keyboard::F1 + (k - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so it can't join this range and has its own case below.
    // Keypad 5 gives 97 + 4 = 101.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    if (const unsigned control = controlCode(k)) return control;
    switch (k) {
        case SDLK_SPACE: return Keyboard::SPACE;
        case SDLK_DELETE: return Keyboard::DELETE;
        case SDLK_INSERT: return Keyboard::INSERT;
        case SDLK_LEFT: return Keyboard::LEFT;
        case SDLK_UP: return Keyboard::UP;
        case SDLK_RIGHT: return Keyboard::RIGHT;
        case SDLK_DOWN: return Keyboard::DOWN;
        case SDLK_HOME: return Keyboard::HOME;
        case SDLK_END: return Keyboard::END;
        case SDLK_PAGEUP: return Keyboard::PAGE_UP;
        case SDLK_PAGEDOWN: return Keyboard::PAGE_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_KP_0: return 96;
        case SDLK_COMMA: return 188;
        case SDLK_PERIOD: return 190;
        case SDLK_MINUS: return 189;
        case SDLK_EQUALS: return 187;
        case SDLK_SLASH: return 191;
        case SDLK_SEMICOLON: return 186;
        case SDLK_QUOTE: return 222;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_BACKSLASH: return 220;
        case SDLK_BACKQUOTE: return 192;
        default: return 0;
    }
}

unsigned charCodeOf(const SDL_Keysym& key) {
    const SDL_Keycode k = key.sym;
    if (const unsigned control = controlCode(k)) return control;
    if (k == SDLK_DELETE) return 127;
    // Arrows, function keys and keypad digits have SDL symbols far above 127, so they end here
    // without a character.
    if (k < 32 || k >= 127) return 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0, caps = (key.mod & KMOD_CAPS) != 0;
    // Shift and Caps Lock cancel each other: the A key gives 65 with either one and 97 with both
    // or neither.
    if (k >= 'a' && k <= 'z') return static_cast<unsigned>(shift != caps ? std::toupper(k) : k);
    return static_cast<unsigned>(k);
}

}  // namespace rt
