#pragma once
#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"
#include "src/display/ButtonControlTeacherArrow.hpp"
#include "src/display/ButtonControlTeacherBack.hpp"
#include "src/display/ButtonControlTeacherNext.hpp"
#include "src/display/ButtonControlTeacherRestart.hpp"
#include "src/display/ButtonControlTeacherTest.hpp"

namespace lorvane::display {

/// The older teacher panel that editor-made screens may use (the control panel uses `TeacherPanel2`):
/// the four teacher buttons and an arrow that opens it to (-2, 522) and closes it to (-268, 566), each
/// over one frame. It starts closed.
class TeacherPanel : public rt::Clip {
    RT_OBJECT(TeacherPanel, rt::Clip)

public:
    static inline const rt::Point OPEN{-2, 522};
    static inline const rt::Point CLOSED{-268, 566};

    static void describe(rt::ClassBuilder<TeacherPanel>& b);
    void onCreate() override;
    void open();
    void close();

    [[nodiscard]] const rt::Ptr<ButtonControlTeacherArrow>& btnTeacherArrow() const { return _arrow; }

private:
    void moveTo(const rt::Point& to, bool opened);

    rt::Ptr<ButtonControlTeacherBack> _back;
    rt::Ptr<ButtonControlTeacherNext> _next;
    rt::Ptr<ButtonControlTeacherRestart> _restart;
    rt::Ptr<ButtonControlTeacherTest> _test;
    rt::Ptr<ButtonControlTeacherArrow> _arrow;
    rt::Callback _onOpen, _onClose;
};

}  // namespace lorvane::display
