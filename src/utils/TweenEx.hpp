#pragma once
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/Point.hpp"

namespace lorvane::utils {

/// Moves one display object onto another by alignment anchors (the games' demonstrating hand), in a
/// time proportional to the distance: `Global::HAND_MOVE_SPEED` seconds across the stage width.
///
///     // the hand's top-left corner onto the middle of the answer's bottom edge, 10 points lower
///     TweenEx::to(hand, answer, onThere, rt::Value::dict({{"moveObjAlign", "lt"}, {"toObjAlign", "cb"},
///                                                          {"offsetY", 10}}));
///
/// Options: `offsetX`, `offsetY` (points added to the move), `cmpMove` (a list of display objects that
/// move by the same amount), `onComplete` (replaces the completion argument), `onCompleteParams`,
/// `moveObjAlign` and `toObjAlign` (two letters: "c" centre, "r" right, else left; then "c" middle,
/// "b" bottom, else top; default "cc"). Every other key goes to the moving object's tween.
class TweenEx {
public:
    /// The duration in seconds of the latest `to`.
    static inline double needTime = 0;

    /// Starts the move; returns its duration in seconds.
    static double to(const rt::Ptr<rt::DisplayObject>& moveObj, const rt::Ptr<rt::DisplayObject>& toObj,
                     const rt::Callback& onComplete = {}, const rt::Value& options = {});
    /// The distance between the points times `rate` (seconds per point; 0: the hand's speed).
    [[nodiscard]] static double getTweenTime(const rt::Point& from, const rt::Point& to, double rate = 0);
    [[nodiscard]] static double getDistance(const rt::Point& from, const rt::Point& to);
};

}  // namespace lorvane::utils
