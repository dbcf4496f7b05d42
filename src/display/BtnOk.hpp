#pragma once
#include "src/display/MenuButton.hpp"

namespace lorvane::display {

/// The OK button of the six-module menu's information panel; its main click callback hides the panel.
class BtnOk final : public MenuButton {
    RT_OBJECT(BtnOk, MenuButton)
};

}  // namespace lorvane::display
