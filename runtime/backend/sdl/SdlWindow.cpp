#include "runtime/backend/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/app/Application.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/backend/sdl/SdlKeys.hpp"
#include "runtime/backend/sdl/SdlSystemWindow.hpp"
#include "runtime/core/Failures.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/input/InputManager.hpp"
#include "runtime/input/Mouse.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {
namespace {

constexpr unsigned F11 = 122;

InputModifiers modifiersOf(SDL_Keymod mod) {
    return {(mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0};
}

// A touch screen among the devices makes a finger touch screen; SDL tells no stylus apart.
TouchscreenType touchscreenOfDevices() {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return TouchscreenType::Finger;
    return TouchscreenType::None;
}

}  // namespace

struct SdlWindow::Impl {
    Ptr<Stage> stage;
    InputManager* input = nullptr;
    SDL_Window* window = nullptr;
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    std::unique_ptr<StageRenderer> stageRenderer;
    /// The window surface the last picture went to; another one (after a resize) gets a whole picture.
    SDL_Surface* shownSurface = nullptr;
    bool dirty = true;
    bool shown = false;
    /// Where the window was before F11 made it full screen.
    SDL_Rect windowed{};

    ~Impl() {
        if (stage) stage->setRenderHook(nullptr);
        if (arrow) SDL_FreeCursor(arrow);
        if (hand) SDL_FreeCursor(hand);
        if (window) SDL_DestroyWindow(window);
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A picture the size of the window's pixels; the stage renderer letterboxes the visible area into it.
    void fitToWindow() {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        w = std::max(w, 1);
        h = std::max(h, 1);
        if (stageRenderer && stageRenderer->width() == w && stageRenderer->height() == h) return;
        stageRenderer = std::make_unique<StageRenderer>(w, h);
        dirty = true;
    }

    // The picture goes to the window's own surface (no GPU renderer: under X that would load OpenGL,
    // half the memory of a run), and only the rectangles drawn again go up to the screen.
    void present() {
        fitToWindow();
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        std::vector<Rectangle> drawn;
        if (dirty) {
            drawn = stageRenderer->renderChanges(*stage);
            dirty = false;
        }
        const bool whole = !shown || surface != shownSurface || surface->w != stageRenderer->width() ||
                           surface->h != stageRenderer->height();
        if (!whole && drawn.empty()) return;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        std::vector<SDL_Rect> changed;
        if (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888)
            changed = copyRectangles(*surface, whole ? std::vector<Rectangle>{{0, 0, double(surface->w), double(surface->h)}} : drawn);
        else
            changed = copyConverted(*surface);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window, changed.data(), int(changed.size()));
        shownSurface = surface;
        shown = true;
    }

    // The picture's pixels (opaque, so premultiplied ARGB is the surface's XRGB) copied in the given
    // pixel rectangles.
    std::vector<SDL_Rect> copyRectangles(SDL_Surface& surface, const std::vector<Rectangle>& rects) {
        const int w = std::min(surface.w, stageRenderer->width()), h = std::min(surface.h, stageRenderer->height());
        std::vector<SDL_Rect> out;
        for (const auto& r : rects) {
            const int x0 = std::clamp(int(r.x), 0, w), x1 = std::clamp(int(r.right()), 0, w);
            const int y0 = std::clamp(int(r.y), 0, h), y1 = std::clamp(int(r.bottom()), 0, h);
            if (x0 >= x1 || y0 >= y1) continue;
            for (int y = y0; y < y1; ++y) {
                const auto* from = reinterpret_cast<const std::uint32_t*>(stageRenderer->pixels() + std::ptrdiff_t(y) * stageRenderer->stride());
                auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + std::ptrdiff_t(y) * surface.pitch);
                std::memcpy(to + x0, from + x0, std::size_t(x1 - x0) * 4);
            }
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        return out;
    }

    // Another pixel format (a 16-bit display): the whole picture converted.
    std::vector<SDL_Rect> copyConverted(SDL_Surface& surface) {
        const int w = std::min(surface.w, stageRenderer->width()), h = std::min(surface.h, stageRenderer->height());
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, stageRenderer->pixels(), stageRenderer->stride(),
                          surface.format->format, surface.pixels, surface.pitch);
        return {SDL_Rect{0, 0, w, h}};
    }

    // Window coordinates (in window points) to stage points, through the picture's letterbox.
    [[nodiscard]] Point toStage(double x, double y) {
        fitToWindow();
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetWindowSizeInPixels(window, &pw, &ph);
        const double sx = ww > 0 ? double(pw) / ww : 1, sy = wh > 0 ? double(ph) / wh : 1;
        return stageRenderer->stageToSurface().inverted().apply({x * sx, y * sy});
    }

    // Fingers report 0..1 of the window.
    [[nodiscard]] Point fingerToStage(float fx, float fy) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        return toStage(fx * ww, fy * wh);
    }

    void toggleFullScreen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full) {
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        }
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Without a window manager SDL reads the unchanged full-screen size back as the window's own.
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (full && (w != windowed.w || h != windowed.h)) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
        }
        matchSystemWindow();
        dirty = true;
    }

    // SDL takes the window for the size it asked for; where nobody acted on the request, the system
    // window is made that size (else the picture, laid out for SDL's size, shows cropped).
    void matchSystemWindow() {
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(window, &w, &h);
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) == 0) {
                x = bounds.x;
                y = bounds.y;
            }
        } else {
            SDL_GetWindowPosition(window, &x, &y);
        }
        fitSystemWindow(window, {x, y, w, h});
    }

    void updateCursor() {
        SDL_ShowCursor(Mouse::hidden() ? SDL_DISABLE : SDL_ENABLE);
        SDL_Cursor* want = Mouse::cursor() == Mouse::Cursor::Hand ? hand : arrow;
        if (want && SDL_GetCursor() != want) SDL_SetCursor(want);
    }

    void windowEvent(const SDL_WindowEvent& w) {
        Application& app = Application::current();
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: app.activate(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: app.deactivate(); break;
            case SDL_WINDOWEVENT_LEAVE: input->mouseLeave(); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: dirty = true; break;
            case SDL_WINDOWEVENT_EXPOSED: shown = false; break;
            default: break;
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: Application::current().requestClose(); break;
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            // Fingers come as finger events; SDL's mouse copies of them would count twice.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input->mouseDown(toStage(e.button.x, e.button.y), modifiersOf(SDL_GetModState()));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input->mouseUp(toStage(e.button.x, e.button.y), modifiersOf(SDL_GetModState()));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input->mouseMove(toStage(e.motion.x, e.motion.y), modifiersOf(SDL_GetModState()));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    const int lines = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    input->mouseWheel(toStage(x, y), lines * 3, modifiersOf(SDL_GetModState()));
                }
                break;
            case SDL_FINGERDOWN: input->touchBegin(static_cast<int>(e.tfinger.fingerId), fingerToStage(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERMOTION: input->touchMove(static_cast<int>(e.tfinger.fingerId), fingerToStage(e.tfinger.x, e.tfinger.y)); break;
            case SDL_FINGERUP: input->touchEnd(static_cast<int>(e.tfinger.fingerId), fingerToStage(e.tfinger.x, e.tfinger.y)); break;
            case SDL_KEYDOWN:
                if (keyCodeOf(e.key.keysym) == F11) {
                    if (!e.key.repeat) toggleFullScreen();
                    break;
                }
                input->keyDown(keyCodeOf(e.key.keysym), charCodeOf(e.key.keysym), modifiersOf(static_cast<SDL_Keymod>(e.key.keysym.mod)));
                break;
            case SDL_KEYUP:
                if (keyCodeOf(e.key.keysym) == F11) break;
                input->keyUp(keyCodeOf(e.key.keysym), charCodeOf(e.key.keysym), modifiersOf(static_cast<SDL_Keymod>(e.key.keysym.mod)));
                break;
            case SDL_TEXTINPUT: input->textInput(e.text.text); break;
            default: break;
        }
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::open(Ptr<Stage> stage, std::string& error) {
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "DISPLAY and WAYLAND_DISPLAY are not set";
        return nullptr;
    }
    // Touch screens send finger events only; the input layer makes the mouse of the first finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window surface in the display's own memory (X shared memory), not a texture of a GPU renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to drivers that show nothing; a window there would run unseen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !driverChosen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "only the " + driver + " video driver is there";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->stage = std::move(stage);
    impl->input = &InputManager::of(impl->stage);
    impl->window = SDL_CreateWindow("lorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    static_cast<int>(Stage::VISIBLE_WIDTH), static_cast<int>(Stage::HEIGHT),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window || !SDL_GetWindowSurface(impl->window)) {
        error = SDL_GetError();
        return nullptr;
    }
    impl->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    impl->hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_StartTextInput();
    if (!LaunchOptions::current().touch) Application::current().setTouchscreenType(touchscreenOfDevices());
    impl->fitToWindow();
    Impl* raw = impl.get();
    // Called after a frame (or an updateAfterEvent) in which something drawn changed.
    impl->stage->setRenderHook([raw] { raw->dirty = true; });
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

bool SdlWindow::step() {
    Loop& loop = Loop::main();
    SDL_Event e;
    while (SDL_PollEvent(&e)) _impl->handle(e);
    // Pointer events that asked for it (updateAfterEvent) are drawn before the next frame is due.
    if (_impl->dirty || !_impl->shown) _impl->present();
    loop.runDue();
    if (_impl->dirty || !_impl->shown) _impl->present();
    _impl->updateCursor();
    return !Application::current().closeRequested() && !failures().fatal;
}

int SdlWindow::run() {
    Loop& loop = Loop::main();
    loop.useRealClock();
    while (step()) {
        // Frames at the stage's rate while they have anything to do; else asleep until the next task or
        // input (woken once a second all the same).
        const double next = _impl->stage->framesWanted() ? loop.nextDue() : loop.nextTaskDue();
        if (const int wait = loop.waitMsUntil(next); wait > 0) SDL_WaitEventTimeout(nullptr, wait);
    }
    return failures().fatal ? 1 : 0;
}

}  // namespace rt
