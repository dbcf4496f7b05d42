/*
 * Looks up both arrow children once, on creation, and exposes them to scripts without setters.
 */
#include "src/display/ButtonControlTeacherArrow.hpp"

#include "src/display/ArtChild.hpp"

namespace lorvane::display {

void ButtonControlTeacherArrow::describe(rt::ClassBuilder<ButtonControlTeacherArrow>& b) {
    b.property("ArrowDown", [](ButtonControlTeacherArrow& o) { return rt::Value(o.ArrowDown()); })
        .property("ArrowUp", [](ButtonControlTeacherArrow& o) { return rt::Value(o.ArrowUp()); });
}

void ButtonControlTeacherArrow::onCreate() {
    ControlPanelButton::onCreate();
    _down = artChild<rt::Clip>(*this, "ArrowDown");
    _up = artChild<rt::Clip>(*this, "ArrowUp");
}

// Replaces the inherited click handling without calling it, so the steps it would add are skipped.
void ButtonControlTeacherArrow::handleClick(const rt::Ptr<rt::Event>&) { run(clickFunc()); }

}  // namespace lorvane::display
