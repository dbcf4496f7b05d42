#pragma once
#include "runtime/core/Ptr.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"

#include <memory>
#include <vector>

namespace lorvane::utils {

/// Makes an editor-made bar scroll a multi-line text field line by line: arrows that go one line and
/// repeat every frame once held for more than 500 ms, a thumb sized by how much text there is and
/// dragged along the bar, a jump on a press of the track, and the mouse wheel over the field. The bar
/// clip holds `up_btn` and `down_btn` (the arrows), `pole_mc` (the thumb) and `bg_mc` (the track); the
/// scroll bar itself draws nothing and is never on the display. It listens for as long as it lives:
/// keep it beside the field and the clip. Main thread only.
///
///     auto bar = std::make_unique<ScrollBar>(field, barClip);   // track as tall as the field
///     field->setText(longText);                                 // the thumb shows and follows
class ScrollBar {
public:
    /// How long an arrow must be held before it repeats, in milliseconds.
    static constexpr double REPEAT_DELAY_MS = 500;

    /// `trackHeight` 0 makes the track as tall as the field; `width` 0 keeps the parts' own widths.
    /// Throws std::invalid_argument without a field or clip, or when the clip lacks one of its parts.
    ScrollBar(rt::Ptr<rt::TextField> field, rt::Ptr<rt::Container> bar, int trackHeight = 0, int width = 0);
    ~ScrollBar();
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    [[nodiscard]] int poleStartHeight() const { return _poleStartHeight; }
    [[nodiscard]] int poleStartY() const { return _poleStartY; }
    [[nodiscard]] int totalPixels() const { return _totalPixels; }

private:
    /// Where the thumb's top goes for line `v`.
    [[nodiscard]] double thumbY(int v) const;
    /// The line shown for a thumb top `d` points below its start; `firstStepExtra` is what the line
    /// gains within the first step of travel (0 for a drag, 1 for a track press).
    [[nodiscard]] int lineAt(double d, int firstStepExtra) const;
    void update();
    void setArrowsEnabled(bool on);
    [[nodiscard]] bool arrowsEnabled() const { return _arrowsOn; }
    void followLine();
    void arrowPress(int step);
    void stopRepeat();
    void dragStart(double pointerY);
    void dragMove(double pointerY);
    void dragStep();
    void dragStop();
    void trackPress(double pointerY);
    void wheel(rt::MouseEvent& e);
    [[nodiscard]] double pointerYInBar(const rt::MouseEvent& e) const;

    rt::Ptr<rt::TextField> _field;
    rt::Ptr<rt::Container> _bar;
    rt::Ptr<rt::DisplayObject> _up, _down, _pole, _track;
    int _poleStartHeight = 0;
    int _poleStartY = 0;
    int _totalPixels = 0;
    bool _selectable = false;
    bool _arrowsOn = false;
    double _pressTime = 0;
    int _repeatStep = 0;
    bool _dragging = false;
    double _dragOffset = 0;
    std::vector<rt::ScopedConnection> _listeners;
    rt::ScopedConnection _repeatFrames;
    rt::ScopedConnection _dragFrames, _dragMoves, _dragRelease;
};

}  // namespace lorvane::utils
