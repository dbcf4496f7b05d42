#pragma once
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// The close button of the menu's description box: a base button whose own click action hides the
/// clip that holds it. The box replaces that action with its close callback each time it shows.
class ButtonDesClose : public ButtonBase {
    RT_OBJECT(ButtonDesClose, ButtonBase)

public:
    void onCreate() override;
};

}  // namespace lorvane::display
