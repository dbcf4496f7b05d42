#pragma once
#include <cmath>

namespace lorvane::utils {

/// How long eyes stay open and closed, in seconds; each blinking class keeps one set for all its
/// instances, taken in frames when an eye starts.
struct BlinkLimits {
    double minOpen = 1;
    double maxOpen = 5;
    double minClose = 0.1;
    double maxClose = 0.3;

    /// Seconds as whole frames at `fps`, halves rounded up.
    [[nodiscard]] static int frames(double seconds, double fps) { return static_cast<int>(std::floor(seconds * fps + 0.5)); }
};

/// The frame counting of one blinking eye (or of a set of eyes that blink together): open, then closed,
/// each for a number of frames drawn at random from its range, ends included.
class BlinkCounter {
public:
    /// Takes the limits in frames and starts open with a fresh target.
    void start(const BlinkLimits& limits, double fps);
    /// Counts one frame; true when the state flipped on it.
    bool tick();
    [[nodiscard]] bool open() const { return _open; }
    /// True until the first flip.
    [[nodiscard]] bool beforeFirstFlip() const { return !_flipped; }
    [[nodiscard]] int target() const { return _target; }

    /// Sets one of the `shared` limits in seconds and this counter's own limit in frames at `fps`.
    void setLimit(BlinkLimits& shared, double BlinkLimits::*limit, double seconds, double fps);

private:
    [[nodiscard]] int draw(int min, int max) const;
    [[nodiscard]] int& framesFor(double BlinkLimits::*limit);
    int _minOpen = 30, _maxOpen = 150, _minClose = 3, _maxClose = 9;
    bool _open = true;
    bool _flipped = false;
    int _counter = 0;
    int _target = 0;
};

}  // namespace lorvane::utils
