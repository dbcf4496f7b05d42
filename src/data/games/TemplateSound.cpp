/*
 * Plays a sound and runs a continuation once it has ended, so that callers can chain their next
 * step to it. The public functions differ only in the Kind they hand to one shared routine, which
 * calls the continuation itself when there is nothing to play and otherwise passes it on as the
 * player's callback.
 */
#include "src/data/games/TemplateSound.hpp"

#include <memory>
#include <utility>

#include "runtime/core/Trace.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data::games {

namespace {

enum class Kind { effect, speech, overlap };

void play(Kind kind, const std::string& owner, const std::string& id, std::function<void()> then) {
    auto audio = Global::audio();
    // The continuation runs before this call returns, as it does for an unknown id, so callers
    // must have their state ready beforehand.
    if (!audio) {
        if (then) then();
        return;
    }
    if (!utils::Func::getBankSound(id)) {
        rt::trace("[" + owner + "] Warning: no sound \"" + id + "\", taken as ended");
        if (then) then();
        return;
    }
    auto done = rt::Callback::from([then = std::move(then)] {
        if (then) then();
    });
    switch (kind) {
        case Kind::effect: audio->playEffect(id, done); break;
        case Kind::speech: audio->playAudio(id, done); break;
        case Kind::overlap: audio->playSound(id, done, rt::Value::dict({{"isOverlap", true}})); break;
    }
}

}  // namespace

void TemplateSound::effect(const std::string& owner, const std::string& id, std::function<void()> then) {
    play(Kind::effect, owner, id, std::move(then));
}

void TemplateSound::speech(const std::string& owner, const std::string& id, std::function<void()> then) {
    play(Kind::speech, owner, id, std::move(then));
}

void TemplateSound::overlap(const std::string& owner, const std::string& id, std::function<void()> then) {
    play(Kind::overlap, owner, id, std::move(then));
}

}  // namespace lorvane::data::games
