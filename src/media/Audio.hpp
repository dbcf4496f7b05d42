#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/time/Timer.hpp"
#include "src/media/AudioBean.hpp"

namespace lorvane::media {

/// The one player of voices and effects, `Global::audio()`: plays sounds of the module's audio bank by
/// name, alone or in lists with pauses and a callback, keeps the repeat prompt, pauses and resumes
/// everything with the app, and owns the master volume, the mute switch and the background volume of
/// animation and game clips. Main thread only.
///
///     auto audio = Global::audio();
///     audio->playAudio(rt::Value::list({"GE_02_07_001", "GE_02_07_002"}), onSpoken);  // a voice
///     audio->playEffect("sfxClickShort");     // an effect: stops speech, never moves a mouth
///     audio->repeatSound("GE_02_07_005");     // asked again while the learner is idle
///     audio->stopAllAudio(true);              // a slide change: everything, strong entries too
class Audio : public rt::EventDispatcher {
    RT_OBJECT(Audio, rt::EventDispatcher)

public:
    /// Sent each time a sound of any entry starts playing.
    static constexpr const char* START_PLAY_AUDIO = "START_PLAY_AUDIO";
    /// Sent each time a sound ends by itself, and on every stop request for a key that has an entry.
    static constexpr const char* COMPLETE = "AUDIO_COMPLETE";
    static constexpr const char* SOUND_DONE = "AUDIO_SOUND_DONE";
    static constexpr const char* SUB_AUDIO_DONE = "AUDIO_SUB_AUDIO_DONE";

    Audio();
    ~Audio() override;
    static void describe(rt::ClassBuilder<Audio>& b);
    /// Installs the player as the hub's audio singleton (the start-up shell and tests call it once).
    static void install();

    /// The clips whose sound follows the background volume (the work flow's animation and game clips);
    /// the work flow sets it.
    static inline std::function<std::vector<rt::Ptr<rt::Clip>>()> backgroundClips;

    // ---- playing
    /// Makes and starts an entry for `names` (a name, a number or a list). Options: delayBeforeSnd,
    /// delayTimeBeforeSnd, delayBeforeFunc, delayTimeBeforeFunc, isWeak, isOverlap.
    void playSound(const rt::Value& names, const rt::Value& callFunc = {}, const rt::Value& options = {});
    /// An effect: no lip sync, every weak entry stopped first.
    void playEffect(const rt::Value& names, const rt::Value& callFunc = {});
    /// A voice: lip sync, a pause before each sound, every weak entry stopped first.
    void playAudio(const rt::Value& names, const rt::Value& callFunc = {});

    // ---- stopping
    void stopAllAudio(bool force = false);
    /// A stop request: "AUDIO_COMPLETE" when the key has an entry, then a weak entry (or any with
    /// `force`) stops and leaves the table.
    void stopAudioByName(const std::string& key, bool force = false);
    /// Fades the entry out by 0.1 every `delay` seconds (options delay 0.08, useFrames, isAll) and
    /// stops it without its callback.
    void stopAudioGradually(const std::string& key, const rt::Value& options = {});
    /// Pauses every entry (the app is deactivated); until `recoverAllAudio` a new entry waits paused
    /// and starts at the resume.
    void pauseAllAudio();
    /// Resumes the paused entries and starts those that waited.
    void recoverAllAudio();

    // ---- the repeat prompt
    /// Plays `names` after 5 s of quiet, then 11 s after each time it was heard.
    void repeatSound(const rt::Value& names);
    void repeatSoundStop();
    /// The names the repeat prompt plays; undefined while none is set.
    [[nodiscard]] const rt::Value& repeatNames() const { return _repeatNames; }

    // ---- volume
    [[nodiscard]] double volume() const { return _volume; }
    void setVolume(double v);
    [[nodiscard]] bool mute() const { return _mute; }
    void setMute(bool on);
    [[nodiscard]] double bacVolume() const { return _bacVolume; }
    void setBacVolume(double v);
    [[nodiscard]] double getVolumeByName(const std::string& key) const;
    void setVolumeByName(const std::string& key, double v);
    void setAudioIsLoaded(bool loaded);

    // ---- the table
    [[nodiscard]] rt::Ptr<AudioBean> getItem(const std::string& key) const;
    /// Removes a weak entry from the table (traced); a strong one stays.
    void clearItem(const std::string& key);
    /// The names of the entry `playSound` made last; none once any entry has ended by itself.
    [[nodiscard]] rt::Value currentPlayAudio() const;
    /// The keys in the table, in the order they were filed.
    [[nodiscard]] std::vector<std::string> keys() const;

    /// Stops everything by force, unmutes, volume 1; the player plays nothing afterwards.
    void gc();

private:
    friend class AudioBean;
    /// Takes `entry` out of the table when its own slot holds it.
    void removeEntry(const AudioBean& entry);
    void entryEnded();
    void soundStarted() { dispatchEvent(START_PLAY_AUDIO); }
    void soundEnded() { dispatchEvent(COMPLETE); }
    void applyMixerVolume() const;
    [[nodiscard]] std::string freeKey(const std::string& name) const;
    void startRepeatWait(int ms);
    void repeatWaitEnded();
    void fadeStep(const std::string& key, double delay, bool useFrames, bool isAll);
    [[nodiscard]] std::string promptFirstName() const;

    std::vector<std::pair<std::string, rt::Ptr<AudioBean>>> _table;
    double _volume;
    bool _mute = false;
    bool _loaded = true;
    bool _closed = false;
    /// Between `pauseAllAudio` and `recoverAllAudio`.
    bool _pausedAll = false;
    double _bacVolume = 1;
    rt::Ptr<AudioBean> _item;
    std::string _lastKey;
    rt::Value _repeatNames;
    rt::Ptr<rt::Timer> _repeatWait;
    rt::ScopedConnection _repeatWaitDone;
    rt::Callback _repeatHeard;
};

}  // namespace lorvane::media
