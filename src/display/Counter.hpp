#pragma once
#include "src/display/CounterBase.hpp"

namespace lorvane::display {

/// The control panel's star counter ("mcCounter"): slots in a row ending at the stage's right edge,
/// slot 1 leftmost; more than `lineTotal` slots take two rows, the second half one row lower and on to
/// the right. A single increase fills the slot of `Index` and moves `Index` on.
class Counter : public CounterBase {
    RT_OBJECT(Counter, CounterBase)

public:
    /// Also sets `childrenIndex` to `Index` - 1.
    void setIndex(int index) override;
    /// No slot left (`Index` above `Total`): the callback at once, no count. Else the slot is filled
    /// (or, without it or with `noVisible`, the callback 0.5 s later), `Index` moves on and a test star
    /// is counted.
    void increaseCounter(const rt::Value& callback = {}) override;
    /// `Index` moves on while it is at most `Total`; the callback 0.5 s later.
    void skipCounter(const rt::Value& callback = {}) override;
    /// The integer entries are 0-based slot positions (other entries are passed over): each slot on
    /// "empty" plays from "finish"; with at least one, "sfxRewardDing" once and the callback 0.5 s after
    /// it ends, `Index` the largest position; else the callback 0.5 s later. One test star per call.
    void batIncreaseCounter(const rt::Value& slots, const rt::Value& callback = {}) override;

protected:
    void layOut(int n) override;
};

}  // namespace lorvane::display
