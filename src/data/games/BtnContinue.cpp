/*
 * Ignores a click while no click function is set, so the base's callbacks stay silent.
 */
#include "src/data/games/BtnContinue.hpp"

namespace lorvane::data::games {

void BtnContinue::handleClick(const rt::Ptr<rt::Event>& event) {
    if (clickFunc().isNil()) return;
    display::ButtonControl::handleClick(event);
}

}  // namespace lorvane::data::games
