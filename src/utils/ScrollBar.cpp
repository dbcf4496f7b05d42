/*
 * Keeps a thumb and a text field's scroll line in step, with the field's scrollV leading except
 * during a drag. SCROLL events reach update(), which sizes the thumb and sets _totalPixels, the
 * travel that thumbY and lineAt convert with; arrows and wheel change the line and then call
 * followLine(). During a drag the pointer moves the thumb, and on each frame dragStep() passes its
 * place to the field. Pointer positions are first turned into the bar clip's own coordinates.
 */
#include "src/utils/ScrollBar.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "runtime/display/Stage.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/time/Loop.hpp"

namespace lorvane::utils {

namespace {

rt::Ptr<rt::DisplayObject> part(const rt::Container& bar, const char* name) {
    auto child = bar.getChildByName(name);
    if (!child) throw std::invalid_argument(std::string("ScrollBar: the bar clip has no ") + name);
    return child;
}

int floorInt(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

ScrollBar::ScrollBar(rt::Ptr<rt::TextField> field, rt::Ptr<rt::Container> bar, int trackHeight, int width)
    : _field(std::move(field)), _bar(std::move(bar)) {
    if (!_field || !_bar) throw std::invalid_argument("ScrollBar: needs a text field and a bar clip");
    _up = part(*_bar, "up_btn");
    _down = part(*_bar, "down_btn");
    _pole = part(*_bar, "pole_mc");
    _track = part(*_bar, "bg_mc");

    _pole->setVisible(false);
    setArrowsEnabled(false);
    if (auto track = std::dynamic_pointer_cast<rt::Container>(_track)) track->setUseHandCursor(false);

    _track->setHeight(trackHeight != 0 ? trackHeight : _field->height());
    if (width != 0) {
        _track->setWidth(width + 2);
        _pole->setWidth(width);
        for (auto* arrow : {&_up, &_down}) {
            (*arrow)->setWidth(width);
            (*arrow)->setHeight(width);
        }
    }
    // Needs the track and arrow heights set above. With the up arrow at 0, arrows 20 high and a
    // track of 200 from 0, the down arrow lands at 179, _poleStartHeight is 159 and _poleStartY is
    // 20.
    _down->setY(_track->y() + _track->height() - _down->height() - 1);
    _poleStartHeight = floorInt(_down->y() - _up->y() - _up->height());
    _poleStartY = floorInt(_up->y() + _up->height());
    _pole->setY(_poleStartY);
    _selectable = _field->selectable();

    // The callbacks hold a bare `this`; keeping the connections in _listeners ties them to the
    // scroll bar's lifetime.
    auto on = [this](rt::EventDispatcher& target, const char* type, auto fn) {
        _listeners.emplace_back(target.addEventListener(type, rt::listener<rt::MouseEvent>(fn)));
    };
    _listeners.emplace_back(_field->addEventListener(rt::Event::SCROLL, rt::Callback::from([this] { update(); })));
    on(*_field, rt::MouseEvent::MOUSE_WHEEL, [this](rt::MouseEvent& e) { wheel(e); });
    for (auto [arrow, step] : {std::pair{_up, -1}, std::pair{_down, 1}}) {
        on(*arrow, rt::MouseEvent::MOUSE_DOWN, [this, step = step](rt::MouseEvent&) { arrowPress(step); });
        on(*arrow, rt::MouseEvent::MOUSE_UP, [this](rt::MouseEvent&) { stopRepeat(); });
        on(*arrow, rt::MouseEvent::MOUSE_OUT, [this](rt::MouseEvent&) { stopRepeat(); });
    }
    on(*_pole, rt::MouseEvent::MOUSE_DOWN, [this](rt::MouseEvent& e) { dragStart(pointerYInBar(e)); });
    on(*_pole, rt::MouseEvent::MOUSE_UP, [this](rt::MouseEvent&) { dragStop(); });
    on(*_track, rt::MouseEvent::MOUSE_DOWN, [this](rt::MouseEvent& e) { trackPress(pointerYInBar(e)); });
}

ScrollBar::~ScrollBar() = default;

double ScrollBar::thumbY(int v) const {
    const int m = _field->maxScrollV();
    if (m <= 1) return _poleStartY;
    return std::floor(_poleStartY + static_cast<double>(_totalPixels) * (v - 1) / (m - 1));
}

int ScrollBar::lineAt(double d, int firstStepExtra) const {
    const int m = _field->maxScrollV();
    if (m <= 1 || _totalPixels <= 0) return 1;
    const double line = (m - 1) * d / _totalPixels;
    const double step = static_cast<double>(_totalPixels) / (m - 1);
    return static_cast<int>(line + (d < step ? firstStepExtra : 2));
}

void ScrollBar::setArrowsEnabled(bool on) {
    _arrowsOn = on;
    for (const auto& arrow : {_up, _down})
        if (auto button = std::dynamic_pointer_cast<rt::Container>(arrow)) button->setEnabled(on);
}

void ScrollBar::update() {
    // Scrolling caused by the drag itself would otherwise come back here and pull the thumb from
    // under the pointer.
    if (_dragging) return;
    const int m = _field->maxScrollV();
    if (m == 1) {
        _pole->setVisible(false);
        setArrowsEnabled(false);
        return;
    }
    _pole->setVisible(true);
    setArrowsEnabled(true);
    // The cube root makes the thumb shrink slowly: _poleStartHeight 159 with m 8 gives half, cut
    // to 79. The travel below depends on this height, so it is computed afterwards.
    _pole->setHeight(std::floor(_poleStartHeight * std::cbrt(1.0 / m)));
    _totalPixels = floorInt(_down->y() - _up->y() - _pole->height());
    followLine();
}

void ScrollBar::followLine() { _pole->setY(thumbY(_field->scrollV())); }

void ScrollBar::arrowPress(int step) {
    if (!arrowsEnabled()) return;
    _field->setScrollV(_field->scrollV() + step);
    followLine();
    _pressTime = rt::Loop::main().now();
    _repeatStep = step;
    // Assigning replaces the previous repeat. The press itself has already moved one line; further
    // lines come one per frame once the delay has passed.
    _repeatFrames = _bar->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([this] {
        if (rt::Loop::main().now() - _pressTime <= REPEAT_DELAY_MS) return;
        _field->setScrollV(_field->scrollV() + _repeatStep);
        followLine();
    }));
}

void ScrollBar::stopRepeat() { _repeatFrames = rt::Connection(); }

double ScrollBar::pointerYInBar(const rt::MouseEvent& e) const {
    return _bar->globalToLocal({e.stageX, e.stageY}).y;
}

void ScrollBar::dragStart(double pointerY) {
    if (!_pole->visible()) return;
    _dragging = true;
    _dragOffset = pointerY - _pole->y();
    auto stage = _bar->stage();
    if (stage) {
        _dragMoves = stage->addEventListener(rt::MouseEvent::MOUSE_MOVE, rt::listener<rt::MouseEvent>([this](rt::MouseEvent& e) {
            dragMove(pointerYInBar(e));
        }));
        _dragRelease = stage->addEventListener(rt::MouseEvent::MOUSE_UP, rt::listener<rt::MouseEvent>([this](rt::MouseEvent&) {
            dragStop();
        }));
    }
    _dragFrames = _bar->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([this] { dragStep(); }));
}

void ScrollBar::dragStep() { _field->setScrollV(lineAt(std::floor(_pole->y()) - _poleStartY, 0)); }

void ScrollBar::dragMove(double pointerY) {
    _pole->setY(std::clamp(pointerY - _dragOffset, static_cast<double>(_poleStartY),
                           static_cast<double>(_poleStartY + _totalPixels)));
}

void ScrollBar::dragStop() {
    // A release over the thumb can arrive from both the thumb and the stage; the second call ends
    // here.
    if (!_dragging) return;
    // The pointer may have moved the thumb once more since the last frame: the line follows it there.
    dragStep();
    // Cleared only after the last dragStep(), so an update() that follows from it leaves the thumb
    // where it was released.
    _dragging = false;
    _dragFrames = rt::Connection();
    _dragMoves = rt::Connection();
    _dragRelease = rt::Connection();
}

void ScrollBar::trackPress(double pointerY) {
    if (!_pole->visible()) return;
    const double half = _pole->height() / 2;
    double top = pointerY - half;
    // Less than half a thumb from an arrow's edge, the thumb is set against that arrow rather than
    // centred on the pointer.
    if (pointerY - _up->y() < half)
        top = std::floor(_up->y() + _up->height());
    else if (_down->y() - pointerY < half)
        top = std::floor(_down->y() - _pole->height());
    _pole->setY(top);
    _field->setScrollV(lineAt(top - _poleStartY, 1));
}

void ScrollBar::wheel(rt::MouseEvent& e) {
    if (!_selectable)
        _field->setScrollV(_field->scrollV() - floorInt(e.delta / 2.0));
    else if (e.delta != 0)
        e.delta = e.delta > 0 ? 1 : -1;  // the field scrolls itself, one line a notch, either way
    followLine();
}

}  // namespace lorvane::utils
