/*
 * Keeps the process's one application object and turns changes of its active state into events.
 * The object sits in a function-local static: current() creates it on first use and reset() puts a
 * new one in its place. Each new object reads the system name once, when it is constructed.
 */
#include "runtime/app/Application.hpp"

#include <sys/utsname.h>

namespace rt {
namespace {

Ptr<Application>& instance() {
    static Ptr<Application> app;
    return app;
}

std::string systemName() {
    utsname u{};
    // Without an answer from the system the name carries no version.
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace

bool touchscreenTypeFromName(std::string_view name, TouchscreenType& out) {
    if (name == "finger")
        out = TouchscreenType::Finger;
    else if (name == "stylus")
        out = TouchscreenType::Stylus;
    else if (name == "none")
        out = TouchscreenType::None;
    else
        return false;
    // Reached only after an exact match; "Finger" with a capital is refused.
    return true;
}

const char* touchscreenTypeName(TouchscreenType type) {
    switch (type) {
        case TouchscreenType::Finger:
            return "finger";
        case TouchscreenType::Stylus:
            return "stylus";
        case TouchscreenType::None:
            return "none";
    }
    return "none";
}

Application::Application() : _osName(systemName()) {}

void Application::describe(ClassBuilder<Application>& b) {
    b.property("osName", [](Application& a) { return Value(a.osName()); })
        .property("touchscreenType",
                  [](Application& a) { return Value(touchscreenTypeName(a.touchscreenType())); })
        .property("active", &Application::active)
        .method("requestClose", [](Application& a, const Args&) {
            a.requestClose();
            return Value();
        });
}

Application& Application::current() {
    if (!instance()) instance() = make<Application>();
    return *instance();
}

void Application::reset() {
    // The new object starts active, with no close request and without the old one's listeners. A
    // reference taken from current() earlier does not follow to it.
    instance() = make<Application>();
}

void Application::activate() {
    if (_active) return;
    // Set before the event goes out, so a listener sees the new state and a nested activate()
    // sends nothing twice.
    _active = true;
    dispatchEvent(Event::ACTIVATE);
}

void Application::deactivate() {
    if (!_active) return;
    _active = false;
    dispatchEvent(Event::DEACTIVATE);
}

}  // namespace rt
