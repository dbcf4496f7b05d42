#pragma once
#include "src/display/CounterBase.hpp"

namespace lorvane::display {

/// A stacked star counter for editor-made screens (the control panel uses `Counter`): slot 1 full size
/// at the right, each further slot at 0.8 scale further left, bottoms lined up. Its user sets `Index`
/// before each increase (`Index` 1 is the leftmost slot, `Index` = `Total` slot 1); the counter does
/// not move it. It has no batch fill.
class CounterTop : public CounterBase {
    RT_OBJECT(CounterTop, CounterBase)

public:
    static constexpr double SMALL_SCALE = 0.8;

    /// Also sets `childrenIndex` to `Total` - `Index`.
    void setIndex(int index) override;
    /// No slot left: the callback at once. Else the slot is filled (without it, the callback 0.5 s
    /// later) and a test star is counted.
    void increaseCounter(const rt::Value& callback = {}) override;
    /// Does nothing: no fill, no callback.
    void batIncreaseCounter(const rt::Value& slots, const rt::Value& callback = {}) override;

protected:
    void layOut(int n) override;
};

}  // namespace lorvane::display
