#pragma once
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// The check box a multi-select game makes for each answer ("com.lorvane.display.ButtonMultiChoice"):
/// a `ButtonBase` whose click only hands the click event to the one function set through
/// `onClickFunc1`; a value that is no function makes clicks do nothing. Pointer over still shows
/// "_over".
class ButtonMultiChoice : public ButtonBase {
    RT_OBJECT(ButtonMultiChoice, ButtonBase)

public:
    static void describe(rt::ClassBuilder<ButtonMultiChoice>& b);
    void setOnClickFunc1(const rt::Value& fn) { _onClick = fn; }

protected:
    void onClickButton(const rt::Ptr<rt::Event>& event) override;

private:
    rt::Value _onClick;
};

}  // namespace lorvane::display
