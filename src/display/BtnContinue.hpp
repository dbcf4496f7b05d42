#pragma once
#include "src/display/ButtonControl.hpp"

namespace lorvane::display {

/// The Continue button inside speech clips ("com.lorvane.display.BtnContinue", child "btnContinue"): a
/// `ButtonControl` whose click runs its before, main and after callbacks only while `clickFunc` is set;
/// with `clickFunc` empty a click runs none of the three. `gc` empties them.
class BtnContinue : public ButtonControl {
    RT_OBJECT(BtnContinue, ButtonControl)

protected:
    void handleClick(const rt::Ptr<rt::Event>& event) override;
};

}  // namespace lorvane::display
