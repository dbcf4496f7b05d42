/*
 * Turns pointer or touch events into slides of the panel between two x positions. onCreate builds
 * the callbacks and keeps them in fields, and addedToStage then registers either the touch set on
 * the stage or the hover pair on the panel. In touch mode a begin on a button starts the tracking
 * of one finger, moves shift the panel step by step, and the end picks a side and stops the
 * tracking. _startX and _currentX hold the last two finger positions and carry over from one
 * gesture to the next.
 */
#include "src/display/TeacherPanel2.hpp"

#include <algorithm>

#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TouchEvent.hpp"
#include "runtime/input/Multitouch.hpp"
#include "src/Global.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/display/ArtChild.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

void TeacherPanel2::describe(rt::ClassBuilder<TeacherPanel2>& b) {
    b.property("btnTeacherBack", [](TeacherPanel2& o) { return rt::Value(o.btnTeacherBack()); })
        .property("btnTeacherNext", [](TeacherPanel2& o) { return rt::Value(o.btnTeacherNext()); })
        .property("btnTeacherRestart", [](TeacherPanel2& o) { return rt::Value(o.btnTeacherRestart()); })
        .property("btnTeacherTest", [](TeacherPanel2& o) { return rt::Value(o.btnTeacherTest()); })
        .method("teacherPanelOpen", [](TeacherPanel2& o, const rt::Args& a) {
            // Called without arguments the event is null, which skips the pointer-over check, so
            // the panel opens in any case.
            o.teacherPanelOpen(a.empty() ? nullptr : a[0].as<rt::Event>());
            return rt::Value();
        })
        .method("teacherPanelClose", [](TeacherPanel2& o, const rt::Args& a) {
            o.teacherPanelClose(a.empty() ? nullptr : a[0].as<rt::Event>());
            return rt::Value();
        })
        .method("teacherPanelTouchClose", [](TeacherPanel2& o, const rt::Args& a) {
            o.teacherPanelTouchClose(a.empty() ? nullptr : a[0].as<rt::Event>());
            return rt::Value();
        });
}

void TeacherPanel2::onCreate() {
    Clip::onCreate();
    _back = artChild<ButtonControlTeacherBack>(*this, "btnTeacherBack");
    _next = artChild<ButtonControlTeacherNext>(*this, "btnTeacherNext");
    _restart = artChild<ButtonControlTeacherRestart>(*this, "btnTeacherRestart");
    _test = artChild<ButtonControlTeacherTest>(*this, "btnTeacherTest");
    const auto handler = [this](void (TeacherPanel2::*member)(const rt::Ptr<rt::Event>&)) {
        return utils::memberCallback(*this, member);
    };
    // All callbacks must be set before the panel reaches the stage, since addedToStage and
    // watchTouch register them straight from these fields.
    _onAdded = utils::memberCallback(*this, &TeacherPanel2::addedToStage);
    _onOver = handler(&TeacherPanel2::teacherPanelOpen);
    _onOut = handler(&TeacherPanel2::teacherPanelClose);
    _onStagePress = handler(&TeacherPanel2::teacherPanelTouchClose);
    _onTouchBegin = handler(&TeacherPanel2::touchBegin);
    _onTouchMove = handler(&TeacherPanel2::touchMove);
    _onTouchEnd = handler(&TeacherPanel2::touchEnd);
    addEventListener(rt::Event::ADDED_TO_STAGE, _onAdded);
}

void TeacherPanel2::addedToStage() {
    // Placed directly instead of through slideTo, so the panel starts closed without an animation
    // each time it is added.
    setX(CLOSED_X);
    setY(PANEL_Y);
    auto stage = this->stage();
    if (Global::touchType() && stage) {
        rt::Multitouch::setInputMode(rt::Multitouch::InputMode::TouchPoint);
        // These listen on the stage rather than on the panel, so that a press anywhere can close
        // it; onOwnChild then spares presses on the buttons.
        stage->addEventListener(rt::TouchEvent::TOUCH_TAP, _onStagePress);
        stage->addEventListener(rt::MouseEvent::MOUSE_DOWN, _onStagePress);
        stage->addEventListener(rt::TouchEvent::TOUCH_BEGIN, _onTouchBegin);
    } else {
        addEventListener(rt::MouseEvent::ROLL_OVER, _onOver);
        addEventListener(rt::MouseEvent::ROLL_OUT, _onOut);
    }
}

// Compares names, not objects, and looks only one level up. A null event, a target that is no
// display object or a target without a parent gives false, which the callers treat as a press
// elsewhere.
bool TeacherPanel2::onOwnChild(const rt::Ptr<rt::Event>& event) const {
    auto target = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->target()) : nullptr;
    auto holder = target ? target->parent() : nullptr;
    return holder && holder->name() == name();
}

void TeacherPanel2::teacherPanelOpen(const rt::Ptr<rt::Event>& event) {
    // Pointer over opens only while no drag item of a game is held; the touch drag opens always.
    if (event && event->type() == rt::MouseEvent::ROLL_OVER && !data::games::GameDrag::teacherEvent) return;
    slideTo(OPEN_X);
}

void TeacherPanel2::teacherPanelClose(const rt::Ptr<rt::Event>&) { slideTo(CLOSED_X); }

void TeacherPanel2::teacherPanelTouchClose(const rt::Ptr<rt::Event>& event) {
    if (!onOwnChild(event)) teacherPanelClose(event);
}

void TeacherPanel2::touchBegin(const rt::Ptr<rt::Event>& event) {
    if (!onOwnChild(event)) return teacherPanelTouchClose(event);
    // A slide still under way would keep writing x and pull against the finger.
    utils::Tween::killTweensOf(std::static_pointer_cast<rt::Object>(shared_from_this()));
    auto touch = std::dynamic_pointer_cast<rt::TouchEvent>(event);
    // The newest finger on a button takes over the drag; moves and ends of other fingers fail the
    // comparison with this id.
    _touchPointId = touch ? touch->touchPointID : -1;
    _moved = false;
    watchTouch(true);
}

void TeacherPanel2::touchMove(const rt::Ptr<rt::Event>& event) {
    auto touch = std::dynamic_pointer_cast<rt::TouchEvent>(event);
    if (!touch || touch->touchPointID != _touchPointId) return;
    const double x = touch->stageX;
    // The first move only records the position, giving a step of 0, so the panel does not jump to
    // the finger. From x -82, moves at 100, 130 and 125 give steps 0, 30 and -5 and put the panel
    // at -82, -52 and -57.
    if (!_moved) {
        _startX = x;
        _currentX = x;
        _moved = true;
    } else {
        _startX = _currentX;
        _currentX = x;
    }
    setX(std::clamp(this->x() + (_currentX - _startX), CLOSED_X, OPEN_X));
    setY(PANEL_Y);
}

// Decides by the last step between two moves, not by the whole distance: after moves at 100, 140
// and 138 the step is -2, so the panel closes although it was pulled out by 40. A step of 0 closes
// too. An event that is no touch event skips the id check and ends the gesture.
void TeacherPanel2::touchEnd(const rt::Ptr<rt::Event>& event) {
    auto touch = std::dynamic_pointer_cast<rt::TouchEvent>(event);
    if (touch && touch->touchPointID != _touchPointId) return;
    // A touch without a move repeats the decision of the gesture before it.
    if (_currentX - _startX > 0) teacherPanelOpen(event);
    else teacherPanelClose(event);
    watchTouch(false);
}

void TeacherPanel2::watchTouch(bool on) {
    auto stage = this->stage();
    if (!stage) return;
    if (on) {
        stage->addEventListener(rt::TouchEvent::TOUCH_MOVE, _onTouchMove);
        stage->addEventListener(rt::TouchEvent::TOUCH_END, _onTouchEnd);
    } else {
        stage->removeEventListener(rt::TouchEvent::TOUCH_MOVE, _onTouchMove);
        stage->removeEventListener(rt::TouchEvent::TOUCH_END, _onTouchEnd);
    }
}

// Includes y in the tween, so a panel moved off its row also returns to PANEL_Y.
void TeacherPanel2::slideTo(double x) {
    utils::Tween::to(std::static_pointer_cast<rt::Object>(shared_from_this()), SLIDE_TIME,
                     rt::Value::dict({{"x", x}, {"y", PANEL_Y}}));
}

}  // namespace lorvane::display
