#pragma once

namespace lorvane {

/// The values of the tracking item "testRewardType".
struct TestRewardType {
    static constexpr const char* NONE = "none";
    static constexpr const char* BRONZE = "bronze";
    static constexpr const char* SILVER = "silver";
    static constexpr const char* GOLD = "gold";
};

}  // namespace lorvane
