#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/app/Application.hpp"
#include "runtime/backend/sdl/SdlWindow.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/testing/Harness.hpp"

// Last: Xlib's macros (None, Bool...) must not reach the headers above.
#include <SDL_syswm.h>

// The X libraries keep allocations past the end of the process, in modules unloaded by then (so no
// suppression can name them): leak checking is off for this executable only.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace rt {
namespace {

void push(Uint32 type, int x, int y, Uint32 windowId) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Needs a display: under CI without one it is skipped; `xvfb-run` gives one.
TEST(SdlWindow, MouseReachesTheStageThroughTheLetterbox) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testing::Harness h;
    Application::reset();
    auto button = make<Container>();
    button->graphics().beginFill(0x3366cc);
    button->graphics().drawRect(0, 0, 40, 40);
    button->setX(100);
    button->setY(100);
    button->setButtonMode(true);
    h.stage().addChild(button);
    Point pressedAt;
    button->addEventListener(MouseEvent::MOUSE_DOWN,
                             listener<MouseEvent>([&](MouseEvent& e) { pressedAt = {e.stageX, e.stageY}; }));
    std::string error;
    auto window = SdlWindow::open(h.stagePtr(), error);
    ASSERT_TRUE(window) << error;
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_TRUE(sdl);
    // Twice as wide as the visible area's aspect: bars left and right, scale 800 / 600.
    SDL_SetWindowSize(sdl, 2134, 800);
    for (int i = 0; i < 5; ++i) window->step();
    int w = 0, hgt = 0;
    SDL_GetWindowSize(sdl, &w, &hgt);
    const double scale = std::min(w / 1067.0, hgt / 600.0), left = (w - 1067 * scale) / 2, top = (hgt - 600 * scale) / 2;
    const int x = static_cast<int>((120 + 133.5) * scale + left), y = static_cast<int>(120 * scale + top);

    push(SDL_MOUSEMOTION, x, y, SDL_GetWindowID(sdl));
    push(SDL_MOUSEBUTTONDOWN, x, y, SDL_GetWindowID(sdl));
    window->step();
    EXPECT_NEAR(pressedAt.x, 120, 1.5);
    EXPECT_NEAR(pressedAt.y, 120, 1.5);
    EXPECT_EQ(Mouse::cursor(), Mouse::Cursor::Hand);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->step());
    EXPECT_TRUE(Application::current().closeRequested());
    Application::reset();
}

std::uint32_t windowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

TEST(SdlWindow, ShowsTheStageThroughItsOwnSurfaceWithoutLoadingOpenGL) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testing::Harness h;
    Application::reset();
    auto box = make<Shape>();
    box->graphics().beginFill(0x3366cc);
    box->graphics().drawRect(0, 0, 40, 40);
    box->setX(100);
    box->setY(100);
    h.stage().addChild(box);
    std::string error;
    auto window = SdlWindow::open(h.stagePtr(), error);
    ASSERT_TRUE(window) << error;
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_TRUE(sdl);
    window->step();
    // The window is the visible area's size: stage x 0 lies 133.5 pixels in.
    EXPECT_EQ(windowPixel(sdl, 254, 120), 0x3366ccu);
    EXPECT_EQ(windowPixel(sdl, 354, 120), 0xffffffu);

    // Moved: the rows that changed are copied again, the old place shows the background.
    box->setX(200);
    h.advanceFrames(1);
    window->step();
    EXPECT_EQ(windowPixel(sdl, 254, 120), 0xffffffu);
    EXPECT_EQ(windowPixel(sdl, 354, 120), 0x3366ccu);

    std::ifstream maps("/proc/self/maps");
    const std::string loaded((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    for (const char* library : {"libGL.so", "libGLX", "libEGL", "libLLVM"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library;
    Application::reset();
}

/// The size the X server gives the system window (SDL's own figure can differ from it).
SDL_Point systemWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes a{};
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a))
        return {-1, -1};
    return {a.width, a.height};
}

void pressF11(SdlWindow& window) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    for (int i = 0; i < 5; ++i) {
        window.step();
        SDL_Delay(20);
    }
}

// The test's X server has no window manager: nobody acts on SDL's request for full screen there.
TEST(SdlWindow, F11FillsTheScreenAndBackEvenWithoutAWindowManager) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testing::Harness h;
    Application::reset();
    std::string error;
    auto window = SdlWindow::open(h.stagePtr(), error);
    ASSERT_TRUE(window) << error;
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_TRUE(sdl);
    window->step();
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl), &screen), 0);
    struct Step {
        const char* name;
        int w, h;
    };
    for (const Step& step : {Step{"full screen", screen.w, screen.h}, Step{"back to the window", 1067, 600}}) {
        SCOPED_TRACE(step.name);
        pressF11(*window);
        int w = 0, hgt = 0;
        SDL_GetWindowSize(sdl, &w, &hgt);
        EXPECT_EQ(w, step.w);
        EXPECT_EQ(hgt, step.h);
        // The picture is laid out for SDL's size: the system window must have it too, or it shows cropped.
        const SDL_Point real = systemWindowSize(sdl);
        EXPECT_EQ(real.x, w);
        EXPECT_EQ(real.y, hgt);
    }
    Application::reset();
}

}  // namespace
}  // namespace rt
