#pragma once
#include <memory>
#include <string>

#include "runtime/core/Ptr.hpp"

namespace rt {

class Stage;

/// The app's window: shows the stage (the 1067 x 600 visible area scaled to the window with its aspect
/// kept, black bars beside it), full screen on F11, runs the loop on the wall clock at the stage's frame
/// rate and draws when something changed (only where it changed: the cairo picture goes to the window's
/// own surface, without a GPU renderer, and only the areas drawn again go up to the screen). Mouse,
/// fingers and keys go to the stage's input manager at stage points; the system cursor follows
/// rt::Mouse (hidden, hand). Window focus and minimising become activate / deactivate notices, closing
/// the window the application's close request, and a direct touch device makes the touch-screen kind
/// "finger" unless the command line set it. Main thread only.
///
///     std::string error;
///     auto window = rt::SdlWindow::open(stage, error);
///     if (!window) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
///     return window->run();
class SdlWindow {
public:
    /// Opens the window, or gives null with the reason (no display, most often).
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(Ptr<Stage> stage, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Runs until the application is asked to close, or memory ran out in a handler; returns the exit
    /// code (1 for memory that ran out).
    int run();
    /// One turn: handles the waiting window events, runs what is due and draws what changed. False once
    /// the application is asked to close.
    bool step();

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rt
