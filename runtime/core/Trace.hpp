#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rt {

/// Writes one trace line (standard output by default). Main thread only.
void trace(std::string_view text);

/// Where traces go; the default writes each to standard output followed by a line break.
using TraceSink = std::function<void(std::string_view)>;
/// Replaces the sink and returns the previous one (tests capture traces this way).
TraceSink setTraceSink(TraceSink sink);

/// Runs `fn` inside the loop's error boundary: an `rt::Error` or any std::exception is traced with its
/// message and swallowed. Returns false when `fn` threw.
bool guard(const std::function<void()>& fn);

namespace detail {
/// Reports a broken runtime contract: aborts in debug builds, traces and returns false in release.
bool assertFailed(const char* message, const char* file, int line);
}  // namespace detail

}  // namespace rt

/// Checks a runtime contract. Evaluates to true when it holds, so callers write
/// `if (!RT_ASSERT(child != this, "a container can not contain itself")) return;`
#define RT_ASSERT(cond, message) \
    (static_cast<bool>(cond) || ::rt::detail::assertFailed((message), __FILE__, __LINE__))
