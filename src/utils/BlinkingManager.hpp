#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"
#include "src/utils/BlinkLimits.hpp"

namespace lorvane::utils {

/// Blinking for the children of a character clip whose names begin with "eyes" (frame labels "open" and
/// "close"): open 1 to 5 s, closed 0.1 to 0.3 s, at random, counted in stage frames. The eyes start when
/// they are on the stage and stop for good when they leave it; until the first blink they are held open
/// against their own timeline. The eyes of one character blink together.
///
///     auto blinking = rt::make<BlinkingManager>();
///     blinking->init(character);   // the character keeps the controller
class BlinkingManager : public rt::Object {
    RT_OBJECT(BlinkingManager, rt::Object)

public:
    static void describe(rt::ClassBuilder<BlinkingManager>& b);

    /// Starts blinking for each "eyes..." child clip of `character`, which then owns this controller.
    void init(const rt::Ptr<rt::Clip>& character);

    /// Shared limits in seconds for eyes started afterwards; the running counter takes them in frames.
    void setMaxOpenTime(double s);
    void setMinOpenTime(double s);
    void setMaxCloseTime(double s);
    void setMinCloseTime(double s);
    [[nodiscard]] static BlinkLimits& limits();

private:
    struct Eye {
        std::weak_ptr<rt::Clip> clip;
        rt::ScopedConnection added;
        rt::ScopedConnection removed;
        rt::ScopedConnection frames;
        bool started = false;
        bool stopped = false;
    };
    void start(Eye& eye);
    void frame(Eye& eye);
    [[nodiscard]] double fps() const;

    std::vector<std::unique_ptr<Eye>> _eyes;
    BlinkCounter _counter;
    std::uint64_t _countedFrame = ~0ull;
};

}  // namespace lorvane::utils
