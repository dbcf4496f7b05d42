#pragma once
#include <string>

#include "runtime/event/Event.hpp"

namespace lorvane::events {

/// A game's end or pause, sent on the game object to its work item.
class GameEvent : public rt::Event {
    RT_OBJECT(GameEvent, rt::Event)

public:
    static constexpr const char* GAME_FINISH = "Game_Finish";
    static constexpr const char* GAME_PAUSE = "Game_Pause";
    /// Declared; never sent.
    static constexpr const char* GAME_EVERY_FINISH = "Game_Every_Finish";
    static constexpr const char* GAME_BASE_INIT_FINISH = "Game_Base_Init_Finish";
    static constexpr const char* GAME_EVERYBOUT_FINISH = "Game_EveryBout_Finish";

    explicit GameEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : rt::Event(std::move(type), bubbles, cancelable) {}

    [[nodiscard]] rt::Ptr<rt::Event> clone() const override {
        return rt::make<GameEvent>(type(), bubbles(), cancelable());
    }
};

}  // namespace lorvane::events
