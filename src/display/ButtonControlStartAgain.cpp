/*
 * Adds the click to the module's tracking data; `gc` also hides the button after the base's own
 * cleanup.
 */
#include "src/display/ButtonControlStartAgain.hpp"

#include "src/TrackingDataItem.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

void ButtonControlStartAgain::gc() {
    ControlPanelButton::gc();
    hide();
}

void ButtonControlStartAgain::countClick() {
    utils::Func::incrementTrackingItem(TrackingDataItem::BTN_START_AGAIN_PRESSED);
}

}  // namespace lorvane::display
