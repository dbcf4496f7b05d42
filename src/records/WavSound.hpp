#pragma once
#include <cstdint>
#include <span>

#include "runtime/audio/SoundChannel.hpp"
#include "runtime/audio/SoundTransform.hpp"
#include "runtime/core/Object.hpp"
#include "src/records/AudioSamples.hpp"

namespace lorvane::records {

class WavSoundPlayer;

/// A sound made from WAV bytes in memory (the learner's recording), decoded at once and played through
/// the one software mixer, `player()`. One frame of the sound is mixed into each output frame, so it
/// plays at 44100 frames a second whatever its own rate. Main thread only.
///
///     auto sound = rt::make<WavSound>(recorder->output()->data);   // rt::Error on bytes that are no WAV
///     sound->play();
///     WavSound::player()->playingWavSounds().back()->setCallBack(onEnd);
class WavSound : public rt::Object {
    RT_OBJECT(WavSound, rt::Object)

public:
    explicit WavSound(std::span<const std::uint8_t> bytes, AudioSetting playback = AudioSetting());
    static void describe(rt::ClassBuilder<WavSound>& b);

    /// Decodes other bytes in place of the current ones; throws an rt::Error (and keeps the current
    /// ones) when they are no WAV file it reads.
    void loadWav(std::span<const std::uint8_t> bytes, AudioSetting playback = AudioSetting());

    /// Plays from `startTime` ms, `loops` more times after the first (each pass from `startTime`): adds a
    /// channel at the end of the mixer's list and returns its control channel, whose volume and pan the
    /// mixer reads at every pass and which makes no sound itself. A start time past `length` throws.
    rt::Ptr<rt::SoundChannel> play(double startTime = 0, int loops = 0, const rt::SoundTransform& transform = {});
    /// Removes every channel of this sound from the mixer.
    void stop();

    /// Milliseconds: frames / sample rate x 1000.
    [[nodiscard]] double length() const { return _length; }
    [[nodiscard]] double bytesLoaded() const { return _bytes; }
    [[nodiscard]] double bytesTotal() const { return _bytes; }
    [[nodiscard]] const AudioSamples& samples() const { return _samples; }
    [[nodiscard]] const AudioSetting& playbackSetting() const { return _playback; }

    /// The one mixer, made on first use; it plays for the rest of the run.
    [[nodiscard]] static const rt::Ptr<WavSoundPlayer>& player();

private:
    AudioSamples _samples;
    AudioSetting _playback;
    double _length = 0;
    double _bytes = 0;
};

}  // namespace lorvane::records
