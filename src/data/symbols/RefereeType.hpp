#pragma once

namespace lorvane::data::symbols {

/// The names of the three referee overlays, for editor-made screens that choose one by name.
struct RefereeType {
    RefereeType() = delete;

    static constexpr const char* RE_NPRMAL = "RefereeNormal";
    static constexpr const char* RE_STRATEGY = "RefereeStrategy";
    static constexpr const char* RE_STOPWATCH = "RefereeStopwatch";
};

}  // namespace lorvane::data::symbols
