/*
 * Routes leaving through the overlay's own button, asked or not; without a panel a click does
 * nothing.
 */
#include "src/display/ButtonControlExit.hpp"

#include "src/display/ControlPanel.hpp"
#include "src/display/ExitShow.hpp"

namespace lorvane::display {

void ButtonControlExit::action() {
    auto p = panel();
    if (!p) return;
    if (p->directlyExit()) clickOn(p->btnExitShow()->btnExit());
    else p->btnExitShow()->show();
}

}  // namespace lorvane::display
