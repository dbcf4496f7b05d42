/*
 * Closes through the overlay's own `hide`, so the panels unfreeze too; without a panel nothing
 * happens.
 */
#include "src/display/ExitShowPlay.hpp"

#include "src/display/ControlPanel.hpp"
#include "src/display/ExitShow.hpp"

namespace lorvane::display {

void ExitShowPlay::defaultAction(const rt::Ptr<rt::Event>&) {
    if (auto p = panel()) p->btnExitShow()->hide();
}

}  // namespace lorvane::display
