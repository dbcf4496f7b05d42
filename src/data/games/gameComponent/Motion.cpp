/*
 * Moves an object by equal offsets on a repeating timer and puts it exactly on the end point with
 * the last tick. moveObject fixes the step count and offsets, tick applies them, and abort ends
 * both the timer and the watch for removal.
 */
#include "src/data/games/gameComponent/Motion.hpp"

#include <cmath>

#include "runtime/core/Error.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/event/TimerEvent.hpp"

namespace lorvane::data::games::gameComponent {

Motion::Motion(double seconds) : _timer(rt::make<rt::Timer>(TICK_MS)) {
    setTimeLimit(seconds);
    // The mover outlives neither its timer nor this connection, so `this` stays valid in the listener.
    _onTick = _timer->addEventListener(rt::TimerEvent::TIMER, rt::Callback([this](const rt::Args&) {
                                           tick();
                                           return rt::Value();
                                       }));
}

Motion::~Motion() { _timer->stop(); }

void Motion::setTimeLimit(double seconds) {
    // Rounded to whole steps: 0.12 s is 2.4 ticks and gives 2, while 0.02 s gives 0 and is
    // refused.
    if (std::floor(seconds * 1000 / TICK_MS + 0.5) < 1)
        throw rt::Error("Motion: a time limit of " + std::to_string(seconds) + " s gives no step of 50 ms");
    _timeLimit = seconds;
}

void Motion::moveObject() {
    if (!_object) return;
    _stepsDone = 0;
    _steps = static_cast<int>(std::floor(_timeLimit * 1000 / TICK_MS + 0.5));
    // From x 0 to 120 in two steps the offset is 60: the first tick adds it, the second sets 120
    // itself.
    _step = {(_end.x - _object->x()) / _steps, (_end.y - _object->y()) / _steps};
    if (_object->x() == _end.x && _object->y() == _end.y) {
        if (auto onDone = _onDone) onDone();
        return;
    }
    _onRemoved = _object->addEventListener(rt::Event::REMOVED, rt::Callback([this](const rt::Args&) {
                                               abort();
                                               return rt::Value();
                                           }));
    if (!_timer->running()) _timer->start();
}

void Motion::abort() {
    _timer->stop();
    _onRemoved = rt::ScopedConnection();
}

void Motion::tick() {
    if (++_stepsDone < _steps) {
        _object->setX(_object->x() + _step.x);
        _object->setY(_object->y() + _step.y);
        return;
    }
    // Stopped before the completion runs, so a move started by the completion is not cut off.
    abort();
    _object->setX(_end.x);
    _object->setY(_end.y);
    // A copy: the completion may set the next completion and start the next move.
    if (auto onDone = _onDone) onDone();
}

}  // namespace lorvane::data::games::gameComponent
