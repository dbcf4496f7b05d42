/*
 * Flips an eye clip between its "open" and "close" frames at random moments. Creation only waits
 * for the stage; arrival there starts the counter and an enter-frame listener, which moves the
 * clip when the counter reports a flip. Leaving the stage drops that listener, and the started
 * flag is not cleared again. The limits in seconds are one static set for the class, while each
 * eye counts with its own copy in frames.
 */
#include "src/utils/BlinkEyes.hpp"

#include "runtime/event/Event.hpp"
#include "runtime/time/Loop.hpp"

namespace lorvane::utils {
namespace {

double fps() { return rt::Loop::main().frameRate(); }

}  // namespace

void BlinkEyes::describe(rt::ClassBuilder<BlinkEyes>& b) {
    b.property("maxOpenTime", [](BlinkEyes&) { return rt::Value(limits().maxOpen); }, &BlinkEyes::setMaxOpenTime)
        .property("minOpenTime", [](BlinkEyes&) { return rt::Value(limits().minOpen); }, &BlinkEyes::setMinOpenTime)
        .property("maxCloseTime", [](BlinkEyes&) { return rt::Value(limits().maxClose); }, &BlinkEyes::setMaxCloseTime)
        .property("minCloseTime", [](BlinkEyes&) { return rt::Value(limits().minClose); }, &BlinkEyes::setMinCloseTime);
}

BlinkLimits& BlinkEyes::limits() {
    static BlinkLimits shared;
    return shared;
}

// Seconds become frames at the loop's present rate: 0.1 s at 30 fps gives 3. The target already
// drawn stays, so a running eye feels the new limit at its next draw.
void BlinkEyes::setMaxOpenTime(double s) { _counter.setLimit(limits(), &BlinkLimits::maxOpen, s, fps()); }
void BlinkEyes::setMinOpenTime(double s) { _counter.setLimit(limits(), &BlinkLimits::minOpen, s, fps()); }
void BlinkEyes::setMaxCloseTime(double s) { _counter.setLimit(limits(), &BlinkLimits::maxClose, s, fps()); }
void BlinkEyes::setMinCloseTime(double s) { _counter.setLimit(limits(), &BlinkLimits::minClose, s, fps()); }

void BlinkEyes::onCreate() {
    Clip::onCreate();
    std::weak_ptr<BlinkEyes> weak = std::static_pointer_cast<BlinkEyes>(shared_from_this());
    // The clip itself carries this listener, so the capture is weak: a strong pointer would make
    // the clip hold itself alive.
    _added = addEventListener(rt::Event::ADDED_TO_STAGE, rt::Callback::from([weak] {
                                  if (auto me = weak.lock()) me->start();
                              }));
}

void BlinkEyes::start() {
    _added.disconnect();
    if (_started) return;
    _started = true;
    _counter.start(limits(), fps());
    gotoAndStop("open");
    std::weak_ptr<BlinkEyes> weak = std::static_pointer_cast<BlinkEyes>(shared_from_this());
    _frames = addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([weak] {
                                   if (auto me = weak.lock()) me->frame();
                               }));
    _removed = addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::Callback::from([weak] {
                                    if (auto me = weak.lock()) {
                                        me->_frames.disconnect();
                                        me->_removed.disconnect();
                                    }
                                }));
}

void BlinkEyes::frame() {
    // Only a flip touches the timeline; between flips the clip rests on the frame it was stopped
    // at.
    if (_counter.tick()) gotoAndStop(_counter.open() ? "open" : "close");
}

}  // namespace lorvane::utils
