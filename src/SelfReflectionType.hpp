#pragma once

namespace lorvane {

/// The values of the tracking item "selfReflectionType"; the self-reflection slider's positions 0 to 4
/// map to VERY_SAD ... VERY_HAPPY.
struct SelfReflectionType {
    static constexpr const char* NONE = "none";
    static constexpr const char* VERY_SAD = "verySad";
    static constexpr const char* SAD = "sad";
    static constexpr const char* NEUTRAL = "neutral";
    static constexpr const char* HAPPY = "happy";
    static constexpr const char* VERY_HAPPY = "veryHappy";
};

}  // namespace lorvane
