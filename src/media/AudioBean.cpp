/*
 * Plays a list of sound names one after another, driven by timer and channel events. `setSound`
 * stores the list, `nextSound` waits out the optional pause, `advance` looks up the name and
 * `playCurrent` starts it; the channel's completion returns through `onSoundComplete` to
 * `endCheck`, which goes on to the next name or leads to `finish`. They share `_index`, which is
 * -1 before the first name. The loaded flag must be set before `setSound`, or the entry goes to
 * its end without a sound.
 */
#include "src/media/AudioBean.hpp"

#include <cmath>
#include <utility>

#include "runtime/audio/Sound.hpp"
#include "runtime/core/Error.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::media {
namespace {

rt::Ptr<rt::Timer> pauseTimer() { return rt::make<rt::Timer>(AudioBean::DEFAULT_PAUSE, 1); }

}  // namespace

AudioBean::AudioBean(Audio& owner)
    : _owner(&owner), _pauseBeforeSound(pauseTimer()), _pauseBeforeFunc(pauseTimer()) {}

AudioBean::~AudioBean() {
    _pauseBeforeSound->reset();
    _pauseBeforeFunc->reset();
    if (_channel) _channel->stop();
}

void AudioBean::describe(rt::ClassBuilder<AudioBean>& b) {
    b.property("paused", &AudioBean::paused)
        .property("isPlaying", &AudioBean::isPlaying)
        .property("audioType", &AudioBean::audioType, &AudioBean::setAudioType)
        .property("soundChannel", [](AudioBean& a) { return rt::Value(a.soundChannel()); })
        .property("currentAudio", [](AudioBean& a) { return a.currentAudio(); })
        .method("replay", [](AudioBean& a, const rt::Args&) {
            a.replay();
            return rt::Value();
        });
}

rt::Ptr<AudioBean> AudioBean::self() { return std::static_pointer_cast<AudioBean>(shared_from_this()); }

void AudioBean::setDelaySnd(double seconds) {
    // The inner cast drops fractions of a millisecond: 1.2345 s becomes 1234.
    _pauseBeforeSound->setDelay(static_cast<double>(static_cast<long long>(seconds * 1000)));
}

void AudioBean::setDelayFunc(double seconds) {
    _pauseBeforeFunc->setDelay(static_cast<double>(static_cast<long long>(seconds * 1000)));
}

void AudioBean::setSound(const rt::Value& names, const std::string& key, bool replay) {
    if (!names.isList())
        throw rt::Error(
            "[ERROR] (Audio) Function \"setSound\" was sent either a non-Array parameter, a null parameter, or an "
            "empty Array. Please resolve.");
    _key = key;
    _replay = replay;
    _names = names;
    // With `replay` false an earlier kept list stays, so after [a] with true and [b] with false,
    // `replay()` plays [a] again.
    if (replay || _kept.isNil()) _kept = names;
    _index = -1;
    if (!_loaded) {
        // `endCheck` plays nothing while `_loaded` is false, but it still leads to the completion
        // callback.
        endCheck();
        return;
    }
    nextSound();
}

void AudioBean::holdSound(const rt::Value& names, const std::string& key) {
    _key = key;
    _heldNames = names;
    _paused = true;
}

void AudioBean::replay() {
    if (_paused || !_loaded) return;
    // Copied first, because `stopEverything` empties `_names`. If no list was ever set, an empty
    // one passes the check in `setSound` and the entry simply ends.
    const rt::Value list = _replay ? _names : _kept;
    stopEverything();
    setSound(list.isList() ? list : rt::Value::list(), _key, _replay);
}

void AudioBean::nextSound() {
    _playing = true;
    if (!_delayBeforeSnd) {
        advance();
        return;
    }
    // The entry owns the timer and the timer holds this listener, so a strong pointer here would
    // form a cycle and keep the entry alive.
    std::weak_ptr<AudioBean> weak = self();
    _soundPauseDone = _pauseBeforeSound->addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::Callback::from([weak] {
        if (auto me = weak.lock()) {
            me->_soundPauseDone.disconnect();
            me->advance();
        }
    }));
    _pauseBeforeSound->reset();
    _pauseBeforeSound->start();
}

void AudioBean::advance() {
    ++_index;
    const auto& list = _names.asList();
    // Reached with an empty list: `_index` goes from -1 to 0, which is not below size 0.
    if (_index >= static_cast<int>(list.size())) {
        endCheck();
        return;
    }
    _sound = utils::Func::getBankSound(list[_index].toString());
    if (!std::dynamic_pointer_cast<rt::Sound>(_sound)) {
        // A name without a sound costs only its pause.
        _sound.reset();
        endCheck();
        return;
    }
    playCurrent(0, true);
}

void AudioBean::playCurrent(double from, bool announce) {
    auto sound = std::static_pointer_cast<rt::Sound>(_sound);
    _channel = sound->play(from);
    std::weak_ptr<AudioBean> weak = self();
    _channelDone = _channel->addEventListener(rt::Event::SOUND_COMPLETE, rt::Callback::from([weak] {
                                                  if (auto me = weak.lock()) me->onSoundComplete();
                                              }));
    // A resumed sound passes false, since the owner was told of it when it first started.
    if (announce) _owner->soundStarted();
}

void AudioBean::onSoundComplete() {
    auto keep = self();
    _channelDone.disconnect();
    _owner->soundEnded();
    _channel.reset();
    _playing = false;
    endCheck();
}

void AudioBean::endCheck() {
    // With two names, `_index` 0 gives 1 < 2 and goes on; `_index` 1 gives 2 < 2, which ends the
    // list.
    if (_loaded && _names.isList() && _index + 1 < static_cast<int>(_names.asList().size())) {
        nextSound();
        return;
    }
    _playing = false;
    if (_delayBeforeFunc) {
        std::weak_ptr<AudioBean> weak = self();
        _funcPauseDone = _pauseBeforeFunc->addEventListener(rt::TimerEvent::TIMER_COMPLETE,
                                                            rt::Callback::from([weak] {
                                                                if (auto me = weak.lock()) me->finish();
                                                            }));
        _pauseBeforeFunc->reset();
        _pauseBeforeFunc->start();
        return;
    }
    finish();
}

void AudioBean::finish() {
    // `removeEntry` may release the owner's reference to this entry; `keep` holds it alive until
    // the callback has run.
    auto keep = self();
    _funcPauseDone.disconnect();
    _sound.reset();
    _channel.reset();
    _index = -1;
    _weak = true;
    _owner->removeEntry(*this);
    // Taken out of the member before it runs, so one callback cannot run twice and a new one set
    // meanwhile is not lost.
    const rt::Value callback = std::exchange(_onComplete, rt::Value());
    utils::Func::runFunc(callback);
}

void AudioBean::pauseAudio() {
    _paused = true;
    if (_pauseBeforeSound->running()) {
        _pauseBeforeSound->stop();
        _interruptedPause = true;
    }
    if (_channel) {
        // The position is read before the channel is dropped, and the listener goes before
        // `stop()`, so that stopping cannot count as the sound's end. A second call finds no
        // channel and keeps the first position.
        _pausedAt = _channel->position();
        _channelDone.disconnect();
        _channel->stop();
        _channel.reset();
    }
}

void AudioBean::resumeAudio() {
    if (!_paused) return;
    _paused = false;
    if (!_heldNames.isNil()) {
        const rt::Value names = std::exchange(_heldNames, rt::Value());
        setSound(names, _key);
    } else if (_pausedAt >= 0 && _sound) {
        const double from = std::exchange(_pausedAt, -1);
        playCurrent(from, false);
    } else if (_interruptedPause) {
        _interruptedPause = false;
        _soundPauseDone.disconnect();
        // The rest of the interrupted pause is not waited for; the next name starts at once.
        advance();
    }
}

void AudioBean::stopEverything() {
    // Listeners are cut before the timers and the channel stop, so nothing here can re-enter
    // `advance`, `finish` or `onSoundComplete`. `_kept`, `_key` and `_replay` stay, because
    // `replay()` needs them afterwards.
    _soundPauseDone.disconnect();
    _funcPauseDone.disconnect();
    _pauseBeforeSound->reset();
    _pauseBeforeFunc->reset();
    _channelDone.disconnect();
    if (_channel) _channel->stop();
    _channel.reset();
    _sound.reset();
    _names = rt::Value();
    _heldNames = rt::Value();
    _index = -1;
    _pausedAt = -1;
    _paused = false;
    _interruptedPause = false;
    _playing = false;
}

void AudioBean::clear() {
    if (!_weak) return;
    _onComplete = rt::Value();
    stopEverything();
}

void AudioBean::clearSelf() { stopEverything(); }

}  // namespace lorvane::media
