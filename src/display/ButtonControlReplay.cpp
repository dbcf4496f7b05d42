/*
 * Hands the replay to the control panel, then hides Next and this button; without a panel the
 * action does nothing.
 */
#include "src/display/ButtonControlReplay.hpp"

#include "src/TrackingDataItem.hpp"
#include "src/display/ButtonControlNext.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

void ButtonControlReplay::gc() {
    ControlPanelButton::gc();
    hide();
}

void ButtonControlReplay::countClick() {
    utils::Func::incrementTrackingScreenItem(TrackingDataItem::BTN_REPLAY_PRESSED);
}

void ButtonControlReplay::action() {
    auto p = panel();
    if (!p) return;
    p->slideGameReplay();
    p->btnNext()->hide();
    hide();
}

}  // namespace lorvane::display
