/*
 * Counts frames up to a randomly drawn target, flips the state there and draws the next target
 * from the range of the new state.
 */
#include "src/utils/BlinkLimits.hpp"

#include "src/utils/Random.hpp"

namespace lorvane::utils {

void BlinkCounter::start(const BlinkLimits& limits, double fps) {
    _minOpen = BlinkLimits::frames(limits.minOpen, fps);
    _maxOpen = BlinkLimits::frames(limits.maxOpen, fps);
    _minClose = BlinkLimits::frames(limits.minClose, fps);
    _maxClose = BlinkLimits::frames(limits.maxClose, fps);
    _open = true;
    _flipped = false;
    _counter = 0;
    _target = draw(_minOpen, _maxOpen);
}

int BlinkCounter::draw(int min, int max) const {
    // The +1 brings the upper end into reach: for 3 to 9, a random 0.5 gives 0.5 * 7 = 3.5, cut to
    // 3, plus 3 is 6.
    return static_cast<int>(Random::uniform() * (max - min + 1)) + min;
}

int& BlinkCounter::framesFor(double BlinkLimits::*limit) {
    if (limit == &BlinkLimits::minOpen) return _minOpen;
    if (limit == &BlinkLimits::maxOpen) return _maxOpen;
    if (limit == &BlinkLimits::minClose) return _minClose;
    return _maxClose;
}

void BlinkCounter::setLimit(BlinkLimits& shared, double BlinkLimits::*limit, double seconds, double fps) {
    shared.*limit = seconds;
    framesFor(limit) = BlinkLimits::frames(seconds, fps);
}

bool BlinkCounter::tick() {
    // With a target of 3, two calls return false and the third flips.
    if (++_counter < _target) return false;
    _open = !_open;
    _flipped = true;
    _counter = 0;
    _target = _open ? draw(_minOpen, _maxOpen) : draw(_minClose, _maxClose);
    return true;
}

}  // namespace lorvane::utils
