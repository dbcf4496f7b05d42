#pragma once
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// The bare form of a module game ("com.lorvane.data.games.XX_00_00_G000"): screen name "show" unless
/// the work flow gave one, five questions of one bout each, and the one-answer guard. A module game is
/// this with its children, its per-screen preparation in `init`, its presentation in `introStart`, its
/// demonstration in `showStart`, its question in `readerGame` (question `currentIndex` while
/// `isRander`), its judgement and its hand-over in `saveGameData` and `readGameData`.
class XX_00_00_G000 final : public GameRoot {
    RT_OBJECT(XX_00_00_G000, GameRoot)

public:
    static void describe(rt::ClassBuilder<XX_00_00_G000>&) {}

    void init() override;
    /// Ignored while `gameState` is off; otherwise switches it off, so one answer is taken until the
    /// game switches it on again.
    void gameLogic(const rt::Value& answer) override;
};

}  // namespace lorvane::data::games
