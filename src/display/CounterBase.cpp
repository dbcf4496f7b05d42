/*
 * Builds the star slots, runs a star's flight to its slot and reports back through a delayed
 * callback. `initiateCounter` rebuilds the children through the subclass's `layOut`; an increase
 * then goes through `fillSlot`, the flight tween, `starArrived` and `callLater`. A slot's position
 * among the children is its identity, and its current frame label is its state, so nothing else
 * may be added as a child or move the slot off its label.
 */
#include "src/display/CounterBase.hpp"

#include "runtime/load/ClassDomain.hpp"
#include "src/Global.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/display/ControlPanel.hpp"
#include "src/display/CounterStatus.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

using utils::Func;
using utils::Tween;

// `_ChildrenIndex` has no setter here because it follows from `Index`. Setting `Total` by name
// changes the number alone; the slots are rebuilt at the next `initiateCounter`. Missing arguments
// become -1 for the count and a nil value for callbacks.
void CounterBase::describe(rt::ClassBuilder<CounterBase>& b) {
    b.property("Index", [](CounterBase& o) { return o.Index(); },
               [](CounterBase& o, const rt::Value& v) { o.setIndex(v.toInt()); })
        .property("_ChildrenIndex", [](CounterBase& o) { return o.childrenIndex(); })
        .property("Total", [](CounterBase& o) { return o.Total; },
                  [](CounterBase& o, const rt::Value& v) { o.Total = v.toInt(); })
        .property("mcCounter", [](CounterBase& o) { return rt::Value(o.mcCounter); },
                  [](CounterBase& o, const rt::Value& v) { o.mcCounter = v.as<rt::Clip>(); })
        .property("gap", [](CounterBase& o) { return o.gap; },
                  [](CounterBase& o, const rt::Value& v) { o.gap = v.toNumber(); })
        .property("lineTotal", [](CounterBase& o) { return o.lineTotal; },
                  [](CounterBase& o, const rt::Value& v) { o.lineTotal = v.toInt(); })
        .property("noVisible", [](CounterBase& o) { return o.noVisible; },
                  [](CounterBase& o, const rt::Value& v) { o.noVisible = v.toBool(); })
        .method("initiateCounter", [](CounterBase& o, const rt::Args& a) {
            o.initiateCounter(a.empty() ? -1 : a[0].toInt());
            return rt::Value();
        })
        .method("increaseCounter", [](CounterBase& o, const rt::Args& a) {
            o.increaseCounter(a.empty() ? rt::Value() : a[0]);
            return rt::Value();
        })
        .method("skipCounter", [](CounterBase& o, const rt::Args& a) {
            o.skipCounter(a.empty() ? rt::Value() : a[0]);
            return rt::Value();
        })
        .method("batIncreaseCounter", [](CounterBase& o, const rt::Args& a) {
            o.batIncreaseCounter(a.empty() ? rt::Value() : a[0], a.size() > 1 ? a[1] : rt::Value());
            return rt::Value();
        });
}

void CounterBase::onCreate() {
    Clip::onCreate();
    setVisible(false);
}

void CounterBase::initiateCounter(int n) {
    if (n == -1) n = Total;
    removeChildren();
    // Must come before `setIndex`, since a subclass may work out the child position from `Total`:
    // `CounterTop` with 5 slots gets 5 - 1 = 4.
    Total = n;
    if (const auto& tracker = Global::moduleTracker()) tracker->setTrackingItem(TrackingDataItem::TEST_STAR_TOTAL, Total);
    setIndex(1);
    setVisible(true);
    // `makeSlots` casts the count to an unsigned size, so zero and negative counts must not get
    // that far. The counter is then shown without slots.
    if (n > 0) layOut(n);
    // Works on the children, so `layOut` must have added its slots by now. The stop on the last
    // frame lets a slot play from "finish" and rest there.
    for (const auto& child : children())
        if (auto slot = std::dynamic_pointer_cast<rt::Clip>(child))
            slot->setFrameAction(slot->totalFrames(), [](rt::Clip& c) { c.stop(); });
}

// Leaves `Index` alone; a counter that moves on when a slot is passed over does so in its
// override, as `Counter` does.
void CounterBase::skipCounter(const rt::Value& callback) { callLater(callback); }

// Checks the range here so that callers can pass positions straight from scripts. A child that is
// not a clip gives null as well.
rt::Ptr<rt::Clip> CounterBase::slotAt(int position) const {
    if (position < 0 || position >= numChildren()) return nullptr;
    return std::dynamic_pointer_cast<rt::Clip>(getChildAt(position));
}

std::vector<rt::Ptr<rt::Clip>> CounterBase::slotsOf(const rt::Ptr<rt::Clip>& prototype, int n) {
    return makeSlots(prototype, n, prototype && prototype->totalFrames() == 1);
}

std::vector<rt::Ptr<rt::Clip>> CounterBase::makeSlots(int n, bool fromHolder) const {
    return makeSlots(mcCounter, n, fromHolder);
}

// The result has exactly `n` entries, with empty clips standing in for whatever can not be made or
// found, because the layouts index it without a check. `n` must not be negative.
std::vector<rt::Ptr<rt::Clip>> CounterBase::makeSlots(const rt::Ptr<rt::Clip>& prototype, int n, bool fromHolder) {
    auto instance = [&prototype]() -> rt::Ptr<rt::Clip> {
        if (prototype)
            if (auto made = std::dynamic_pointer_cast<rt::Clip>(rt::ClassDomain::newInstanceOf(*prototype))) return made;
        return rt::make<rt::Clip>();
    };
    std::vector<rt::Ptr<rt::Clip>> slots;
    slots.reserve(static_cast<std::size_t>(n));
    if (fromHolder) {
        auto holder = instance();
        for (int k = 1; k <= n; ++k) {
            auto slot = std::dynamic_pointer_cast<rt::Clip>(holder->getChildByName("Counter" + std::to_string(k)));
            slots.push_back(slot ? slot : rt::make<rt::Clip>());
        }
    } else {
        for (int k = 1; k <= n; ++k) slots.push_back(instance());
    }
    return slots;
}

// The size is read after the frame and scale are set, so it is that of the empty slot at full
// size. A layout that shrinks the slot does so afterwards.
rt::Point CounterBase::prepareSlot(rt::Clip& slot) {
    if (slot.frameOfLabel(CounterStatus::EMPTY) > 0) slot.gotoAndStop(CounterStatus::EMPTY);
    else slot.gotoAndStop(1);
    slot.setScaleX(1);
    slot.setScaleY(1);
    return {slot.width(), slot.height()};
}

void CounterBase::fillSlot(const rt::Ptr<rt::Clip>& slot, const rt::Value& callback) {
    auto panel = Global::controlPanel<ControlPanel>();
    // A slot that is "moving" or filled is not filled again, but its caller still gets the
    // callback and so does not wait for ever.
    if (slot->currentLabel() != CounterStatus::EMPTY || !panel) return callLater(callback);
    if (auto player = Global::audio()) player->playEffect(REWARD_SOUND);
    // Leaving "empty" before the flight starts makes a second call for this slot take the early
    // return above.
    slot->gotoAndStop(CounterStatus::MOVING);
    auto fla = panel->counter_fla();
    // The star clip keeps this as a frame action until it has played: everything is held weakly.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    std::weak_ptr<rt::Clip> weakSlot = slot;
    std::weak_ptr<rt::Clip> weakFla = fla;
    auto flown = rt::Callback::from([weak, weakSlot, weakFla, callback] {
        auto self = std::static_pointer_cast<CounterBase>(weak.lock());
        auto slot = weakSlot.lock();
        auto fla = weakFla.lock();
        auto star = fla ? std::dynamic_pointer_cast<rt::DisplayObject>(fla->getChildByName("mc")) : nullptr;
        // If the counter, the slot or the star is gone by now, the chain ends here and the
        // callback is not run.
        if (!self || !slot || !star) return;
        // The slot's x and y are in its parent's space and the star moves in that of `fla`, so the
        // point goes through stage coordinates. A slot without a parent is taken to be in stage
        // coordinates already.
        const rt::Point onStage = slot->parent() ? slot->parent()->localToGlobal({slot->x(), slot->y()})
                                                 : rt::Point{slot->x(), slot->y()};
        const rt::Point target = fla->globalToLocal(onStage);
        // Held weakly as well, since the counter or the slot may go away during the 0.6 s flight.
        auto landed = rt::Callback::from([weak, weakSlot, callback] {
            auto me = std::static_pointer_cast<CounterBase>(weak.lock());
            if (auto landedOn = weakSlot.lock(); me && landedOn) me->starArrived(landedOn, callback);
        });
        // The star also takes on the slot's size, so that it matches the slot when it lands.
        Tween::to(star, STAR_FLIGHT,
                  rt::Value::dict({{"x", target.x}, {"y", target.y}, {"width", slot->width()},
                                   {"height", slot->height()}, {"onComplete", landed}}));
    });
    utils::Delay::handleClip_playOnly(fla, {}, {}, false, flown);
}

void CounterBase::starArrived(const rt::Ptr<rt::Clip>& slot, const rt::Value& callback) {
    // The panel is looked up again because it may have gone since the flight began; the slot is
    // finished either way.
    if (auto panel = Global::controlPanel<ControlPanel>()) panel->restCounterStar();
    slot->gotoAndPlay(CounterStatus::FINISH);
    callLater(callback);
}

// The callback is captured by value because it runs after this call has returned.
void CounterBase::callLater(const rt::Value& callback) {
    Tween::delayedCall(CALLBACK_DELAY, rt::Callback::from([callback] { Func::runFunc(callback); }));
}

void CounterBase::countStar() {
    if (const auto& tracker = Global::moduleTracker()) tracker->incrementTrackingItem(TrackingDataItem::TEST_STAR_GET);
}

}  // namespace lorvane::display
