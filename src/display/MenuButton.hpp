#pragma once
#include "src/display/ButtonControl.hpp"

namespace lorvane::display {

/// The menu's small control buttons (the settings button `ButtonLoaderScreenSetting` and the OK
/// button `BtnOk` of the information panel): their before, main and after click callbacks run only
/// while a main callback (`clickFunc`) is set; without one a click does nothing.
class MenuButton : public ButtonControl {
    RT_OBJECT(MenuButton, ButtonControl)

protected:
    void handleClick(const rt::Ptr<rt::Event>& event) override {
        if (!clickFunc().isNil()) ButtonControl::handleClick(event);
    }
};

}  // namespace lorvane::display
