/*
 * Replays the shared karaoke on a click, and does nothing while there is none.
 */
#include "src/display/ButtonControlAudioReplay.hpp"

#include "src/Global.hpp"
#include "src/text/TextKaraoke.hpp"

namespace lorvane::display {

void ButtonControlAudioReplay::describe(rt::ClassBuilder<ButtonControlAudioReplay>& b) {
    b.property("audioName", [](ButtonControlAudioReplay& o) { return o.audioName; },
               [](ButtonControlAudioReplay& o, const rt::Value& v) { o.audioName = v; });
}

void ButtonControlAudioReplay::action() {
    auto karaoke = Global::speechKaraoke();
    if (!karaoke) return;
    // Cleared before the replay starts and not put back here, so whoever needs it must set it
    // again.
    karaoke->setOnComplete({});
    karaoke->replay();
}

}  // namespace lorvane::display
