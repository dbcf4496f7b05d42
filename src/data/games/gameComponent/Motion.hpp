#pragma once
#include <functional>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/time/Timer.hpp"

namespace lorvane::data::games::gameComponent {

/// Moves one display object in a straight line to an end point in even steps of 50 ms, then runs a
/// completion. Taking the object (or anything inside it) off the display stops the move without the
/// completion.
///
///     Motion mover(0.1);                      // two steps of 50 ms
///     mover.setObject(tile);
///     mover.setEndPoint(120, 0);
///     mover.setOnDone([] { ... });
///     mover.moveObject();
class Motion {
public:
    static constexpr double TICK_MS = 50;

    /// A mover with a time limit of `seconds` (see setTimeLimit).
    explicit Motion(double seconds);
    ~Motion();
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    void setObject(const rt::Ptr<rt::DisplayObject>& object) { _object = object; }
    /// Seconds for one move; it must give at least one step of 50 ms (0.025 s or more), else an rt::Error.
    void setTimeLimit(double seconds);
    /// The end point, in the object's parent coordinates.
    void setEndPoint(double x, double y) { _end = {x, y}; }
    void setDest(const rt::DisplayObject& dest) { setEndPoint(dest.x(), dest.y()); }
    /// Runs at the end of every move until replaced; empty for none.
    void setOnDone(std::function<void()> onDone) { _onDone = std::move(onDone); }

    /// Starts the move from where the object stands (a running move restarts its count from there). An
    /// object already on the end point completes at once.
    void moveObject();
    /// Stops the running move where it is; the completion does not run.
    void abort();
    [[nodiscard]] bool moving() const { return _timer->running(); }

private:
    void tick();

    rt::Ptr<rt::DisplayObject> _object;
    rt::Point _end;
    double _timeLimit = 0;
    int _steps = 0;
    rt::Point _step;
    int _stepsDone = 0;
    std::function<void()> _onDone;
    rt::Ptr<rt::Timer> _timer;
    rt::ScopedConnection _onTick;
    rt::ScopedConnection _onRemoved;
};

}  // namespace lorvane::data::games::gameComponent
