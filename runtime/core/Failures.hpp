#pragma once
#include <cstddef>
#include <string_view>

namespace rt {

/// Writes an error as a trace line and on standard error as well ("lorvane: " first), where it is not
/// lost among the traces. Main thread only.
void traceError(std::string_view text);

/// The failures of this run that the user was shown or that stopped it.
struct Failures {
    /// How many were reported.
    std::size_t count = 0;
    /// Memory ran out in a handler (the loop's error boundary caught std::bad_alloc): the state the
    /// handler left is not to be trusted, and the run ends.
    bool fatal = false;
};

/// A failure the run must not hide (a load error box the user was shown): said as `traceError` says it
/// and counted; a headless run that had one ends with exit status 1. `fatal` ends the run as well.
void reportFailure(std::string_view text, bool fatal = false);
[[nodiscard]] const Failures& failures();
/// Forgets the failures (`Loop::reset` does, between tests).
void clearFailures();

}  // namespace rt
