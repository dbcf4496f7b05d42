#pragma once
#include <string>

#include "runtime/audio/SoundChannel.hpp"
#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/time/Timer.hpp"

namespace lorvane::media {

class Audio;

/// One playing entry of the audio player: a list of sound names played one after the other, with
/// optional pauses before each sound and before the callback, and a completion callback that runs only
/// when the entry ends by itself. Weak entries (the default) end at any stop request; strong ones only at
/// a forced stop. Made only by `Audio::playSound`; owned by the player's table while it plays.
class AudioBean : public rt::Object {
    RT_OBJECT(AudioBean, rt::Object)

public:
    /// Milliseconds of each pause unless set otherwise.
    static constexpr int DEFAULT_PAUSE = 500;

    explicit AudioBean(Audio& owner);
    ~AudioBean() override;
    static void describe(rt::ClassBuilder<AudioBean>& b);

    /// Starts the entry with `names` under `key`; a value that is not a list is an rt::Error.
    void setSound(const rt::Value& names, const std::string& key, bool replay = true);
    /// The entry made while the player is paused: it counts as paused and starts with `names` at
    /// `resumeAudio`, so nothing starts to sound meanwhile.
    void holdSound(const rt::Value& names, const std::string& key);
    /// Plays the list again from its first name; nothing while paused or not loaded.
    void replay();
    void pauseAudio();
    void resumeAudio();
    /// Stops a weak entry: drops its callback, resets both pauses, stops its channel, forgets its lists
    /// and its pause. A strong entry is left as it is.
    void clear();
    /// The same for any entry, keeping the callback.
    void clearSelf();

    // ---- settings (pauses in seconds, stored as whole milliseconds)
    void setDelaySnd(double seconds);
    void setDelayFunc(double seconds);
    void setDelayBeforeSnd(bool on) { _delayBeforeSnd = on; }
    void setDelayRunFunc(bool on) { _delayBeforeFunc = on; }
    /// True for a weak entry.
    [[nodiscard]] bool audioType() const { return _weak; }
    void setAudioType(bool weak) { _weak = weak; }
    void setOnComplete(const rt::Value& callback) { _onComplete = callback; }
    void setAudioIsLoaded(bool loaded) { _loaded = loaded; }

    // ---- state
    [[nodiscard]] const std::string& key() const { return _key; }
    [[nodiscard]] bool paused() const { return _paused; }
    /// From the start of its list, pauses between sounds included, to the end of its last sound.
    [[nodiscard]] bool isPlaying() const { return _playing; }
    [[nodiscard]] const rt::Ptr<rt::SoundChannel>& soundChannel() const { return _channel; }
    /// The names being played.
    [[nodiscard]] const rt::Value& currentAudio() const { return _names; }

private:
    /// The next sound, after the pause before it when that is on.
    void nextSound();
    void advance();
    void playCurrent(double from, bool announce);
    void onSoundComplete();
    void endCheck();
    void finish();
    void stopEverything();
    [[nodiscard]] rt::Ptr<AudioBean> self();

    Audio* _owner;  // the player outlives its entries
    std::string _key;
    rt::Value _names;
    rt::Value _kept;
    int _index = -1;
    rt::Ptr<rt::Object> _sound;
    rt::Ptr<rt::SoundChannel> _channel;
    rt::ScopedConnection _channelDone;
    double _pausedAt = -1;
    bool _weak = true;
    bool _delayBeforeSnd = false;
    bool _delayBeforeFunc = false;
    bool _loaded = false;
    bool _replay = true;
    bool _paused = false;
    bool _interruptedPause = false;
    /// The list `holdSound` keeps for the resume; nil when none waits.
    rt::Value _heldNames;
    bool _playing = false;
    rt::Ptr<rt::Timer> _pauseBeforeSound;
    rt::Ptr<rt::Timer> _pauseBeforeFunc;
    rt::ScopedConnection _soundPauseDone;
    rt::ScopedConnection _funcPauseDone;
    rt::Value _onComplete;
};

}  // namespace lorvane::media
