/*
 * Keeps a weak list of the avatars created and moves each mouth from the clip's own frame
 * listener. onCreate registers the clip and starts the listener; from then on frame takes the
 * loudness reading shared with TalkingManager and shows the label that shapeFor picks. The static
 * calls walk list(), which holds the living avatars strongly while the loop runs.
 */
#include "src/utils/TalkingAvatar.hpp"

#include <algorithm>

#include "runtime/event/Event.hpp"
#include "src/utils/TalkingManager.hpp"

namespace lorvane::utils {
namespace {

std::vector<std::weak_ptr<TalkingAvatar>>& avatars() {
    static std::vector<std::weak_ptr<TalkingAvatar>> list;
    return list;
}

}  // namespace

void TalkingAvatar::describe(rt::ClassBuilder<TalkingAvatar>& b) {
    b.property("talkEnabled", &TalkingAvatar::talkEnabled, &TalkingAvatar::setTalkEnabled)
        .method("setThreshholds", [](TalkingAvatar& a, const rt::Args& args) {
            // A missing argument becomes -1, which setThreshholds takes as "keep the present
            // level".
            auto at = [&](std::size_t i) { return i < args.size() ? args[i].toNumber() : -1.0; };
            a.setThreshholds(at(0), at(1), at(2));
            return rt::Value();
        });
}

std::vector<rt::Ptr<TalkingAvatar>> TalkingAvatar::list() {
    std::vector<rt::Ptr<TalkingAvatar>> out;
    for (const auto& w : avatars())
        if (auto a = w.lock()) out.push_back(a);
    return out;
}

void TalkingAvatar::onCreate() {
    Clip::onCreate();
    gotoAndStop(1);
    auto self = std::static_pointer_cast<TalkingAvatar>(shared_from_this());
    std::erase_if(avatars(), [](const auto& w) { return w.expired(); });
    avatars().push_back(self);
    _enabled = true;
    _setUp = true;
    gotoAndStop("closed");
    std::weak_ptr<TalkingAvatar> weak = self;
    _frames = addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([weak] {
                                   if (auto me = weak.lock()) me->frame();
                               }));
}

void TalkingAvatar::setThreshholds(double wide, double normal, double little) {
    if (wide >= 0) _wide = wide;
    if (normal >= 0) _normal = normal;
    if (little >= 0) _little = little;
}

void TalkingAvatar::setTalkEnabled(bool on) {
    _enabled = on;
    // frame returns early while talking is off, so the mouth is closed here or it would stay at
    // its last shape.
    if (!on) gotoAndStop("closed");
}

const char* TalkingAvatar::shapeFor(float loudness) const {
    // Tested from the loudest level down, so the first one reached wins: with the defaults 11, 5
    // and 0.1 a loudness of 7 gives "normal". The levels are expected in falling order.
    if (loudness >= _wide) return "wide";
    if (loudness >= _normal) return "normal";
    if (loudness >= _little) return "little";
    return "closed";
}

void TalkingAvatar::frame() {
    if (!_enabled) return;
    float loudness = 0;
    // When the spectrum can not be read, the mouth keeps its last shape.
    if (!currentLoudness(_spectrum, loudness)) return;
    gotoAndStop(shapeFor(loudness));
}

void TalkingAvatar::enableAll() {
    for (const auto& a : list()) a->setTalkEnabled(true);
}

void TalkingAvatar::enableOnly(const rt::Ptr<rt::Clip>& avatar) {
    // A null avatar equals none in the list, so it turns them all off.
    for (const auto& a : list()) a->setTalkEnabled(a == avatar);
}

void TalkingAvatar::cleanUpAll() {
    for (const auto& a : list()) {
        if (!a->_setUp) continue;
        // Only onCreate connects this listener, so a later enableAll sets the flag but moves no
        // mouth.
        a->_frames.disconnect();
        a->gotoAndStop("closed");
    }
}

}  // namespace lorvane::utils
