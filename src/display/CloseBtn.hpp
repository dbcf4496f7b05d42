#pragma once
#include "runtime/core/Callback.hpp"
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// The close button of word boxes and game boxes. A click runs its click function, given the click
/// event, when one is set; otherwise it hides its holder and takes the shared shade away.
///
///     close->setOnClickFunc1(rt::Callback::from([box] { utils::PopUpBox::hidePop(box); }));
class CloseBtn : public ButtonBase {
    RT_OBJECT(CloseBtn, ButtonBase)

public:
    static constexpr const char* CLASS = "com.lorvane.display.CloseBtn";

    static void describe(rt::ClassBuilder<CloseBtn>& b);

    /// The click function, called with the click event (write-only by name: "onClickFunc1").
    void setOnClickFunc1(const rt::Callback& onClick) { _onClick = onClick; }

protected:
    /// Replaces the base button's click (no click callback, no touch-screen pointer-out).
    void onClickButton(const rt::Ptr<rt::Event>& event) override;

private:
    rt::Callback _onClick;
};

}  // namespace lorvane::display
