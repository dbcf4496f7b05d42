#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// One timed step of a headless run's input.
struct InputStep {
    enum class Kind { Down, Move, Up, Click, Wheel, Key, Text, Activate, Deactivate, Screenshot, Quit };
    /// Milliseconds from the start of the run.
    double at = 0;
    Kind kind = Kind::Quit;
    /// Stage points, for the pointer steps.
    double x = 0, y = 0;
    /// Wheel lines (positive: away from the user).
    int delta = 0;
    unsigned keyCode = 0;
    /// The key's character (0 for keys without one).
    unsigned charCode = 0;
    /// The typed text, or the screenshot's file.
    std::string text;
    /// The line of the script, for messages.
    int line = 0;
};

/// The script of timed input steps of a headless run (--input FILE). One step per line:
///
///     # seconds  step        arguments
///     0.5        down        400 300      pointer pressed at a stage point
///     0.6        move        420 300
///     0.7        up          420 300
///     1          click       100 550      down and up at once
///     1.5        wheel       400 300 -3   lines
///     2          key         Enter        a key pressed and released: a character, a key code or a name
///     2.5        text        hello world  text typed into the focused object
///     3          deactivate
///     3.5        activate
///     4          screenshot  shot.png
///     5          quit
///
/// Blank lines and lines starting with "#" are skipped. Steps run in time order; steps at the same time
/// in their order in the file.
struct InputScript {
    std::vector<InputStep> steps;

    /// Parses a script; on a mistake returns nothing and sets `error` ("line N: ...").
    [[nodiscard]] static std::optional<InputScript> parse(std::string_view text, std::string& error);
    /// The largest script file read (16 MiB).
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
    /// Reads and parses a file: a regular file of at most MAX_FILE_BYTES (a folder, a FIFO or a device is
    /// refused unread).
    [[nodiscard]] static std::optional<InputScript> load(const std::string& path, std::string& error);
};

}  // namespace rt
