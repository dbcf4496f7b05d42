#pragma once
#include <vector>

#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// The base of the star counters: a row of star slots made from a slot symbol (`mcCounter`, a counter
/// icon) that shows the bouts of the current game won. A slot is a clip with the labels of
/// `CounterStatus`: "empty", then "moving" while a star flies to it (the control panel's `counter_fla`),
/// then "finish". The counters keep the test-star items of the tracking record: `initiateCounter` sets
/// "testStarTotal", each fill adds to "testStarGet" (both written on the record directly).
/// Callbacks are callback objects (a function or {func, params}), run on the tween engine's delayed
/// calls, so a slide change drops them. One star may be in flight at a time.
///
///     counter->mcCounter = icon;       // the slot prototype
///     counter->initiateCounter(5);     // five empty slots, Index 1
///     counter->increaseCounter(next);  // "sfxRewardDing", the star flies to slot 1, next() 0.5 s after
class CounterBase : public rt::Clip {
    RT_OBJECT(CounterBase, rt::Clip)

public:
    /// Seconds from a landed star (or a report without one) to its callback.
    static constexpr double CALLBACK_DELAY = 0.5;
    /// Seconds of the star's flight onto its slot.
    static constexpr double STAR_FLIGHT = 0.6;
    static constexpr const char* REWARD_SOUND = "sfxRewardDing";

    static void describe(rt::ClassBuilder<CounterBase>& b);
    /// Hidden when made.
    void onCreate() override;

    /// The 1-based number of the slot the next single increase fills; the setter also sets
    /// `childrenIndex`, the slot's position among the children.
    [[nodiscard]] int Index() const { return _index; }
    virtual void setIndex(int index) = 0;
    [[nodiscard]] int childrenIndex() const { return _childrenIndex; }
    /// Number of slots (10 at first).
    int Total = 10;
    /// The slot prototype; null: empty slots.
    rt::Ptr<rt::Clip> mcCounter;
    /// Points between two slots (3; the control panel sets 10).
    double gap = 3;
    /// Slots per row before a second row is used (0; the control panel sets 6).
    int lineTotal = 0;
    /// Placeholder slots without layout: an invisible counter.
    bool noVisible = false;

    /// Builds `n` empty slots (-1: `Total`), `Index` 1, "testStarTotal" = the slot count, shown.
    void initiateCounter(int n = -1);
    /// Fills the slot of `Index` (a bout won).
    virtual void increaseCounter(const rt::Value& callback = {}) = 0;
    /// Passes a slot over (a bout lost); the callback 0.5 s later.
    virtual void skipCounter(const rt::Value& callback = {});
    /// Fills the listed 0-based slot positions at once.
    virtual void batIncreaseCounter(const rt::Value& slots, const rt::Value& callback = {}) = 0;

    /// The slot at a 0-based position, or null.
    [[nodiscard]] rt::Ptr<rt::Clip> slotAt(int position) const;
    /// `n` slots of a slot symbol: new instances of its class, or, for a symbol of one frame, the
    /// children "Counter1" ... of one fresh instance (empty clips where missing; all empty clips
    /// without a symbol). Not placed, not on their labels.
    [[nodiscard]] static std::vector<rt::Ptr<rt::Clip>> slotsOf(const rt::Ptr<rt::Clip>& prototype, int n);

protected:
    /// Places the `n` new slots (the children, in order); the counter's own layout rules.
    virtual void layOut(int n) = 0;
    /// The slots of a build: new instances of the prototype's class, or, for a prototype of one frame,
    /// the children "Counter1" ... of one fresh instance (empty clips where missing).
    [[nodiscard]] std::vector<rt::Ptr<rt::Clip>> makeSlots(int n, bool fromHolder) const;
    [[nodiscard]] static std::vector<rt::Ptr<rt::Clip>> makeSlots(const rt::Ptr<rt::Clip>& prototype, int n,
                                                                  bool fromHolder);
    /// Readies a new slot: on its label "empty" (frame 1 without it), at scale 1; returns its size.
    static rt::Point prepareSlot(rt::Clip& slot);
    /// The fill of one slot: with the slot on "empty", the sound, "moving", the star's flight, "finish"
    /// and the callback 0.5 s after the landing; otherwise only the callback 0.5 s later.
    void fillSlot(const rt::Ptr<rt::Clip>& slot, const rt::Value& callback);
    /// The callback 0.5 s from now; none runs nothing.
    static void callLater(const rt::Value& callback);
    /// Adds 1 to "testStarGet" on the tracking record, not announced.
    static void countStar();

    int _index = 1;
    int _childrenIndex = 0;

private:
    void starArrived(const rt::Ptr<rt::Clip>& slot, const rt::Value& callback);
};

}  // namespace lorvane::display
