#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/app/Application.hpp"

namespace rt {

/// A picture of the stage to write at a time of the run.
struct ScreenshotRequest {
    /// Seconds from the start of the run.
    double seconds = 0;
    std::string file;
};

/// The command line of the executable, parsed. The runtime serves the running options (headless,
/// clock, input, screenshots, the system overrides); the rest is handed on to the app's start-up
/// (what package to start), the sound system (audio out, microphone) and the save dialog.
struct LaunchOptions {
    /// The app folder (--app DIR); "content" when not given.
    std::string appDir = "content";
    /// What to start: --module ID, --game ID, or a package path; all empty for the menu app.
    std::string module;
    std::string game;
    std::string package;

    bool headless = false;
    /// --frames N or --seconds S: when a headless run ends (neither: at a quit step or a close request).
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    /// --realtime: a headless run follows the wall clock instead of running as fast as it can.
    bool realtime = false;
    /// --input FILE: the script of timed input steps.
    std::string inputFile;
    std::vector<ScreenshotRequest> screenshots;

    /// --audio-out FILE.wav: write what was played; --mic FILE.wav: the microphone's sound.
    std::string audioOut;
    std::string mic;
    /// --save-dir DIR: where a headless save dialog saves.
    std::string saveDir;

    std::optional<std::string> osName;
    std::optional<TouchscreenType> touch;

    bool help = false;

    /// The options of this run (set once by the executable; defaults in tests).
    [[nodiscard]] static const LaunchOptions& current();
    static void setCurrent(LaunchOptions options);

    /// Parses the arguments after the program name. On a mistake returns nothing and sets `error` to a
    /// one-line message.
    [[nodiscard]] static std::optional<LaunchOptions> parse(const std::vector<std::string>& args,
                                                            std::string& error);
    /// The usage text printed for --help and after a mistake.
    [[nodiscard]] static std::string usage();
};

}  // namespace rt
