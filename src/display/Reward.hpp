#pragma once
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"

namespace lorvane::display {

/// The reward animation of the practice slide: of its child clips named "A..." (the variants), the
/// first time it is put on the stage it shows one at random, which plays its own sound effect (named
/// after it, at its inner clip `mc`'s frame 2) and at `mc`'s last frame stops all audio and rests on
/// the frame before the last; "A5", "A7" and "A14" vanish then instead.
class Reward : public rt::Clip {
    RT_OBJECT(Reward, rt::Clip)

public:
    static void describe(rt::ClassBuilder<Reward>& b);
    void onCreate() override;

    [[nodiscard]] const std::vector<rt::Ptr<rt::Clip>>& flaArr() const { return _flaArr; }
    [[nodiscard]] const rt::Ptr<rt::Clip>& chosen() const { return _chosen; }
    /// Stops, hides, forgets its variants; traces "Reward GC".
    void gc();
    /// The class-level clean-up of the global clean-up: there is nothing shared to release.
    static void gcAll() {}

private:
    void setUp();

    std::vector<rt::Ptr<rt::Clip>> _flaArr;
    rt::Ptr<rt::Clip> _chosen;
    bool _setUp = false;
    rt::ScopedConnection _added;
};

}  // namespace lorvane::display

namespace lorvane::data::symbols {

/// The holder the work flow plays as the animation item "Reward"; its child `reward` is the
/// `display::Reward`.
class Reward : public rt::Clip {
    RT_OBJECT(Reward, rt::Clip)

public:
    static void describe(rt::ClassBuilder<Reward>& b);
    [[nodiscard]] rt::Ptr<display::Reward> reward() const;
    /// The `gc` of its reward.
    void gc();
};

}  // namespace lorvane::data::symbols
