#pragma once
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"
#include "src/utils/BlinkLimits.hpp"

namespace lorvane::utils {

/// The base of eye clips that blink by themselves (frame labels "open" and "close"): from the moment
/// they come onto the stage until they leave it, for good.
class BlinkEyes : public rt::Clip {
    RT_OBJECT(BlinkEyes, rt::Clip)

public:
    static void describe(rt::ClassBuilder<BlinkEyes>& b);
    void onCreate() override;

    /// Shared limits in seconds for eyes started afterwards; this eye takes them in frames at once.
    void setMaxOpenTime(double s);
    void setMinOpenTime(double s);
    void setMaxCloseTime(double s);
    void setMinCloseTime(double s);
    [[nodiscard]] static BlinkLimits& limits();
    [[nodiscard]] const BlinkCounter& counter() const { return _counter; }

private:
    void start();
    void frame();
    BlinkCounter _counter;
    bool _started = false;
    rt::ScopedConnection _added;
    rt::ScopedConnection _removed;
    rt::ScopedConnection _frames;
};

}  // namespace lorvane::utils
