#include "runtime/core/Trace.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "runtime/core/Error.hpp"

namespace rt {
namespace {

TraceSink& sink() {
    static TraceSink current = [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    return current;
}

}  // namespace

void trace(std::string_view text) {
    if (sink()) sink()(text);
}

TraceSink setTraceSink(TraceSink next) {
    TraceSink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

bool guard(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const Error& e) {
        trace(std::string("Error: ") + e.what());
    } catch (const std::exception& e) {
        trace(std::string("Error: ") + e.what());
    }
    return false;
}

namespace detail {

bool assertFailed(const char* message, const char* file, int line) {
    trace(std::string("[runtime] contract broken: ") + message + " (" + file + ":" + std::to_string(line) + ")");
#ifndef NDEBUG
    std::abort();
#else
    return false;
#endif
}

}  // namespace detail
}  // namespace rt
