/*
 * Sends trace lines to a replaceable sink and builds error reporting on it in steps: traceError
 * adds standard error, and reportFailure adds the count. guard turns exceptions into these calls.
 * The sink and the failure record are unlocked statics shared by the functions here.
 */
#include "runtime/core/Trace.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "runtime/core/Error.hpp"
#include "runtime/core/Failures.hpp"

namespace rt {
namespace {

TraceSink& sink() {
    static TraceSink current = [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        // Flushed per line, so the message is out before assertFailed aborts.
        std::fflush(stdout);
    };
    return current;
}

Failures& failureRecord() {
    static Failures record;
    return record;
}

}  // namespace

void trace(std::string_view text) {
    // An empty sink silences tracing.
    if (sink()) sink()(text);
}

void traceError(std::string_view text) {
    trace(text);
    std::fprintf(stderr, "lorvane: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

void reportFailure(std::string_view text, bool fatal) {
    traceError(text);
    ++failureRecord().count;
    // Stays set until clearFailures; a later failure that is not fatal does not lower it.
    if (fatal) failureRecord().fatal = true;
}

const Failures& failures() {
    return failureRecord();
}

void clearFailures() {
    failureRecord() = {};
}

TraceSink setTraceSink(TraceSink next) {
    TraceSink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

// bad_alloc must be caught before its base std::exception, or running out of memory would be
// traced as an ordinary error and not end the run. A thrown value outside std::exception passes
// through.
bool guard(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const Error& e) {
        trace(std::string("Error: ") + e.what());
    } catch (const std::bad_alloc& e) {
        // What failed to allocate is given back by now; the state the handler left is not to be trusted.
        reportFailure(std::string("Error: out of memory (") + e.what() + ")", true);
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
