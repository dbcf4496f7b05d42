#pragma once
#include <string>

#include "runtime/core/Callback.hpp"
#include "runtime/display/Container.hpp"

namespace lorvane::display {

/// The spoken answer feedback of a game ("com.lorvane.display.AnswerMessage", placed in game art as
/// "answer_message"): four panels drawn in the art, `tryAgain`, `moreTodo`, `correctAnswer` and
/// `mustChoice`, at most one visible. A show hides the others, shows its panel, keeps the function and
/// speaks the sound of the panel's name (`Audio::playAudio`). "tryAgain" and "moreTodo" run the
/// function 1 s (tween clock) after the sound and hide all panels; "correctAnswer" and "mustChoice" run
/// it as the sound ends and stay until `hideAll` or the next show.
///
///     feedback->tryAgainShow(rt::Callback::from([game] { utils::Func::removeShade(); }));
///
/// One function is kept: show the next message only after the last one's function ran (a show within
/// the pending second is traced).
class AnswerMessage : public rt::Container {
    RT_OBJECT(AnswerMessage, rt::Container)

public:
    static constexpr double HIDE_DELAY = 1;

    static void describe(rt::ClassBuilder<AnswerMessage>& b);
    /// Hides the four panels.
    void onCreate() override;

    void tryAgainShow(const rt::Value& callback);
    void moreTodoShow(const rt::Value& callback);
    void correctAnswerShow(const rt::Value& callback);
    void mustChoiceShow(const rt::Value& callback);
    void hideAll();
    /// The function of the message shown last.
    [[nodiscard]] const rt::Value& callBack() const { return _callBack; }

private:
    void showPanel(const std::string& panel, const rt::Value& callback, bool delayed);
    void delayed();

    rt::Value _callBack;
    bool _pending = false;
    rt::Callback _onDelay;
};

}  // namespace lorvane::display
