#pragma once
// Internal to the window backend (brings SDL): SDL keys as the app's key and character codes.
#include <SDL.h>

namespace rt {

/// The app's key code of an SDL key (letters 65-90, digits 48-57, Enter 13, Escape 27, arrows 37-40,
/// F1 112...); 0 for keys the app has no code for.
[[nodiscard]] unsigned keyCodeOf(const SDL_Keysym& key);
/// The character the key types with its modifiers (0 for keys without one), as key events carry it.
[[nodiscard]] unsigned charCodeOf(const SDL_Keysym& key);

}  // namespace rt
