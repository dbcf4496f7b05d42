/*
 * Each `show` replaces the box in the static `helpMessageBox`, dropping that hold on the previous
 * one.
 */
#include "src/display/HelpMessageBox.hpp"

namespace lorvane::display {

void HelpMessageBox::onCreate() { setName(NAME); }

rt::Ptr<HelpMessageBox> HelpMessageBox::show() {
    helpMessageBox = rt::make<HelpMessageBox>();
    helpMessageBox->addShade();
    return helpMessageBox;
}

}  // namespace lorvane::display
