#pragma once

namespace lorvane::display {

/// The frame labels of a star slot: waiting, a star flying to it, filled (the filled animation stops
/// on the slot's last frame). The three medal labels are named for the art; no operation shows them.
struct CounterStatus {
    static constexpr const char* EMPTY = "empty";
    static constexpr const char* MOVING = "moving";
    static constexpr const char* FINISH = "finish";
    static constexpr const char* FINISH_BRONZE = "finishBronze";
    static constexpr const char* FINISH_SILVER = "finishSilver";
    static constexpr const char* FINISH_GOLD = "finishGold";
};

}  // namespace lorvane::display
