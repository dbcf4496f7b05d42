#pragma once
#include <functional>
#include <string>

#include "runtime/audio/Sound.hpp"

namespace rt {
class Clip;
}

namespace rt::audio {

/// Finds the sound a timeline names: a sound class of the clip's package or a file (the load layer
/// knows which); null when there is none.
using TimelineSoundResolver = std::function<Ptr<Sound>(Clip& clip, const std::string& reference)>;

/// Makes the clips' timelines play their sounds through `resolve`: each at the clip's timeline sound
/// volume (its own times that of every enclosing clip), followed while it plays, so a clip whose volume
/// changes changes its sounds at once. A reference that resolves to nothing is traced and skipped.
void installTimelineSounds(TimelineSoundResolver resolve);

/// Plays `sound` as `clip`'s timeline plays it: at the clip's timeline sound volume, followed while
/// the clip lives (the last volume stays once it is gone).
Ptr<SoundChannel> playForClip(Clip& clip, const Ptr<Sound>& sound, int loops);

}  // namespace rt::audio
