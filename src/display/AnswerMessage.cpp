/*
 * Shows one feedback panel at a time, speaks its sound and then runs the caller's function. The
 * four show methods all go through `showPanel` and differ in the panel name and in whether the
 * function waits. The sound's completion either runs the function at once or schedules `delayed`,
 * which runs it and hides the panels. `_callBack` is shared by both ways, so a new show replaces
 * the function of the one before.
 */
#include "src/display/AnswerMessage.hpp"

#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::display {
namespace {

// Each name must match a child of the art; `showPanel` uses the same name for the sound.
constexpr const char* PANELS[] = {"tryAgain", "moreTodo", "correctAnswer", "mustChoice"};

}  // namespace

void AnswerMessage::describe(rt::ClassBuilder<AnswerMessage>& b) {
    using A = AnswerMessage;
    // Turns a show method into a script method; a call without an argument passes an empty value
    // as the function.
    const auto show = [](void (A::*op)(const rt::Value&)) {
        return [op](A& a, const rt::Args& args) { return (a.*op)(args.empty() ? rt::Value() : args[0]), rt::Value(); };
    };
    b.property("callBack", [](A& a) { return a.callBack(); })
        .method("tryAgainShow", show(&A::tryAgainShow))
        .method("moreTodoShow", show(&A::moreTodoShow))
        .method("correctAnswerShow", show(&A::correctAnswerShow))
        .method("mustChoiceShow", show(&A::mustChoiceShow))
        .method("hideAll", [](A& a, const rt::Args&) { return a.hideAll(), rt::Value(); });
}

void AnswerMessage::onCreate() {
    Container::onCreate();
    // Made once and reused for each delayed end; being weak, it does not hold the message alive.
    _onDelay = utils::weakCallback(*this, [](AnswerMessage& a, const rt::Args&) { a.delayed(); });
    hideAll();
}

void AnswerMessage::hideAll() {
    for (const char* name : PANELS)
        if (auto panel = getChildByName(name)) panel->setVisible(false);
}

void AnswerMessage::tryAgainShow(const rt::Value& callback) { showPanel("tryAgain", callback, true); }
void AnswerMessage::moreTodoShow(const rt::Value& callback) { showPanel("moreTodo", callback, true); }
void AnswerMessage::correctAnswerShow(const rt::Value& callback) { showPanel("correctAnswer", callback, false); }
void AnswerMessage::mustChoiceShow(const rt::Value& callback) { showPanel("mustChoice", callback, false); }

void AnswerMessage::showPanel(const std::string& panel, const rt::Value& callback, bool delayedEnd) {
    // `_pending` is true only from the end of a sound until `delayed` runs, so a show during the
    // sound itself is not traced.
    if (_pending)
        utils::Debug::traceX("[AnswerMessage] -- \"" + panel +
                             "\" shown before the function of the last message ran; that function is replaced.");
    hideAll();
    if (auto shown = getChildByName(panel)) shown->setVisible(true);
    _callBack = callback;
    // The sound may outlast this object; the callback then finds nothing and returns.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    auto onSpoken = rt::Callback::from([weak, delayedEnd] {
        auto self = std::static_pointer_cast<AnswerMessage>(weak.lock());
        if (!self) return;
        if (delayedEnd) {
            self->_pending = true;
            utils::Tween::delayedCall(HIDE_DELAY, self->_onDelay);
        } else {
            utils::Func::runFunc(self->_callBack);
        }
    });
    if (auto audio = Global::audio()) audio->playAudio(panel, rt::Value(onSpoken));
    else onSpoken();
}

// The function runs before the panels are hidden, so its panel is still up while it works.
void AnswerMessage::delayed() {
    _pending = false;
    utils::Func::runFunc(_callBack);
    hideAll();
}

}  // namespace lorvane::display
