/*
 * Blinks a character's eye clips in step, driven by a single counter. init() collects the matching
 * children and starts those already on the stage, leaving a listener for the others. Each started
 * eye then calls frame() on its own enter-frame event, but the counter moves only for the first of
 * them in a stage frame, and the rest just show its state. The limits in seconds are static and
 * separate from those of BlinkEyes.
 */
#include "src/utils/BlinkingManager.hpp"

#include "runtime/display/Stage.hpp"
#include "runtime/time/Loop.hpp"

namespace lorvane::utils {

void BlinkingManager::describe(rt::ClassBuilder<BlinkingManager>& b) {
    b.property("maxOpenTime", [](BlinkingManager&) { return rt::Value(limits().maxOpen); }, &BlinkingManager::setMaxOpenTime)
        .property("minOpenTime", [](BlinkingManager&) { return rt::Value(limits().minOpen); }, &BlinkingManager::setMinOpenTime)
        .property("maxCloseTime", [](BlinkingManager&) { return rt::Value(limits().maxClose); }, &BlinkingManager::setMaxCloseTime)
        .property("minCloseTime", [](BlinkingManager&) { return rt::Value(limits().minClose); }, &BlinkingManager::setMinCloseTime);
}

BlinkLimits& BlinkingManager::limits() {
    static BlinkLimits shared;
    return shared;
}

double BlinkingManager::fps() const { return rt::Loop::main().frameRate(); }

void BlinkingManager::setMaxOpenTime(double s) { _counter.setLimit(limits(), &BlinkLimits::maxOpen, s, fps()); }
void BlinkingManager::setMinOpenTime(double s) { _counter.setLimit(limits(), &BlinkLimits::minOpen, s, fps()); }
void BlinkingManager::setMaxCloseTime(double s) { _counter.setLimit(limits(), &BlinkLimits::maxClose, s, fps()); }
void BlinkingManager::setMinCloseTime(double s) { _counter.setLimit(limits(), &BlinkLimits::minClose, s, fps()); }

void BlinkingManager::init(const rt::Ptr<rt::Clip>& character) {
    if (!character) return;
    // The listeners below hold the manager only weakly, so this field is what keeps it alive once
    // the caller lets go.
    character->fields().set("__blinkingManager", rt::Value(shared_from_this()));
    std::weak_ptr<BlinkingManager> weak = std::static_pointer_cast<BlinkingManager>(shared_from_this());
    for (const auto& child : character->children()) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
        // A prefix test: "eyesLeft" passes, "leftEyes" does not.
        if (!clip || clip->name().rfind("eyes", 0) != 0) continue;
        auto eye = std::make_unique<Eye>();
        eye->clip = clip;
        // The raw pointer stays good when the vector grows, because growth moves the unique_ptrs
        // and not the Eye they own.
        Eye* e = eye.get();
        if (clip->stage()) {
            start(*e);
        } else {
            eye->added = clip->addEventListener(rt::Event::ADDED_TO_STAGE, rt::Callback::from([weak, e] {
                                                    if (auto me = weak.lock()) me->start(*e);
                                                }));
        }
        _eyes.push_back(std::move(eye));
    }
}

void BlinkingManager::start(Eye& eye) {
    eye.added.disconnect();
    auto clip = eye.clip.lock();
    if (!clip || eye.started) return;
    eye.started = true;
    // The counter is shared, so an eye that arrives later restarts it for all: the others go back
    // to open with a newly drawn target.
    _counter.start(limits(), fps());
    // Matches no real frame number, so the next frame event counts even if one was already counted
    // in this frame.
    _countedFrame = ~0ull;
    clip->gotoAndStop("open");
    std::weak_ptr<BlinkingManager> weak = std::static_pointer_cast<BlinkingManager>(shared_from_this());
    Eye* e = &eye;
    eye.frames = clip->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([weak, e] {
                                            if (auto me = weak.lock()) me->frame(*e);
                                        }));
    eye.removed = clip->addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::Callback::from([e] {
                                             // Off the stage it stops for good.
                                             e->frames.disconnect();
                                             e->removed.disconnect();
                                             e->stopped = true;
                                         }));
}

void BlinkingManager::frame(Eye& eye) {
    auto clip = eye.clip.lock();
    if (!clip) return;
    // The eyes of one character share one count: it moves once per stage frame, whichever eye sees the
    // frame first.
    const std::uint64_t now = rt::Loop::main().frameCount();
    if (_countedFrame != now) {
        _countedFrame = now;
        // The result can be dropped, since each eye is set to the current state below on every
        // frame anyway.
        _counter.tick();
    }
    // Until the first blink this holds the eye open against its own timeline.
    clip->gotoAndStop(_counter.open() ? "open" : "close");
}

}  // namespace lorvane::utils
