/*
 * Plays sounds by name through a table of keyed entries. `playSound` is the centre: it applies
 * options, files a new AudioBean under a free key and starts it, or holds it while the app is
 * paused. `playEffect`, `playAudio` and the repeat prompt go through it. An entry whose
 * `audioType` is true is weak and leaves the table when stopped; a strong one stays unless forced.
 * Timer, tween and completion callbacks hold the player weakly, so they do nothing to it once it
 * is gone.
 */
#include "src/media/Audio.hpp"

#include <algorithm>

#include "runtime/audio/SoundMixer.hpp"
#include "src/Global.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/TalkingManager.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::media {
namespace {

using utils::Debug;

/// An option that is taken only when it is a yes-no value.
bool strictFlag(const rt::Value& options, const char* key, bool fallback) {
    if (!options.isDict()) return fallback;
    const rt::Value& v = options.asDict().get(key);
    // A number such as 1 is not converted; it gives `fallback`.
    return v.isBool() ? v.asBool() : fallback;
}

// Unlike `strictFlag`, this converts whatever the key holds.
double number(const rt::Value& options, const char* key, double fallback) {
    if (!options.isDict() || !options.asDict().has(key)) return fallback;
    return options.asDict().get(key).toNumber();
}

rt::Value asList(const rt::Value& names) { return names.isList() ? names : rt::Value::list({names}); }

}  // namespace

// Starts from the mixer's present volume, so making the player does not change what is heard.
Audio::Audio() : _volume(rt::SoundMixer::soundTransform().volume) {}

Audio::~Audio() {
    if (_repeatWait) _repeatWait->reset();
}

// Arguments a script leaves out arrive as undefined or false, which matches the C++ default
// arguments.
void Audio::describe(rt::ClassBuilder<Audio>& b) {
    b.property("volume", &Audio::volume, &Audio::setVolume)
        .property("mute", &Audio::mute, &Audio::setMute)
        .property("bacVolume", &Audio::bacVolume, &Audio::setBacVolume)
        .property("currentPlayAudio", [](Audio& a) { return a.currentPlayAudio(); })
        .property("audioIsLoaded", [](Audio& a) { return rt::Value(a._loaded); }, &Audio::setAudioIsLoaded)
        .method("playSound", [](Audio& a, const rt::Args& args) {
            a.playSound(args.size() > 0 ? args[0] : rt::Value(), args.size() > 1 ? args[1] : rt::Value(),
                        args.size() > 2 ? args[2] : rt::Value());
            return rt::Value();
        })
        .method("playEffect", [](Audio& a, const rt::Args& args) {
            a.playEffect(args.size() > 0 ? args[0] : rt::Value(), args.size() > 1 ? args[1] : rt::Value());
            return rt::Value();
        })
        .method("playAudio", [](Audio& a, const rt::Args& args) {
            a.playAudio(args.size() > 0 ? args[0] : rt::Value(), args.size() > 1 ? args[1] : rt::Value());
            return rt::Value();
        })
        .method("stopAllAudio", [](Audio& a, const rt::Args& args) {
            a.stopAllAudio(!args.empty() && args[0].toBool());
            return rt::Value();
        })
        .method("stopAudioByName", [](Audio& a, const rt::Args& args) {
            if (!args.empty()) a.stopAudioByName(args[0].toString(), args.size() > 1 && args[1].toBool());
            return rt::Value();
        })
        .method("pauseAllAudio", [](Audio& a, const rt::Args&) {
            a.pauseAllAudio();
            return rt::Value();
        })
        .method("recoverAllAudio", [](Audio& a, const rt::Args&) {
            a.recoverAllAudio();
            return rt::Value();
        })
        .method("repeatSound", [](Audio& a, const rt::Args& args) {
            a.repeatSound(args.empty() ? rt::Value() : args[0]);
            return rt::Value();
        })
        .method("repeatSoundStop", [](Audio& a, const rt::Args&) {
            a.repeatSoundStop();
            return rt::Value();
        })
        .method("gc", [](Audio& a, const rt::Args&) {
            a.gc();
            return rt::Value();
        });
}

void Audio::install() { Global::audioSlot().install<Audio>(); }

// ---- playing

void Audio::playSound(const rt::Value& names, const rt::Value& callFunc, const rt::Value& options) {
    // A request dropped here does not run `callFunc`, so a caller must not count on it to move on.
    if (names.isNil() || _closed) return;

    const std::string prompt = promptFirstName();
    // A new sound cuts off a prompt that is still filed. The wait is started here if it is not
    // running, so that the prompt comes round again after the interruption.
    if (!prompt.empty() && getItem(prompt)) {
        stopAudioByName(prompt);
        if (!_repeatWait || !_repeatWait->running()) startRepeatWait(Global::REPEAT_DURATION);
    }

    auto entry = rt::make<AudioBean>(*this);
    // Only options that are present are passed on; for the others the entry keeps its own
    // defaults.
    if (options.isDict()) {
        const auto& o = options.asDict();
        if (o.has("delayBeforeFunc")) entry->setDelayRunFunc(o.get("delayBeforeFunc").toBool());
        if (o.has("delayBeforeSnd")) entry->setDelayBeforeSnd(o.get("delayBeforeSnd").toBool());
        if (o.has("delayTimeBeforeFunc")) entry->setDelayFunc(o.get("delayTimeBeforeFunc").toNumber());
        if (o.has("delayTimeBeforeSnd")) entry->setDelaySnd(o.get("delayTimeBeforeSnd").toNumber());
        if (o.has("isWeak")) entry->setAudioType(o.get("isWeak").toBool());
        // A missing `isOverlap` lets sounds overlap. The stop comes before the new entry is filed,
        // so it cannot hit that entry.
        if (o.has("isOverlap") && !o.get("isOverlap").toBool()) stopAllAudio();
    }

    const rt::Value list = asList(names);
    _item = entry;
    // An empty list has no first name, so the key used last serves as its base.
    std::string key = list.asList().empty() ? _lastKey : list.asList().front().toString();
    // Keys must be unique for lookups by name to work. With "x" filed, a second "x" becomes "x_1",
    // while the sounds to play are still taken from `list`.
    if (getItem(key)) {
        key = freeKey(key);
        Debug::traceX("Name the same bankname: ", key);
    }
    _lastKey = key;
    // Filed before the start below, so code that runs during the start can already find the entry
    // by its key.
    _table.emplace_back(key, entry);
    entry->setAudioIsLoaded(_loaded);

    // Weak, because the player owns the entry and the entry holds this callback; a strong pointer
    // would close a cycle and keep both alive.
    std::weak_ptr<Audio> weak = std::static_pointer_cast<Audio>(shared_from_this());
    entry->setOnComplete(rt::Value(rt::Callback::from([weak, callFunc] {
        // Reset before `callFunc` runs: a sound started by `callFunc` sets `_item` anew, and a
        // later reset would wipe it.
        if (auto me = weak.lock()) me->_item.reset();
        utils::Func::runFunc(callFunc);
    })));
    // While the app is inactive nothing may start to sound: the entry waits for the resume.
    if (_pausedAll) entry->holdSound(list, key);
    else entry->setSound(list, key);
}

void Audio::playEffect(const rt::Value& names, const rt::Value& callFunc) {
    Debug::traceX("Start to play effect:", names);
    // One flag shared by all sounds, not part of the entry. It is set before the start, and a
    // direct `playSound` leaves it as the last effect or voice set it.
    utils::TalkingManager::playMouth = false;
    playSound(names, callFunc, rt::Value::dict({{"isOverlap", false}}));
}

void Audio::playAudio(const rt::Value& names, const rt::Value& callFunc) {
    Debug::traceX("Start to play delay:", names);
    utils::TalkingManager::playMouth = true;
    playSound(names, callFunc, rt::Value::dict({{"delayBeforeSnd", true}, {"isOverlap", false}}));
}

std::string Audio::freeKey(const std::string& name) const {
    // The first suffix no entry uses: with x_1 gone and x, x_2 still playing, the next x is x_1.
    for (int n = 1;; ++n) {
        std::string key = name + "_" + std::to_string(n);
        if (!getItem(key)) return key;
    }
}

// ---- stopping

void Audio::stopAllAudio(bool force) {
    // `keys()` is a copy, which is needed because stopping erases from `_table` and listeners may
    // change it too. A key that has gone meanwhile is simply not found.
    for (const auto& key : keys()) stopAudioByName(key, force);
}

void Audio::stopAudioByName(const std::string& key, bool force) {
    auto entry = getItem(key);
    if (!entry) return;
    // Sent before the entry is touched, and for strong entries as well. A listener may remove the
    // entry; the local pointer keeps it alive for the lines below.
    soundEnded();
    // Force works by turning the entry weak, so the test below then removes it.
    if (force) entry->setAudioType(true);
    entry->clear();
    if (entry->audioType()) removeEntry(*entry);
}

void Audio::removeEntry(const AudioBean& entry) {
    // Compared by address, not by key, so an entry that is no longer filed cannot take out another
    // one that has since got its key.
    auto it = std::find_if(_table.begin(), _table.end(), [&](const auto& e) { return e.second.get() == &entry; });
    if (it != _table.end()) _table.erase(it);
}

void Audio::pauseAllAudio() {
    // Set before the loop, so a sound requested while entries are being paused is held too.
    _pausedAll = true;
    for (const auto& key : keys())
        if (auto e = getItem(key)) e->pauseAudio();
}

void Audio::recoverAllAudio() {
    // Cleared first, so a sound that a resumed entry sets off starts at once and is not held.
    _pausedAll = false;
    for (const auto& key : keys())
        if (auto e = getItem(key); e && e->paused()) e->resumeAudio();
}

void Audio::stopAudioGradually(const std::string& key, const rt::Value& options) {
    if (!getItem(key)) return;
    fadeStep(key, number(options, "delay", 0.08), strictFlag(options, "useFrames", false),
             strictFlag(options, "isAll", false));
}

// One step of the fade, which calls itself again after `delay`. From 0.25 the volume goes to about
// 0.15, 0.05 and then 0, and the following step clears the entry. An entry without a channel
// counts as silent and is cleared at once. The key is looked up at each step, so the fade ends
// when the entry has left the table.
void Audio::fadeStep(const std::string& key, double delay, bool useFrames, bool isAll) {
    auto entry = getItem(key);
    if (!entry) return;
    const auto& channel = entry->soundChannel();
    const double level = channel ? channel->soundTransform().volume : 0;
    if (level <= 0) {
        // `isAll` does here what `force` does in `stopAudioByName`, but `soundEnded` is not called
        // on this path.
        if (isAll) entry->setAudioType(true);
        entry->clear();
        if (entry->audioType()) removeEntry(*entry);
        return;
    }
    auto t = channel->soundTransform();
    // Not below 0: rounding would leave a strong entry at about -0.1, heard phase-inverted for good.
    t.volume = std::max(0.0, level - 0.1);
    channel->setSoundTransform(t);
    std::weak_ptr<Audio> weak = std::static_pointer_cast<Audio>(shared_from_this());
    utils::Tween::delayedCall(delay, rt::Callback::from([weak, key, delay, useFrames, isAll] {
                                  if (auto me = weak.lock()) me->fadeStep(key, delay, useFrames, isAll);
                              }),
                              {}, useFrames);
}

// ---- the repeat prompt

std::string Audio::promptFirstName() const {
    // An empty result means there is no prompt; callers test for that before looking up the key.
    if (_repeatNames.isNil()) return {};
    const rt::Value list = asList(_repeatNames);
    return list.asList().empty() ? std::string() : list.asList().front().toString();
}

void Audio::repeatSound(const rt::Value& names) {
    // The stop must come first, since it wipes `_repeatNames` and drops the timer of the previous
    // prompt.
    repeatSoundStop();
    _repeatNames = names;
    startRepeatWait(Global::REPEAT_FIRST_DURATION);
}

void Audio::startRepeatWait(int ms) {
    if (_closed) return;
    // The timer is made on first use with a repeat count of 1 and then reused, so each wait has to
    // be started explicitly.
    if (!_repeatWait) {
        _repeatWait = rt::make<rt::Timer>(ms, 1);
        std::weak_ptr<Audio> weak = std::static_pointer_cast<Audio>(shared_from_this());
        _repeatWaitDone = _repeatWait->addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::Callback::from([weak] {
                                                            if (auto me = weak.lock()) me->repeatWaitEnded();
                                                        }));
    }
    // A wait already running is abandoned and the full `ms` counts from now.
    _repeatWait->reset();
    _repeatWait->setDelay(ms);
    _repeatWait->start();
}

void Audio::repeatWaitEnded() {
    _repeatWait->reset();
    // The shorter first delay applies once; from here on the waits use `REPEAT_DURATION`.
    _repeatWait->setDelay(Global::REPEAT_DURATION);
    if (_repeatNames.isNil()) return;
    const bool busy = std::any_of(_table.begin(), _table.end(), [](const auto& e) { return e.second->isPlaying(); });
    // While some entry is playing, the prompt does not talk over it but waits another full period.
    if (busy) {
        _repeatWait->start();
        return;
    }
    std::weak_ptr<Audio> weak = std::static_pointer_cast<Audio>(shared_from_this());
    // The next wait starts from the completion callback, so the pause is counted from the end of
    // the prompt, not its beginning. `repeatSoundStop` may have dropped the timer by then, hence
    // the check.
    playSound(_repeatNames, rt::Value(rt::Callback::from([weak] {
                  if (auto me = weak.lock(); me && me->_repeatWait && !me->_closed) me->_repeatWait->start();
              })));
}

void Audio::repeatSoundStop() {
    // The name has to be read before `_repeatNames` is cleared, or the playing prompt could not be
    // found.
    const std::string prompt = promptFirstName();
    if (!prompt.empty() && getItem(prompt)) stopAudioByName(prompt);
    _repeatNames = rt::Value();
    _repeatWaitDone.disconnect();
    if (_repeatWait) _repeatWait->reset();
    _repeatWait.reset();
}

// ---- volume

void Audio::applyMixerVolume() const {
    // The present transform is read and only its volume replaced, so its other settings survive.
    // Muting leaves `_volume` alone, which lets unmuting bring back the old level.
    auto t = rt::SoundMixer::soundTransform();
    t.volume = _mute ? 0 : _volume;
    rt::SoundMixer::setSoundTransform(t);
}

void Audio::setVolume(double v) {
    // Held within 0 to 1: 1.4 is stored as 1 and -0.2 as 0.
    _volume = std::clamp(v, 0.0, 1.0);
    applyMixerVolume();
}

void Audio::setMute(bool on) {
    _mute = on;
    applyMixerVolume();
}

void Audio::setBacVolume(double v) {
    _bacVolume = std::clamp(v, 0.0, 1.0);
    // The value is stored even when no clip source is set. Only clips listed at this moment are
    // changed; one that appears later must be given `bacVolume` by its owner.
    if (!backgroundClips) return;
    for (const auto& clip : backgroundClips())
        if (clip) clip->setSoundVolume(_bacVolume);
}

void Audio::setAudioIsLoaded(bool loaded) {
    // Handed to entries made from now on; those already in the table are not told.
    _loaded = loaded;
    applyMixerVolume();
}

double Audio::getVolumeByName(const std::string& key) const {
    auto e = getItem(key);
    // 0 can mean a silent sound, an unknown key or an entry without a channel.
    return e && e->soundChannel() ? e->soundChannel()->soundTransform().volume : 0;
}

void Audio::setVolumeByName(const std::string& key, double v) {
    auto e = getItem(key);
    if (!e || !e->soundChannel()) return;
    auto t = e->soundChannel()->soundTransform();
    t.volume = v;
    e->soundChannel()->setSoundTransform(t);
}

// ---- the table

rt::Ptr<AudioBean> Audio::getItem(const std::string& key) const {
    // A linear search in filing order; `playSound` keeps keys unique, so the first match is the
    // one meant.
    for (const auto& [k, e] : _table)
        if (k == key) return e;
    return nullptr;
}

std::vector<std::string> Audio::keys() const {
    std::vector<std::string> out;
    out.reserve(_table.size());
    for (const auto& e : _table) out.push_back(e.first);
    return out;
}

void Audio::clearItem(const std::string& key) {
    auto e = getItem(key);
    if (!e || !e->audioType()) return;
    // Only takes the entry out of the table; unlike `stopAudioByName` it does not call `clear` on
    // it.
    removeEntry(*e);
    Debug::traceX("[", key, "] is deleted and now it's [", "", "] in the audio bank.");
}

rt::Value Audio::currentPlayAudio() const { return _item ? _item->currentAudio() : rt::Value(); }

void Audio::gc() {
    stopAllAudio(true);
    repeatSoundStop();
    _table.clear();
    _mute = false;
    _volume = 1;
    // The mixer is shared, so full volume is put back there for whatever plays after this player.
    applyMixerVolume();
    // From here on `playSound` and `startRepeatWait` return at once.
    _closed = true;
}

}  // namespace lorvane::media
