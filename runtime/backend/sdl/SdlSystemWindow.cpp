#include "runtime/backend/sdl/SdlSystemWindow.hpp"

// Xlib's macros (None, Bool, Status...) stay in this file.
#include <SDL_syswm.h>

namespace rt {

void fitSystemWindow(SDL_Window* window, const SDL_Rect& rect) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XWindowAttributes real{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &real)) return;
    if (real.width == rect.w && real.height == rect.h) return;
    // The X server does it at once; its configure notice then tells SDL the size it already assumes.
    XMoveResizeWindow(display, info.info.x11.window, rect.x, rect.y, unsigned(rect.w), unsigned(rect.h));
    XFlush(display);
#else
    (void)window;
    (void)rect;
#endif
}

}  // namespace rt
