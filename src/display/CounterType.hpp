#pragma once

namespace lorvane::display {

/// The kinds of star counter.
struct CounterType {
    static constexpr const char* NONE = "none";
};

}  // namespace lorvane::display
