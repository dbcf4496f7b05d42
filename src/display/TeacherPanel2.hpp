#pragma once
#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"
#include "src/display/ButtonControlTeacherBack.hpp"
#include "src/display/ButtonControlTeacherNext.hpp"
#include "src/display/ButtonControlTeacherRestart.hpp"
#include "src/display/ButtonControlTeacherTest.hpp"

namespace lorvane::display {

/// The teacher panel (the control panel's "mcTeacherPanel", shown only in teacher mode): Back, Next,
/// Restart and Test for the teacher, sliding in from the left edge (closed at x -82, open at x 0,
/// always at y 133; 0.1 s tweens). With a finger-worked touch screen it follows a horizontal drag that
/// starts on one of its buttons and opens or closes by the drag's last direction, and a tap elsewhere
/// closes it; otherwise the pointer over it opens it and the pointer leaving it closes it.
class TeacherPanel2 : public rt::Clip {
    RT_OBJECT(TeacherPanel2, rt::Clip)

public:
    static constexpr double CLOSED_X = -82;
    static constexpr double OPEN_X = 0;
    static constexpr double PANEL_Y = 133;
    static constexpr double SLIDE_TIME = 0.1;

    static void describe(rt::ClassBuilder<TeacherPanel2>& b);
    void onCreate() override;

    /// The open and close handlers, each taking the triggering event. A pointer-over opens only while
    /// no drag item of a game is held (`GameDrag::teacherEvent`); a tap or press whose target is not
    /// one of the panel's own children closes the panel (`teacherPanelTouchClose`).
    void teacherPanelOpen(const rt::Ptr<rt::Event>& event = nullptr);
    void teacherPanelClose(const rt::Ptr<rt::Event>& event = nullptr);
    void teacherPanelTouchClose(const rt::Ptr<rt::Event>& event);

    [[nodiscard]] const rt::Ptr<ButtonControlTeacherBack>& btnTeacherBack() const { return _back; }
    [[nodiscard]] const rt::Ptr<ButtonControlTeacherNext>& btnTeacherNext() const { return _next; }
    [[nodiscard]] const rt::Ptr<ButtonControlTeacherRestart>& btnTeacherRestart() const { return _restart; }
    [[nodiscard]] const rt::Ptr<ButtonControlTeacherTest>& btnTeacherTest() const { return _test; }

private:
    void addedToStage();
    void touchBegin(const rt::Ptr<rt::Event>& event);
    void touchMove(const rt::Ptr<rt::Event>& event);
    void touchEnd(const rt::Ptr<rt::Event>& event);
    void slideTo(double x);
    /// True when the event's target is a direct child of this panel (its parent has the panel's name).
    [[nodiscard]] bool onOwnChild(const rt::Ptr<rt::Event>& event) const;
    void watchTouch(bool on);

    rt::Ptr<ButtonControlTeacherBack> _back;
    rt::Ptr<ButtonControlTeacherNext> _next;
    rt::Ptr<ButtonControlTeacherRestart> _restart;
    rt::Ptr<ButtonControlTeacherTest> _test;
    double _startX = 0;
    double _currentX = 0;
    bool _moved = false;
    int _touchPointId = -1;
    rt::Callback _onAdded, _onOver, _onOut, _onStagePress, _onTouchBegin, _onTouchMove, _onTouchEnd;
};

}  // namespace lorvane::display
