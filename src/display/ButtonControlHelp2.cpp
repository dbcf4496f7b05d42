/*
 * Skips the base click steps altogether, so only Help's click handling runs; without a panel the
 * click is dropped.
 */
#include "src/display/ButtonControlHelp2.hpp"

#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ControlPanel.hpp"

namespace lorvane::display {

void ButtonControlHelp2::onClickButton(const rt::Ptr<rt::Event>&) {
    if (auto p = panel()) clickOn(p->btnHelp());
}

}  // namespace lorvane::display
