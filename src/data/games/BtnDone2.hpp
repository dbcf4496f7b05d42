#pragma once
#include "src/data/games/BtnContinue.hpp"

namespace lorvane::data::games {

/// A Done button of speech clips ("com.lorvane.data.games.BtnDone2"): behaves as `BtnContinue`.
class BtnDone2 : public BtnContinue {
    RT_OBJECT(BtnDone2, BtnContinue)
};

}  // namespace lorvane::data::games
