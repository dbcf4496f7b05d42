/*
 * Lays out a large slot with smaller ones to its left and fills the one its user has chosen
 * through `Index`.
 */
#include "src/display/CounterTop.hpp"

#include "src/utils/Func.hpp"

namespace lorvane::display {

void CounterTop::setIndex(int index) {
    _index = index;
    // Runs against the child order: with `Total` 5, `Index` 1 gives child 4 and `Index` 5 gives
    // child 0.
    _childrenIndex = Total - index;
}

void CounterTop::increaseCounter(const rt::Value& callback) {
    if (_childrenIndex < 0 || _index > Total) {
        utils::Func::runFunc(callback);
        return;
    }
    if (auto slot = slotAt(_childrenIndex)) fillSlot(slot, callback);
    else callLater(callback);
    countStar();
}

void CounterTop::batIncreaseCounter(const rt::Value&, const rt::Value&) {}

void CounterTop::layOut(int n) {
    auto slots = makeSlots(n, mcCounter && mcCounter->totalFrames() == 1);
    double left = 0;
    double firstHeight = 0;
    for (int k = 1; k <= n; ++k) {
        const auto& slot = slots[static_cast<std::size_t>(k - 1)];
        const auto [w, h] = prepareSlot(*slot);
        // Steps by the full width, measured before the slot is shrunk.
        left -= w + gap;
        slot->setX(left);
        if (k == 1) {
            firstHeight = h;
            slot->setY(0);
        } else {
            slot->setScaleX(SMALL_SCALE);
            slot->setScaleY(SMALL_SCALE);
            // Lines up the bottoms: with both heights 50, y is 50 - 40 = 10.
            slot->setY(firstHeight - SMALL_SCALE * h);
        }
        addChild(slot);
    }
}

}  // namespace lorvane::display
