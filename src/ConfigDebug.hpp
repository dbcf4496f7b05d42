#pragma once

namespace lorvane {

/// The debug switches of the config file's `debug` element, all off by default (`Config::debug`).
struct ConfigDebug {
    /// Must be true for any lesson module to load, by itself, inside a host or inside the menu app.
    bool runStandalone = false;
    /// The same for a game package run by itself.
    bool runGameStandalone = false;
    /// Read by every trace; changes nothing.
    bool traceToScreen = false;
    /// Shows the slide information panel on the lesson.
    bool slideInformation = false;
};

}  // namespace lorvane
