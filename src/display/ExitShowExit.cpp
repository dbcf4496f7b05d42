/*
 * Runs the before hook while the overlay still shows, then hides it, unfreezing the panels, before
 * leaving.
 */
#include "src/display/ExitShowExit.hpp"

#include "src/display/ControlPanel.hpp"
#include "src/display/ExitShow.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

void ExitShowExit::defaultAction(const rt::Ptr<rt::Event>&) {
    run(clickBeforeFunc());
    if (auto p = panel()) p->btnExitShow()->hide();
    utils::Func::handleExit();
}

}  // namespace lorvane::display
