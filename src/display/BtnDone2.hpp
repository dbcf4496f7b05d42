#pragma once
#include "src/display/BtnContinue.hpp"

namespace lorvane::display {

/// A Done button of speech clips ("com.lorvane.display.BtnDone2"): behaves as `BtnContinue`.
class BtnDone2 : public BtnContinue {
    RT_OBJECT(BtnDone2, BtnContinue)
};

}  // namespace lorvane::display
