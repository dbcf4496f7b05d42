#pragma once
// Internal to the window backend (brings SDL): what SDL's own calls leave undone on a system window.
#include <SDL.h>

namespace rt {

/// Moves and sizes the system window of `window` to `rect` (screen pixels) when its real size differs
/// from that. For an X server without a window manager, or one that knows no full screen: nobody acts
/// on SDL's request for full screen there, yet SDL takes the window for the size it asked for. Nothing
/// under other video drivers.
void fitSystemWindow(SDL_Window* window, const SDL_Rect& rect);

}  // namespace rt
