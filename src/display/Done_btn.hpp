#pragma once
#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Event.hpp"

namespace lorvane::display {

/// The Done (check) button of a game ("com.lorvane.display.Done_btn", placed as "done_btn"): a timeline
/// clip with the frame labels "enable", "disable", "up" and "over" and one click callback. Enabled, a
/// pointer over shows "over" and a press, release or out shows "up"; disabled it shows "disable", takes
/// no pointer input and no click. A label missing from the art leaves the frame as it is. The whole
/// button is the pointer target (its children take none); it starts enabled.
///
///     done->setClickFunc(rt::Callback::from([game] { game->checkAnswer(); }));
///     done->checkButtonDisable();
class Done_btn : public rt::Clip {
    RT_OBJECT(Done_btn, rt::Clip)

public:
    static constexpr const char* ENABLE = "enable";
    static constexpr const char* DISABLE = "disable";
    static constexpr const char* UP = "up";
    static constexpr const char* OVER = "over";

    static void describe(rt::ClassBuilder<Done_btn>& b);
    void onCreate() override;

    /// Run without arguments on every click (a function or {func, params}); empty at first.
    [[nodiscard]] const rt::Value& clickFunc() const { return _clickFunc; }
    void setClickFunc(const rt::Value& callback) { _clickFunc = callback; }
    void checkButtonEnable();
    void checkButtonDisable();
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

private:
    /// Goes to the frame of `label` and stops, unless the button is disabled.
    void showState(const char* label);

    rt::Value _clickFunc;
};

}  // namespace lorvane::display
