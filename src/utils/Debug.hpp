#pragma once
#include <initializer_list>
#include <string>

#include "runtime/core/Value.hpp"

namespace lorvane::utils {

/// The app's one trace output. Traces are the app's observable output (tests and checks read them),
/// so their texts are kept exactly.
///
///     Debug::traceX(clip, "-- Load completed.");   // "[object Clip] -- Load completed."
class Debug {
public:
    Debug() = delete;

    /// Writes the values' text forms, separated by single spaces, as one trace line.
    template <class... A>
    static void traceX(const A&... values) {
        write({rt::Value(values)...});
    }

    /// Traces an error as `traceX` does and says it on standard error as well, where it is not lost
    /// among the traces (load errors).
    static void traceError(const std::string& text);

    /// Frames a milestone: "\n----------------\n" + message + "\n----------------\n".
    [[nodiscard]] static std::string milestone(const std::string& message);

private:
    static void write(std::initializer_list<rt::Value> values);
};

}  // namespace lorvane::utils
