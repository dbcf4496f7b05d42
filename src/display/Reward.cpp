/*
 * Shows one randomly drawn variant clip the first time the reward reaches the stage, and lets that
 * variant's inner clip drive the sound and the ending through frame scripts. Creation only
 * registers a listener; on arrival the child clips are gathered, hidden and shuffled. The clean-up
 * drops them again, and the second class passes its own clean-up on to the reward it holds.
 */
#include "src/display/Reward.hpp"

#include "runtime/event/Event.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"

namespace lorvane::display {

void Reward::describe(rt::ClassBuilder<Reward>& b) {
    b.method("gc", [](Reward& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void Reward::onCreate() {
    rt::Clip::onCreate();
    std::weak_ptr<Reward> self = std::static_pointer_cast<Reward>(shared_from_this());
    _added = addEventListener(rt::Event::ADDED_TO_STAGE, rt::Callback::from([self] {
        if (auto reward = self.lock()) reward->setUp();
    }));
}

void Reward::setUp() {
    // The flag outlives `gc`, so a reward that was set up and then cleaned draws no second variant
    // when it is put on the stage again.
    if (_setUp) return;
    _setUp = true;
    _added.disconnect();
    setVisible(true);
    setMouseEnabled(false);
    setMouseChildren(false);
    for (int i = 0; i < numChildren(); ++i) {
        auto variant = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i));
        if (!variant || !variant->name().starts_with("A")) continue;
        variant->setVisible(false);
        utils::Func::stopAnimation(variant, 1);
        _flaArr.push_back(variant);
    }
    auto shuffled = utils::Random::disorder(_flaArr);
    if (shuffled.empty()) return;
    _chosen = shuffled.front();
    _chosen->setVisible(true);
    auto mc = std::dynamic_pointer_cast<rt::Clip>(_chosen->getChildByName("mc"));
    if (!mc) return;
    const std::string name = _chosen->name();
    std::weak_ptr<rt::Clip> weakMc = mc, weakVariant = _chosen;
    mc->addFrameScript(2, rt::Callback::from([name] {
        if (auto audio = Global::audio()) audio->playEffect(name);
    }));
    // With 10 frames the script sits on frame 10 and sends the clip to 9; the lower bound of 1
    // covers a one-frame clip. The weak pointers keep `mc`'s own script from holding `mc` alive in
    // a cycle.
    mc->addFrameScript(mc->totalFrames(), rt::Callback::from([weakMc, weakVariant, name] {
        if (auto audio = Global::audio()) audio->stopAllAudio();
        auto inner = weakMc.lock();
        if (!inner) return;
        utils::Func::stopAnimation(inner, std::max(1, inner->totalFrames() - 1));
        if (name == "A7" || name == "A5" || name == "A14") {
            if (auto variant = weakVariant.lock()) {
                variant->gotoAndStop(1);
                variant->setVisible(false);
            }
        }
    }));
}

void Reward::gc() {
    stop();
    setVisible(false);
    _flaArr.clear();
    _chosen.reset();
    utils::Debug::traceX("Reward GC");
}

}  // namespace lorvane::display

namespace lorvane::data::symbols {

void Reward::describe(rt::ClassBuilder<Reward>& b) {
    b.method("gc", [](Reward& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

// Null when the child is missing or of another type, and `gc` then does nothing.
rt::Ptr<display::Reward> Reward::reward() const {
    return std::dynamic_pointer_cast<display::Reward>(getChildByName("reward"));
}

void Reward::gc() {
    if (auto inner = reward()) inner->gc();
}

}  // namespace lorvane::data::symbols
