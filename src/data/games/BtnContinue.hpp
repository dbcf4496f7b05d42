#pragma once
#include "src/display/ButtonControl.hpp"

namespace lorvane::data::games {

/// The Continue button inside speech clips ("com.lorvane.data.games.BtnContinue", child "btnContinue"): a
/// `ButtonControl` whose click runs its before, main and after callbacks only while `clickFunc` is set;
/// with `clickFunc` empty a click runs none of the three. `gc` empties them.
class BtnContinue : public display::ButtonControl {
    RT_OBJECT(BtnContinue, display::ButtonControl)

protected:
    void handleClick(const rt::Ptr<rt::Event>& event) override;
};

}  // namespace lorvane::data::games
