/*
 * Works out where one display object must go for its anchor point to meet another's, then hands
 * the move to the tween engine. Both anchors are compared in stage coordinates, and their
 * difference plus the offsets is the displacement. The destination goes back into the parent's
 * coordinates, since those are what x and y are animated in. The duration follows from the
 * distance and is in `needTime` before the first tween starts.
 */
#include "src/utils/TweenEx.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "runtime/display/Stage.hpp"
#include "src/Global.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::utils {

namespace {

/// The anchor of `bounds` (relative to the registration point) at `align`.
rt::Point anchorOffset(const rt::Rectangle& bounds, const std::string& align) {
    // A missing letter falls back to left or top. With bounds x -10, y -20, width 100, height 40,
    // "cb" gives (40, 20).
    const char h = align.size() > 0 ? align[0] : 'l';
    const char v = align.size() > 1 ? align[1] : 't';
    const double fx = h == 'c' ? 0.5 : h == 'r' ? 1.0 : 0.0;
    const double fy = v == 'c' ? 0.5 : v == 'b' ? 1.0 : 0.0;
    return {bounds.x + fx * bounds.width, bounds.y + fy * bounds.height};
}

std::string alignment(const rt::Dict& options, std::string_view key) {
    const rt::Value& v = options.get(key);
    std::string align = v.isNil() ? "cc" : v.toString();
    // Upper case works too: "LT" equals "lt". The cast to unsigned char matters, as tolower is
    // undefined for negative char values.
    std::transform(align.begin(), align.end(), align.begin(), [](unsigned char c) { return std::tolower(c); });
    return align;
}

double number(const rt::Dict& options, std::string_view key) {
    const rt::Value& v = options.get(key);
    return v.isNil() ? 0.0 : v.toNumber();
}

/// The space of the anchors' bounds: the module root, which shares its origin and scale with the stage;
/// without one (a game run by itself) the stage itself.
const rt::DisplayObject* boundsSpace(const rt::DisplayObject& object) {
    if (const auto& root = Global::module()) return root.get();
    auto stage = object.stage();
    return stage ? static_cast<const rt::DisplayObject*>(stage.get()) : nullptr;
}

/// The object's registration point in stage coordinates (its own coordinates when it has no parent).
rt::Point stagePosition(const rt::DisplayObject& object) {
    // x and y are in the parent's space, so the parent converts them, not the object itself.
    const rt::Point local{object.x(), object.y()};
    auto parent = object.parent();
    return parent ? parent->localToGlobal(local) : local;
}

}  // namespace

double TweenEx::to(const rt::Ptr<rt::DisplayObject>& moveObj, const rt::Ptr<rt::DisplayObject>& toObj,
                   const rt::Callback& onComplete, const rt::Value& options) {
    const rt::Dict none;
    const rt::Dict& opts = options.isDict() ? options.asDict() : none;
    const rt::Point offset{number(opts, "offsetX"), number(opts, "offsetY")};
    // The key's presence decides, not its value: a null `onComplete` in the options still replaces
    // the argument.
    const rt::Value onCompleteValue = opts.has("onComplete") ? opts.get("onComplete") : rt::Value(onComplete);

    const rt::Point p0{moveObj->x(), moveObj->y()};
    const rt::Point g1 = stagePosition(*moveObj);
    const rt::Point g2 = stagePosition(*toObj);
    const rt::Point a1 = g1 + anchorOffset(Func::getRealBounds(*moveObj, boundsSpace(*moveObj)), alignment(opts, "moveObjAlign"));
    const rt::Point a2 = g2 + anchorOffset(Func::getRealBounds(*toObj, boundsSpace(*toObj)), alignment(opts, "toObjAlign"));
    const rt::Point d = a2 - a1 + offset;

    // The registration point moves by the anchors' displacement. From (100, 100) with anchors
    // (110, 120) and (300, 200) and offset (0, 10), d is (190, 90) and the target (290, 190).
    const rt::Point target = g1 + d;
    auto parent = moveObj->parent();
    const rt::Point destination = parent ? parent->globalToLocal(target) : target;
    const double duration = getTweenTime(p0, destination);
    needTime = duration;

    const rt::Value& companions = opts.get("cmpMove");
    // Companions share the duration but get only x and y, so an `ease` or `delay` in the options
    // does not reach them. Entries that are not display objects are skipped.
    if (companions.isList()) {
        const rt::List list = companions.asList();
        for (const auto& c : list)
            if (auto companion = c.as<rt::DisplayObject>())
                Tween::to(companion, duration,
                          rt::Value::dict({{"x", companion->x() + d.x}, {"y", companion->y() + d.y}}));
    }

    auto vars = rt::Value::dict({{"x", destination.x},
                                 {"y", destination.y},
                                 {"onComplete", onCompleteValue},
                                 {"onCompleteParams", opts.get("onCompleteParams")}});
    // Runs after the defaults are in place, so a caller's key wins, even x or y. The skipped keys
    // are used up here; passed on, the tween would animate them as properties.
    for (const auto& [key, value] : opts) {
        if (key == "offsetX" || key == "offsetY" || key == "cmpMove" || key == "moveObjAlign" || key == "toObjAlign")
            continue;
        vars.asDict().set(key, value);
    }
    Tween::to(moveObj, duration, vars);
    return duration;
}

double TweenEx::getTweenTime(const rt::Point& from, const rt::Point& to, double rate) {
    // At rate 0.002, going from (0, 0) to (300, 400) is 500 points and takes 1 second.
    if (rate == 0) rate = Global::HAND_MOVE_SPEED / Global::STAGE_SIZE.x;
    return getDistance(from, to) * rate;
}

double TweenEx::getDistance(const rt::Point& from, const rt::Point& to) { return rt::Point::distance(from, to); }

}  // namespace lorvane::utils
