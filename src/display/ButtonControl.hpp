#pragma once
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// A `ButtonBase` with a centred bold label (its child text field "txt", in `Global::FONT_DEFAULT`) and
/// three click callbacks run in order: before, main, after. Subclasses carry a default action of their
/// own: their `handleClick` runs the base one when `clickFunc` is set, else their action, so a caller
/// takes a button over by setting `clickFunc` and gives it back by `gc` or by clearing it.
///
///     class ButtonControlReplay : public ButtonControl {
///         void handleClick(const rt::Ptr<rt::Event>& e) override {
///             if (!clickFunc().isNil()) return ButtonControl::handleClick(e);
///             utils::Func::runFunc(clickBeforeFunc());
///             replaySlide();
///             utils::Func::runFunc(clickAfterFunc());
///         }
///     };
class ButtonControl : public ButtonBase {
    RT_OBJECT(ButtonControl, ButtonBase)

public:
    static void describe(rt::ClassBuilder<ButtonControl>& b);
    void onCreate() override;

    /// Callback objects (a function or {func, params}); none at first.
    [[nodiscard]] const rt::Value& clickBeforeFunc() const { return _clickBeforeFunc; }
    void setClickBeforeFunc(const rt::Value& callback) { _clickBeforeFunc = callback; }
    [[nodiscard]] const rt::Value& clickFunc() const { return _clickFunc; }
    void setClickFunc(const rt::Value& callback) { _clickFunc = callback; }
    [[nodiscard]] const rt::Value& clickAfterFunc() const { return _clickAfterFunc; }
    void setClickAfterFunc(const rt::Value& callback) { _clickAfterFunc = callback; }

    /// Forgets the three click callbacks (the base button's over, out and click callbacks stay).
    virtual void gc();

protected:
    /// The base click steps, the trace "<name> on handleClick.", then `handleClick`.
    void onClickButton(const rt::Ptr<rt::Event>& event) override;
    /// Runs the before, main and after callbacks, in this order; empty ones are skipped.
    virtual void handleClick(const rt::Ptr<rt::Event>& event);

private:
    rt::Value _clickBeforeFunc;
    rt::Value _clickFunc;
    rt::Value _clickAfterFunc;
};

}  // namespace lorvane::display
