/*
 * Connects clip timelines to the mixer: the installed hook resolves a sound's name, then plays it
 * with a volume callback tied to the clip.
 */
#include "runtime/audio/TimelineSounds.hpp"

#include "runtime/audio/Mixer.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Timeline.hpp"

namespace rt::audio {

Ptr<SoundChannel> playForClip(Clip& clip, const Ptr<Sound>& sound, int loops) {
    // Held weakly, so a playing sound doesn't keep its clip alive.
    std::weak_ptr<Clip> weak = std::static_pointer_cast<Clip>(clip.shared_from_this());
    // Shared, so copies of the callback see the same last volume; read now in case the clip goes
    // before the first mix.
    auto last = std::make_shared<double>(clip.timelineSoundVolume());
    return Mixer::instance().play(sound, 0, loops, {}, [weak, last] {
        if (auto c = weak.lock()) *last = c->timelineSoundVolume();
        return *last;
    });
}

void installTimelineSounds(TimelineSoundResolver resolve) {
    if (!resolve) {
        // An empty resolver removes the hook, as calling it would throw.
        Clip::setTimelineSoundHook(nullptr);
        return;
    }
    Clip::setTimelineSoundHook([resolve = std::move(resolve)](Clip& clip, const TimelineSound& s) {
        auto sound = resolve(clip, s.sound);
        if (!sound) {
            trace("Sound: the timeline sound \"" + s.sound + "\" is not found");
            return;
        }
        playForClip(clip, sound, s.loops);
    });
}

}  // namespace rt::audio
