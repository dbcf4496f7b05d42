#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/audio/AudioDevice.hpp"
#include "runtime/audio/AudioFormat.hpp"
#include "runtime/audio/SoundTransform.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/time/Loop.hpp"

namespace rt {
class Sound;
class SoundChannel;
class Microphone;
}  // namespace rt

namespace rt::audio {

class Spectrum;

/// The engine behind Sound, SoundChannel, SoundMixer and Microphone: it mixes the playing channels on
/// the main thread into the device a little ahead of what it has played, asks sample-fed sounds for
/// frames, sends the channels' end events when the device reaches them and hands the microphone its
/// samples. It runs as a task on rt::Loop::main() while anything plays, records or listens.
/// Main thread only; app code uses the public classes instead.
class Mixer {
public:
    static constexpr int SPECTRUM_BINS = 256;

    [[nodiscard]] static Mixer& instance();
    ~Mixer();

    /// Replaces the device: the stream restarts at frame 0, every channel stops without an event.
    void setDevice(std::unique_ptr<AudioDevice> device);
    /// Plays out what is due by now and closes the device (finishing its files); a silent virtual
    /// device takes its place.
    void closeDevice();
    /// Drops every channel and the microphone's capture and restarts on a fresh virtual device (tests).
    void reset();

    /// Starts a channel heard from now on; `volumeSource`, when given, scales it at every mix.
    [[nodiscard]] Ptr<SoundChannel> play(const Ptr<Sound>& sound, double startMs, int loops, const SoundTransform& t,
                                         std::function<double()> volumeSource = {});
    void stop(SoundChannel& channel);
    void stopAll();

    [[nodiscard]] const SoundTransform& masterTransform() const { return _master; }
    void setMasterTransform(const SoundTransform& t);
    void setChannelTransform(SoundChannel& channel, const SoundTransform& t);

    /// The stream frame heard now.
    [[nodiscard]] StreamFrame playedFrame();
    /// 256 magnitudes of the left channel then 256 of the right, of the last 512 frames heard.
    void computeSpectrum(std::array<float, 2 * SPECTRUM_BINS>& out);

    /// The microphone that gets the captured samples while it is attached (weak: the microphone
    /// outlives nothing here). False when the device has no microphone to open.
    bool attachMicrophone(const Ptr<Microphone>& mic);
    void detachMicrophone(const Microphone* mic);
    /// Hands the attached microphone what the device has captured up to now, outside the service.
    void captureNow();

    /// Runs one service now: mixes up to the device's need, sends due end events and microphone blocks.
    void service();

private:
    Mixer();
    void arm(double delayMs);
    void restartStream();
    void followClock();
    /// Mixes up to what the device needs now, so that a change applies from this very moment. Asks no
    /// sound for frames: the fed ones are kept ahead by more than a service period.
    void catchUp();
    void topUpFed(StreamFrame frames);
    void renderTo(StreamFrame target);
    void render(float* out, std::size_t frames);
    void finishEnded(StreamFrame played);
    void deliverMicrophone();
    [[nodiscard]] bool hasWork() const;
    [[nodiscard]] bool anyAudible() const;
    [[nodiscard]] AudioDevice& device();

    std::unique_ptr<AudioDevice> _device;
    std::vector<Ptr<SoundChannel>> _channels;
    SoundTransform _master;
    StreamFrame _writeHead = 0;
    Loop::TaskId _task = 0;
    double _lastClock = 0;
    std::uint64_t _loopResets = 0;
    std::vector<float> _scratch;
    // The last frames written, for the spectrum: a ring indexed by stream frame.
    std::vector<float> _history;
    std::unique_ptr<Spectrum> _spectrum;
    std::weak_ptr<Microphone> _mic;
    std::vector<float> _micScratch;
};

}  // namespace rt::audio
