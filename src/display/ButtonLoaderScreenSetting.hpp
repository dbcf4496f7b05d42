#pragma once
#include "src/display/MenuButton.hpp"

namespace lorvane::display {

/// The six-module menu's settings button; its main click callback toggles the settings box.
class ButtonLoaderScreenSetting final : public MenuButton {
    RT_OBJECT(ButtonLoaderScreenSetting, MenuButton)
};

}  // namespace lorvane::display
