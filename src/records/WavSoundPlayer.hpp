#pragma once
#include <vector>

#include "runtime/audio/Sound.hpp"
#include "runtime/core/Object.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "src/records/AudioSamples.hpp"
#include "src/records/WavSoundChannel.hpp"

namespace lorvane::records {

/// The software mixer of every `WavSound`: one endless sample-fed sound whose every request gets
/// `MAX_BUFFERSIZE` frames, the sum of all channels in the order they were started, unclipped. Finished
/// channels stay in the list, silent, until `stop` or `stopAll` removes them. Reached as
/// `WavSound::player()`.
class WavSoundPlayer : public rt::Object {
    RT_OBJECT(WavSoundPlayer, rt::Object)

public:
    static constexpr std::size_t MAX_BUFFERSIZE = 8192;

    WavSoundPlayer();
    void onCreate() override;
    static void describe(rt::ClassBuilder<WavSoundPlayer>& b);

    [[nodiscard]] const std::vector<rt::Ptr<WavSoundChannel>>& playingWavSounds() const { return _channels; }
    /// Appends a channel (what `WavSound::play` does).
    void add(rt::Ptr<WavSoundChannel> channel);
    /// Removes `channel`.
    void stop(const rt::Ptr<WavSoundChannel>& channel);
    /// Removes every channel of `sound`.
    void stopAll(const WavSound& sound);

private:
    void mix(rt::SampleDataEvent& request);
    /// Starts the output sound again when something stopped it (the stop of every sound, a new device).
    void keepOutputPlaying();

    AudioSamples _mix;
    std::vector<rt::Ptr<WavSoundChannel>> _channels;
    rt::Ptr<rt::Sound> _output = rt::make<rt::Sound>();
    rt::Ptr<rt::SoundChannel> _outputChannel;
};

}  // namespace lorvane::records
