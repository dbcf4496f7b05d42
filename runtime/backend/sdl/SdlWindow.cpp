#include "runtime/backend/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/app/Application.hpp"
#include "runtime/app/InputRoute.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {

struct SdlWindow::Impl {
    Ptr<Stage> stage;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::unique_ptr<StageRenderer> stageRenderer;
    bool dirty = true;

    ~Impl() {
        if (stage) stage->setRenderHook(nullptr);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A surface and texture the size of the window's drawable pixels.
    void fitToWindow() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        w = std::max(w, 1);
        h = std::max(h, 1);
        if (stageRenderer && stageRenderer->width() == w && stageRenderer->height() == h) return;
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        stageRenderer = std::make_unique<StageRenderer>(w, h);
        dirty = true;
    }

    void present() {
        fitToWindow();
        stageRenderer->render(*stage);
        SDL_UpdateTexture(texture, nullptr, stageRenderer->pixels(), stageRenderer->stride());
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        dirty = false;
    }

    // Window pixels to stage points, through the renderer's placement of the visible area.
    Point toStage(int x, int y) const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        const double sx = ww > 0 ? double(pw) / ww : 1, sy = wh > 0 ? double(ph) / wh : 1;
        return stageRenderer->stageToSurface().inverted().apply({x * sx, y * sy});
    }

    void pointer(InputStep::Kind kind, int x, int y, int delta = 0) {
        InputStep step;
        step.kind = kind;
        const Point p = toStage(x, y);
        step.x = p.x;
        step.y = p.y;
        step.delta = delta;
        routeInput(*stage, step);
    }

    void handle(const SDL_Event& e) {
        Application& app = Application::current();
        switch (e.type) {
            case SDL_QUIT: app.requestClose(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.activate();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.deactivate();
                else dirty = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) pointer(InputStep::Kind::Down, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) pointer(InputStep::Kind::Up, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION: pointer(InputStep::Kind::Move, e.motion.x, e.motion.y); break;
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
    impl->window = SDL_CreateWindow("lorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    static_cast<int>(Stage::VISIBLE_WIDTH), static_cast<int>(Stage::HEIGHT),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (impl->window && !impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    impl->fitToWindow();
    Impl* raw = impl.get();
    impl->stage->setRenderHook([raw] { raw->dirty = true; });
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

int SdlWindow::run() {
    Loop& loop = Loop::main();
    loop.useRealClock();
    Application& app = Application::current();
    while (!app.closeRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) _impl->handle(e);
        loop.runDue();
        if (_impl->dirty) _impl->present();
        const double wait = std::clamp(loop.nextDue() - loop.now(), 0.0, 50.0);
        if (wait >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }
    return 0;
}

}  // namespace rt
