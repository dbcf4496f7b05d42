#pragma once
#include "src/display/ButtonControlReplay.hpp"

namespace lorvane::display {

/// Try again (student panel "btnTryAgain"): as Replay, counting "btnTryAgainPressed" on the module.
class ButtonControlTryAgain : public ButtonControlReplay {
    RT_OBJECT(ButtonControlTryAgain, ButtonControlReplay)

protected:
    void countClick() override;
};

}  // namespace lorvane::display
