/*
 * Swaps only the click counter; the replay itself is inherited from `ButtonControlReplay`.
 */
#include "src/display/ButtonControlTryAgain.hpp"

#include "src/TrackingDataItem.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

void ButtonControlTryAgain::countClick() {
    utils::Func::incrementTrackingItem(TrackingDataItem::BTN_TRY_AGAIN_PRESSED);
}

}  // namespace lorvane::display
