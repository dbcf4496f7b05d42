#pragma once
#include "src/data/games/BtnContinue.hpp"

namespace lorvane::data::games {

/// A Done button of speech clips ("com.lorvane.data.games.BtnDone1"): behaves as `BtnContinue`.
class BtnDone1 : public BtnContinue {
    RT_OBJECT(BtnDone1, BtnContinue)
};

}  // namespace lorvane::data::games
