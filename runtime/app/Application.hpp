#pragma once
#include <string>
#include <string_view>

#include "runtime/event/EventDispatcher.hpp"

namespace rt {

/// The kind of touch screen the device has.
enum class TouchscreenType { Finger, Stylus, None };

/// "finger", "stylus" or "none"; anything else gives false and leaves `out` alone.
[[nodiscard]] bool touchscreenTypeFromName(std::string_view name, TouchscreenType& out);
[[nodiscard]] const char* touchscreenTypeName(TouchscreenType type);

/// The running application: "activate" and "deactivate" notices as the window gains and loses the
/// user (window focus, minimising; input steps in headless runs), a request to close, the
/// operating-system name and the touch-screen kind (both can be set from the command line). One per
/// process. Main thread only.
///
///     auto& app = rt::Application::current();
///     app.addEventListener(rt::Event::DEACTIVATE, onDeactivate);
///     if (app.osName().find("iPad") != std::string::npos) hideExitButton();
///     app.requestClose();
class Application : public EventDispatcher {
    RT_OBJECT(Application, EventDispatcher)

public:
    Application();
    static void describe(ClassBuilder<Application>& b);

    /// The process's application.
    [[nodiscard]] static Application& current();
    /// A fresh application in place of the current one (between tests).
    static void reset();

    /// The operating system's name and version, for example "Linux 6.1.0".
    [[nodiscard]] const std::string& osName() const { return _osName; }
    void setOsName(std::string name) { _osName = std::move(name); }
    /// None unless the backend or the command line says otherwise.
    [[nodiscard]] TouchscreenType touchscreenType() const { return _touchscreen; }
    void setTouchscreenType(TouchscreenType t) { _touchscreen = t; }

    /// Whether the application has the user; it starts active.
    [[nodiscard]] bool active() const { return _active; }
    /// Sends "activate" when it was inactive.
    void activate();
    /// Sends "deactivate" when it was active.
    void deactivate();

    /// Asks the backend to end the run (the app's exit, or the window being closed).
    void requestClose() { _closeRequested = true; }
    [[nodiscard]] bool closeRequested() const { return _closeRequested; }

private:
    std::string _osName;
    TouchscreenType _touchscreen = TouchscreenType::None;
    bool _active = true;
    bool _closeRequested = false;
};

}  // namespace rt
