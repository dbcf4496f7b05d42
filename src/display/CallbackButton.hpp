#pragma once
#include "runtime/core/Value.hpp"
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// A base button whose click does one thing only: it runs the function set through `onClickFunc1`
/// with the click event as its one argument (a {func, params} record runs with its params). While none
/// is set a click does nothing; the base button's own click callback and its return to "_up" after a
/// touch click do not run. The dialogs' OK and Cancel buttons and the record panel's buttons are of
/// this kind.
///
///     ok->setOnClickFunc1(rt::Callback([](const rt::Args& a) { confirm(a[0]); return rt::Value(); }));
class CallbackButton : public ButtonBase {
    RT_OBJECT(CallbackButton, ButtonBase)

public:
    static void describe(rt::ClassBuilder<CallbackButton>& b);

    /// Write-only in the app's scripts; the getter serves the owner's checks.
    [[nodiscard]] const rt::Value& onClickFunc1() const { return _onClickFunc1; }
    void setOnClickFunc1(const rt::Value& callback) { _onClickFunc1 = callback; }

protected:
    void onClickButton(const rt::Ptr<rt::Event>& event) override;

private:
    rt::Value _onClickFunc1;
};

}  // namespace lorvane::display
