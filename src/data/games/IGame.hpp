#pragma once
#include "runtime/core/Value.hpp"

namespace lorvane::data::games {

/// The contract of every game: set up, start, step to the next question, take an answer, end and
/// clean up. `AbstractGameRoot` implements it; the work flow and the game test mode drive it.
class IGame {
public:
    virtual ~IGame() = default;

    /// Sets up question and bout counting; called once after `params`, before the game starts.
    virtual void init() = 0;
    /// Starts the game: pointer input on, the first question.
    virtual void start() = 0;
    /// Steps to the next question; past the last one the game ends.
    virtual void readerGame() = 0;
    /// A template's answer handling.
    virtual void gameLogic(const rt::Value& value) = 0;
    /// Ends the game with "Game_Finish".
    virtual void gameEnd() = 0;
    /// Releases what the game holds; the game stays where it is on the display.
    virtual void gc() = 0;
};

}  // namespace lorvane::data::games
