/*
 * Gates only the three hooks: the base `onClickFunc` has already run by then.
 */
#include "src/display/BtnContinue.hpp"

namespace lorvane::display {

void BtnContinue::handleClick(const rt::Ptr<rt::Event>& event) {
    if (clickFunc().isNil()) return;
    ButtonControl::handleClick(event);
}

}  // namespace lorvane::display
