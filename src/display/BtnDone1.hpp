#pragma once
#include "src/display/BtnContinue.hpp"

namespace lorvane::display {

/// A Done button of speech clips ("com.lorvane.display.BtnDone1"): behaves as `BtnContinue`.
class BtnDone1 : public BtnContinue {
    RT_OBJECT(BtnDone1, BtnContinue)
};

}  // namespace lorvane::display
