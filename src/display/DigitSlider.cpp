/*
 * Turns pointer input on a vertical track into a whole value and a player volume. Both a track
 * click and a drag move the thumb first; `takeValue` then reads the value off its position, and
 * `applyValue` pushes that value to the player and snaps the thumb back onto the step. `active` is
 * the shared lock that keeps one gesture from starting inside another.
 */
#include "src/display/DigitSlider.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/display/ArtChild.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/MemberCallback.hpp"

namespace lorvane::display {

void DigitSlider::describe(rt::ClassBuilder<DigitSlider>& b) {
    b.property("value", &DigitSlider::value, &DigitSlider::setValue)
        .property("ticks", &DigitSlider::ticks, &DigitSlider::setTicks)
        .property("active", [](DigitSlider& o) { return o.active; },
                  [](DigitSlider& o, const rt::Value& v) { o.active = v.toBool(); });
}

void DigitSlider::onCreate() {
    Clip::onCreate();
    _track = artChild<rt::Clip>(*this, "track");
    _thumb = artChild<rt::Clip>(*this, "thumb");
    // The track is taken as centred on y 0, with y growing downwards, so the bottom is the
    // positive end: a height of 200 gives `_min` 100 and `_max` -100.
    _min = 0.5 * _track->height();
    _max = -0.5 * _track->height();
    setTicks(_ticks);
    _onTrack = utils::memberCallback(*this, &DigitSlider::trackPress);
    _onThumb = utils::memberCallback(*this, &DigitSlider::thumbPress);
    _onMove = utils::memberCallback(*this, &DigitSlider::pointerMove);
    _onRelease = utils::memberCallback(*this, &DigitSlider::release);
    _track->addEventListener(rt::MouseEvent::CLICK, _onTrack);
    _thumb->addEventListener(rt::MouseEvent::MOUSE_DOWN, _onThumb);
}

void DigitSlider::setTicks(int ticks) {
    if (ticks <= 0) return;
    _ticks = ticks;
    // Steps per unit of y, negative because values grow upwards: 100 / (-100 - 100) = -0.5. It is
    // 0 for a track without height, which the divisions below check for.
    _scale = _max != _min ? _ticks / (_max - _min) : 0;
}

void DigitSlider::setValue(int value) {
    _value = std::clamp(value, 0, _ticks);
    if (_scale != 0) _thumb->setY(_min + _value / _scale);
}

void DigitSlider::takeValue() {
    // Rounds to the nearest step: with `_min` 100 and scale -0.5, a thumb at y 49 gives 25.5, and
    // adding 0.5 before the floor makes 26.
    const double raw = std::floor((_thumb->y() - _min) * _scale + 0.5);
    const int found = static_cast<int>(std::clamp(raw, 0.0, static_cast<double>(_ticks)));
    if (found == _value) return;
    _value = found;
    // Listeners run before `applyValue`, so they see the new value but the old volume.
    dispatchEvent(CHANGE);
}

void DigitSlider::applyValue() {
    auto holder = parent();
    auto toggle = holder ? std::dynamic_pointer_cast<rt::Container>(holder->getChildByName("mcVolumeLS")) : nullptr;
    auto mark = toggle ? toggle->getChildByName("mcVolumeMute") : nullptr;
    auto player = Global::audio();
    auto colour = _track->getChildByName("color");
    if (mark && mark->visible()) {
        if (player) player->setMute(false);
        if (colour) colour->setVisible(true);
        mark->setVisible(false);
    }
    if (player) player->setVolume(static_cast<double>(_value) / _ticks);
    if (_scale != 0) _thumb->setY(_min + _value / _scale);
    if (auto mask = _track->getChildByName("trackMask")) {
        // The mask reaches from the thumb to the bottom: at y 50 it is 50 high.
        mask->setHeight(_min - _thumb->y());
        mask->setY(_thumb->y());
    }
}

void DigitSlider::trackPress() {
    if (!active) return;
    active = false;
    _thumb->setY(mouseY());
    takeValue();
    applyValue();
    active = true;
}

void DigitSlider::thumbPress() {
    if (!active) return;
    active = false;
    // Keeps the grabbed point under the pointer, so the thumb does not jump to it on the first
    // move.
    _offset = _thumb->y() - mouseY();
    // Listening on the stage lets the drag go on when the pointer leaves the thumb.
    if (auto stage = this->stage()) {
        stage->addEventListener(rt::MouseEvent::MOUSE_MOVE, _onMove);
        stage->addEventListener(rt::MouseEvent::MOUSE_UP, _onRelease);
    }
}

void DigitSlider::pointerMove() {
    // `_max` is the smaller number, so it is the lower bound here.
    _thumb->setY(std::clamp(mouseY() + _offset, _max, _min));
    takeValue();
    applyValue();
}

void DigitSlider::release() {
    if (auto stage = this->stage()) {
        stage->removeEventListener(rt::MouseEvent::MOUSE_MOVE, _onMove);
        stage->removeEventListener(rt::MouseEvent::MOUSE_UP, _onRelease);
    }
    takeValue();
    active = true;
}

}  // namespace lorvane::display
