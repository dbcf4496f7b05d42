#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "runtime/app/Application.hpp"
#include "runtime/backend/sdl/SdlWindow.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/testing/Harness.hpp"

// The X libraries and the GL driver SDL loads keep allocations past the end of the process, in modules
// unloaded by then (so no suppression can name them): leak checking is off for this executable only.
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

}  // namespace
}  // namespace rt
