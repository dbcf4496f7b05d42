#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/audio/AudioFormat.hpp"
#include "runtime/audio/SoundTransform.hpp"
#include "runtime/event/EventDispatcher.hpp"

namespace rt {

class Sound;
namespace audio {
class Mixer;
}

/// One playing of a sound, made by `Sound::play`. Its position and its "soundComplete" event follow the
/// mixed stream as the device plays it, so they hold on the virtual clock: a 1000 ms sound played at
/// t = 0 reports position 500 at t = 500 and completes at t = 1000. A stopped channel keeps its
/// position and sends no event. Main thread only.
///
///     auto channel = sound->play(0, 0, {0.5});
///     channel->addEventListener(rt::Event::SOUND_COMPLETE, onDone);
///     channel->setSoundTransform({1.0, -1.0});   // full volume, left only, from now on
class SoundChannel : public EventDispatcher {
    RT_OBJECT(SoundChannel, EventDispatcher)

public:
    SoundChannel() = default;
    static void describe(ClassBuilder<SoundChannel>& b);

    /// Milliseconds into the sound of what is heard now (within the current loop; the sound's length
    /// once it has ended).
    [[nodiscard]] double position() const;
    [[nodiscard]] SoundTransform soundTransform() const { return _transform; }
    /// Takes effect for the samples mixed from now on. Kept as given; the mixer hears the volume within
    /// 0 to 1.
    void setSoundTransform(const SoundTransform& transform);
    /// The highest level (0 to 1, after this channel's volume and pan) of each side in the latest mixed block.
    [[nodiscard]] double leftPeak() const { return _leftPeak; }
    [[nodiscard]] double rightPeak() const { return _rightPeak; }
    /// Stops the channel where it is heard now; no "soundComplete" follows.
    void stop();
    /// True from `play` until the channel ends or is stopped.
    [[nodiscard]] bool isPlaying() const { return !_done; }

private:
    friend class audio::Mixer;
    using StreamFrame = audio::StreamFrame;
    static constexpr StreamFrame UNKNOWN_END = std::numeric_limits<StreamFrame>::max();

    [[nodiscard]] double positionAt(StreamFrame played) const;

    // What it plays: decoded frames, or a sample-fed sound's queue.
    std::shared_ptr<const std::vector<float>> _pcm;
    std::weak_ptr<Sound> _feeder;
    std::vector<float> _queue;      // fed frames not mixed yet, interleaved, from _queueRead on
    std::size_t _queueRead = 0;     // in samples
    double _fedAsked = 0;           // frames handed over by sample requests so far
    bool _fedShort = false;         // the last request came back short: the sound ends after the queue

    std::int64_t _offset = 0;       // frame of the sound where each loop starts
    std::int64_t _passFrames = 0;   // frames of one loop
    std::int64_t _passes = 1;
    StreamFrame _streamStart = 0;   // the stream frame where it is first heard
    StreamFrame _streamEnd = UNKNOWN_END;
    std::int64_t _mixed = 0;        // frames of this channel mixed so far

    SoundTransform _transform;
    /// A volume that multiplies the transform's, read at every mix (a clip's timeline sound volume).
    std::function<double()> _volumeSource;
    double _leftPeak = 0;
    double _rightPeak = 0;
    bool _done = false;
    double _finalPosition = 0;
};

}  // namespace rt
