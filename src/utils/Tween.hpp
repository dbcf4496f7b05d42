#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"

namespace lorvane::utils {

/// The app's one engine for animating numeric properties, and its delayed-call timer. A tween takes
/// properties of a target (a runtime object, a record, or for delayed calls a function) from their
/// values at its first render to the given ones, over seconds or frame steps. The engine's frame step
/// `updateAll` runs from the per-frame list under "Tween", so tweens and delayed calls stand still
/// while the app is inactive. A new tween of a target drops the target's earlier tweens (their
/// completions never run) unless its `overwrite` option says otherwise. Main thread only.
///
///     Tween::to(clip, 0.5, rt::Value::dict({{"x", 200}, {"alpha", 0}, {"onComplete", onShown}}));
///     Tween::from(star, 1, rt::Value::dict({{"scaleX", 0}, {"scaleY", 0}, {"ease", Tween::easeNormal()}}));
///     Tween::delayedCall(2, nextPart);        // two seconds of the lesson later
///     Tween::killTweensOf(nextPart);          // ... or never
///
/// Options (reserved keys, never animated): `ease` (a function of t, b, c, d returning the progress
/// ratio; default quadratic ease-out), `delay` (seconds or frames before the first render),
/// `useFrames`, `overwrite` (absent, null or 1: replace the target's other tweens; else join them),
/// `onComplete` / `onCompleteParams`, `onUpdate` / `onUpdateParams`, `runBackwards`,
/// `immediateRender`. Any other key names a property: a number is its end value, anything else is
/// converted to a number and taken as a change from the start value.
class Tween {
    struct Token {};

public:
    /// A function of (t, b, c, d): elapsed time, start, change, duration.
    using EaseFunction = double (*)(double t, double b, double c, double d);

    // ---- the engine
    /// Tweens `target` over `duration` (seconds, or frames with `useFrames`) to the values of the
    /// record `variables`. A record that is not a record, or a target that is no object, record or
    /// function, is an rt::Error.
    static rt::Ptr<Tween> to(const rt::Value& target, double duration, const rt::Value& variables);
    /// As `to`, from the given values back to the current ones; it sets `runBackwards` in the caller's
    /// record, and `immediateRender` when the record has no such key.
    static rt::Ptr<Tween> from(const rt::Value& target, double duration, const rt::Value& variables);
    /// Calls `func` with the elements of the list `params` after `delay` seconds (frames with
    /// `useFrames`), beside any other pending calls of the same function. A delay of 0 calls at once.
    static rt::Ptr<Tween> delayedCall(double delay, const rt::Callback& func, const rt::Value& params = {},
                                      bool useFrames = false);
    /// The frame step: advances every live tween. The argument (the frame event) is ignored.
    static void updateAll(const rt::Value& event = {});
    /// Drops every tween of `target`; with `complete`, first renders each unfinished one at its end and
    /// calls its `onComplete`, newest first.
    static void killTweensOf(const rt::Value& target, bool complete = false);
    /// Drops every tween of every target, with a trace per target.
    static void killAll();

    /// The named eases, as functions of (t, b, c, d) for the `ease` option: linear, circular ease-out.
    [[nodiscard]] static const rt::Callback& easeNormal();
    [[nodiscard]] static const rt::Callback& easeOut_Circ();
    /// The circular ease-out itself: b + c x sqrt(1 - (t / d - 1)^2).
    [[nodiscard]] static double circularOut(double t, double b, double c, double d);

    // ---- one tween
    Tween(Token, rt::Value target, double duration, rt::Value variables);

    [[nodiscard]] const rt::Value& target() const { return _target; }
    /// Seconds, or frame steps when `useFrames`.
    [[nodiscard]] double duration() const { return _duration; }
    /// The options record it was made with (shared with the caller).
    [[nodiscard]] const rt::Value& variables() const { return _variables; }
    /// The engine's clock (seconds) or frame count at which it starts.
    [[nodiscard]] double startTime() const { return _startTime; }
    [[nodiscard]] bool useFrames() const { return _useFrames; }
    /// True only for a tween that completes inside the call that makes it.
    [[nodiscard]] bool active() const { return _active; }
    /// True once it finished or was killed or dropped: it renders and calls nothing more.
    [[nodiscard]] bool gc() const { return _gc; }
    /// The eased progress of its last render.
    [[nodiscard]] double ratio() const { return _ratio; }

    /// Reads the start values of the animated properties (the first render does it).
    void init();
    /// Renders at `time` (in the tween's unit) since its start; at its duration it completes.
    void renderTime(double time);
    /// With `skipRender` false renders the end state (which completes); with true kills it and calls
    /// `onComplete`.
    void complete(bool skipRender = false);
    /// Marks it finished without calling anything; it leaves its target's list at the next frame step.
    void kill() {
        _gc = true;
        _active = false;
    }

private:
    /// One animated property. For runtime objects the member is looked up once, at init.
    struct Property {
        std::string name;
        const rt::Member* member;
        double start;
        double change;
    };
    [[nodiscard]] double readProperty(const std::string& name, const rt::Member*& member) const;
    void writeProperty(const Property& property, double value) const;
    [[nodiscard]] double ease(double t) const;

    rt::Value _target;
    rt::Object* _object = nullptr;
    rt::Dict* _record = nullptr;
    double _duration;
    rt::Value _variables;
    double _startTime = 0;
    bool _useFrames = false;
    bool _active = false;
    bool _gc = false;
    double _ratio = 0;
    bool _initialized = false;
    EaseFunction _ease = nullptr;
    rt::Callback _customEase;
    std::vector<Property> _properties;
};

}  // namespace lorvane::utils
