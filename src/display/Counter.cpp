/*
 * Lays out a row of star slots and fills them one at a time or in a batch. `setIndex` keeps the
 * 1-based `_index` and the 0-based `_childrenIndex` in step, so move them through it and not one
 * by one.
 */
#include "src/display/Counter.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "src/Global.hpp"
#include "src/display/CounterStatus.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::display {

namespace {

/// The entry as a slot position when it is a whole number.
std::optional<int> slotPosition(const rt::Value& entry) {
    if (!entry.isNumber()) return std::nullopt;
    const double n = entry.asNumber();
    // Infinity equals its own floor, so it needs the separate finite test before the cast. 2.0
    // gives 2; 2.5 gives nothing.
    if (!std::isfinite(n) || n != std::floor(n)) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

void Counter::setIndex(int index) {
    _index = index;
    _childrenIndex = index - 1;
}

void Counter::increaseCounter(const rt::Value& callback) {
    const int k = _childrenIndex;
    if (k < 0 || _index > Total) {
        utils::Func::runFunc(callback);
        return;
    }
    auto slot = slotAt(k);
    if (slot && !noVisible) fillSlot(slot, callback);
    else callLater(callback);
    // `Index` moves on when the star sets off, not when it lands, so the delayed callback already
    // sees the next slot's number.
    setIndex(_index + 1);
    countStar();
}

void Counter::skipCounter(const rt::Value& callback) {
    // `Index` can reach `Total` + 1, the value `increaseCounter` takes as full: with `Total` 5 it
    // stops at 6.
    if (_index <= Total) setIndex(_index + 1);
    CounterBase::skipCounter(callback);
}

void Counter::batIncreaseCounter(const rt::Value& slots, const rt::Value& callback) {
    std::optional<int> largest;
    if (slots.isList())
        for (const auto& entry : slots.asList()) {
            const auto position = slotPosition(entry);
            if (!position) continue;
            // A position counts towards the largest even when its slot is missing or no longer
            // empty.
            largest = std::max(largest.value_or(*position), *position);
            if (auto slot = slotAt(*position); slot && slot->currentLabel() == CounterStatus::EMPTY)
                slot->gotoAndPlay(CounterStatus::FINISH);
        }
    if (largest) {
        setIndex(*largest);
        auto done = rt::Callback::from([callback] { callLater(callback); });
        if (auto player = Global::audio()) player->playEffect(REWARD_SOUND, done);
        else callLater(callback);
    } else {
        callLater(callback);
    }
    countStar();
}

void Counter::layOut(int n) {
    auto slots = makeSlots(n, mcCounter && mcCounter->totalFrames() == 1 && !noVisible);
    if (noVisible) {
        for (const auto& slot : slots) addChild(slot);
        return;
    }
    const bool twoRows = n > lineTotal;
    for (int k = 1; k <= n; ++k) {
        const auto& slot = slots[static_cast<std::size_t>(k - 1)];
        const auto [w, h] = prepareSlot(*slot);
        // x is negative because the counter's origin is put on the stage's right edge below. With
        // 5 slots 20 wide and a gap of 3, slot 1 is at -115 and slot 5 at -23.
        slot->setX(-(w + gap) * (n - k + 1));
        // Integer division gives the second row the odd slot: of 7 slots, 4 to 7 go down.
        slot->setY(twoRows && k > n / 2 ? h + 6 : 0);
        addChild(slot);
    }
    setX(Global::STAGE_SIZE.x);
}

}  // namespace lorvane::display
