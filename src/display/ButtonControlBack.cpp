/*
 * Swaps the button with its disabled image in `show` and `hide`; a direct `setVisible` bypasses
 * this code.
 */
#include "src/display/ButtonControlBack.hpp"

namespace lorvane::display {

void ButtonControlBack::show() {
    ControlPanelButton::show();
    setSiblingVisible("btnBackDisable", false);
}

void ButtonControlBack::hide() {
    ControlPanelButton::hide();
    setSiblingVisible("btnBackDisable", true);
}

}  // namespace lorvane::display
