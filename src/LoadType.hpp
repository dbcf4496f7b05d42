#pragma once

namespace lorvane {

/// The two load patterns (`Global::loadPattern`).
struct LoadType {
    /// A lesson module.
    static constexpr const char* ACT = "act";
    /// One game package run by itself, for testing.
    static constexpr const char* GAME = "game";
};

}  // namespace lorvane
