#pragma once
#include <memory>
#include <string>

#include "runtime/core/Ptr.hpp"

namespace rt {

class Stage;

/// The app's window: shows the stage (the visible area scaled to the window, aspect kept), runs the
/// loop on the wall clock, turns window focus into activate / deactivate notices and closing the window
/// into the application's close request. Main thread only.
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

    /// Runs until the application is asked to close; returns the exit code.
    int run();

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rt
