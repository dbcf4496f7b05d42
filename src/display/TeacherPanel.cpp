/*
 * Slides a panel of teacher buttons between two fixed positions with one arrow button. `onCreate`
 * collects the buttons and prepares both click callbacks, and `open` and `close` both go through
 * `moveTo`, which starts the slide and gives the arrow the opposite action.
 */
#include "src/display/TeacherPanel.hpp"

#include "src/display/ArtChild.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

void TeacherPanel::describe(rt::ClassBuilder<TeacherPanel>& b) {
    b.property("btnTeacherArrow", [](TeacherPanel& o) { return rt::Value(o.btnTeacherArrow()); })
        .method("open", [](TeacherPanel& o, const rt::Args&) { o.open(); return rt::Value(); })
        .method("close", [](TeacherPanel& o, const rt::Args&) { o.close(); return rt::Value(); });
}

void TeacherPanel::onCreate() {
    Clip::onCreate();
    _back = artChild<ButtonControlTeacherBack>(*this, "btnTeacherBack");
    _next = artChild<ButtonControlTeacherNext>(*this, "btnTeacherNext");
    _restart = artChild<ButtonControlTeacherRestart>(*this, "btnTeacherRestart");
    _test = artChild<ButtonControlTeacherTest>(*this, "btnTeacherTest");
    _arrow = artChild<ButtonControlTeacherArrow>(*this, "btnTeacherArrow");
    // Both callbacks are made once and kept, since `moveTo` hands them to the arrow in turn.
    _onOpen = utils::memberCallback(*this, &TeacherPanel::open);
    _onClose = utils::memberCallback(*this, &TeacherPanel::close);
    _arrow->setClickFunc(_onClose);
    ControlPanelButton::clickOn(_arrow);
}

void TeacherPanel::open() { moveTo(OPEN, true); }

void TeacherPanel::close() { moveTo(CLOSED, false); }

void TeacherPanel::moveTo(const rt::Point& to, bool opened) {
    utils::Tween::to(std::static_pointer_cast<rt::Object>(shared_from_this()), 1,
                     rt::Value::dict({{"x", to.x}, {"y", to.y}, {"useFrames", true}}));
    // The arrow changes at once, without waiting for the slide: once opened it shows `ArrowUp` and
    // its next click closes.
    _arrow->ArrowDown()->setVisible(!opened);
    _arrow->ArrowUp()->setVisible(opened);
    _arrow->setClickFunc(opened ? _onClose : _onOpen);
}

}  // namespace lorvane::display
