#pragma once
#include "runtime/event/EventDispatcher.hpp"

namespace rt {

/// One coordinate of a pointer event; it remembers whether code (or the input layer) gave it, so that a
/// dispatch can tell which of the stage and local points to compute from the other.
class EventCoordinate {
public:
    EventCoordinate& operator=(double v) {
        _value = v;
        _given = true;
        return *this;
    }
    operator double() const { return _value; }  // NOLINT: reads as the plain number it stands for

private:
    friend struct PointerPosition;
    double _value = 0;
    bool _given = false;
};

/// The stage and local points of a pointer event. The input layer gives both (the local point in the
/// target's space). An event made by code with only one of them gets the other as it travels: with only
/// the stage point, the local point is computed in the space of each object whose listeners run; with only
/// the local point (in the target's space), the stage point is computed at the target and the local point
/// then follows the stage point as above.
struct PointerPosition {
    EventCoordinate localX;
    EventCoordinate localY;
    EventCoordinate stageX;
    EventCoordinate stageY;

    /// Places the points at `current`; `start` is the arrival at the target, before any listener ran.
    void placeAt(const EventDispatcher& current, bool start) {
        const bool stageGiven = stageX._given || stageY._given;
        const bool localGiven = localX._given || localY._given;
        if (stageGiven && localGiven) return;
        if (localGiven) {
            double x = localX, y = localY;
            if (!start || !current.mapPoint(x, y, true)) return;
            stageX = x;
            stageY = y;
            localX._given = localY._given = false;
        }
        double x = stageX, y = stageY;
        if (!current.mapPoint(x, y, false)) return;
        localX._value = x;
        localY._value = y;
    }
};

}  // namespace rt
