#pragma once
// What every fuzz target shares: the input as text, and traces kept off the terminal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/core/Trace.hpp"

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Drops traces: a reader that traces every fault would spend the run writing to the terminal.
inline void quietTraces() {
    static const bool done = (rt::setTraceSink([](std::string_view) {}), true);
    (void)done;
}

}  // namespace fuzz
