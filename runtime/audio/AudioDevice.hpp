#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "runtime/audio/AudioFormat.hpp"

namespace rt::audio {

/// Where the mixed stream goes and where the microphone's samples come from. The mixer (main thread)
/// writes frames ahead of what the device has played; a device with its own thread takes them from a
/// lock-free ring and never calls back into the app. Made by the factories below.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Frames the device has played since it started (main thread).
    [[nodiscard]] virtual StreamFrame framesPlayed() const = 0;
    /// How many frames beyond `framesPlayed` the mixer keeps written.
    [[nodiscard]] virtual StreamFrame lookahead() const = 0;
    /// Milliseconds between two services of the mixer.
    [[nodiscard]] virtual double servicePeriodMs() const = 0;
    /// The clock time (rt::Loop::main().now()) at which stream frame `frame` is heard, an estimate on a
    /// real device.
    [[nodiscard]] virtual double timeOfFrame(StreamFrame frame) const = 0;
    /// Frames `write` takes now.
    [[nodiscard]] virtual std::size_t writableFrames() const = 0;
    /// Takes the next `frames` stereo frames of the stream.
    virtual void write(const float* frames, std::size_t count) = 0;
    /// True when silence may be skipped instead of written (nothing records the stream).
    [[nodiscard]] virtual bool mayDropSilence() const = 0;
    /// True while the device needs the stream written even when nothing plays (a recording of it).
    [[nodiscard]] virtual bool needsContinuousStream() const = 0;

    /// Microphone: starts or stops capture; false when there is no microphone to open.
    virtual bool startCapture() = 0;
    virtual void stopCapture() = 0;
    /// Captured mono samples at the mixer rate, up to `max`.
    virtual std::size_t readCapture(float* out, std::size_t max) = 0;

    /// Told by the mixer that it has something to play or record (true, before it writes) or nothing
    /// at all (false). A device with a thread of its own lets that thread rest while unused, once what
    /// it holds has played, and takes the stream again at once when used.
    virtual void setInUse(bool inUse) { (void)inUse; }

    /// Finishes what the device writes (the --audio-out file).
    virtual void close() {}
};

/// What a virtual device does besides keeping time.
struct VirtualDeviceOptions {
    /// A WAV file (16-bit stereo, 44100 Hz) to receive everything played; none when empty.
    std::string audioOut;
    /// A WAV file the microphone hears from the moment it is first opened (then silence); silence when
    /// empty. Only a regular file of at most 64 MiB is read; otherwise the microphone hears silence and
    /// the reason is said on standard error.
    std::string micIn;
    /// Told why `audioOut` can not be written: at the open, at the first write that fails, or at the
    /// close (said on standard error when not given); the device then plays into nothing.
    std::function<void(const std::string&)> onOutputError = nullptr;
    /// False when there is no microphone at all (a window without a sound device): capture never starts,
    /// so the app can tell the learner instead of recording silence.
    bool microphone = true;
};

/// A device that plays as the loop's clock passes (virtual in headless runs and tests, real in a window
/// without a sound card): it takes the stream frame by frame at 44100 a second of clock time from its
/// creation, so positions and end events land at exact clock times. Files that can not be opened are
/// traced and left out.
[[nodiscard]] std::unique_ptr<AudioDevice> makeVirtualDevice(const VirtualDeviceOptions& options = {});

}  // namespace rt::audio
