#pragma once
#include "src/display/ButtonCustomBase.hpp"

namespace lorvane::display {

/// The text button of the message box: a `ButtonCustomBase` made at the minimum width of 82 points.
class ButtonCustom : public ButtonCustomBase {
    RT_OBJECT(ButtonCustom, ButtonCustomBase)

public:
    void onCreate() override;
};

}  // namespace lorvane::display
