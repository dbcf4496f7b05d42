#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/audio/SoundChannel.hpp"
#include "runtime/audio/SoundTransform.hpp"
#include "runtime/event/EventDispatcher.hpp"

namespace rt {

/// A sound: decoded once from MP3 or WAV bytes to 44100 Hz stereo floats, or fed by sample requests.
/// A load sends "progress" and "complete", or "ioError" with a text naming the sound and the fault, on a
/// later turn of the loop; a truncated, empty or corrupt file is such an error, never a crash. An MP3 is
/// checked frame by frame at load (its length is known from then on) and decoded when it is first
/// played or its frames are asked for, so a module's many sounds load at once and each costs its
/// decoding only when it is heard; a fault that only the decoding finds sends "ioError" then.
///
/// A sound without data that has a "sampleData" listener is fed: each `play` asks it on the main thread,
/// a little ahead of the device, for the next frames with a `SampleDataEvent` (its `position` counts the
/// frames handed over so far); the listener appends 2048 to 8192 stereo frames (left, right, ... floats
/// in -1..1) to `data`. Fewer than 2048 frames end the sound once they have been heard.
///
///     auto sound = rt::make<rt::Sound>();
///     sound->addEventListener(rt::Event::COMPLETE, onLoaded);
///     sound->loadBytes(mp3Bytes, "Audio/Common/click.mp3");
///     ...
///     auto channel = sound->play(0, 0, {0.8});
class Sound : public EventDispatcher {
    RT_OBJECT(Sound, EventDispatcher)

public:
    /// Frames a sample request may hand over.
    static constexpr int MIN_FED_FRAMES = 2048;
    static constexpr int MAX_FED_FRAMES = 8192;

    Sound() = default;
    static void describe(ClassBuilder<Sound>& b);

    /// A sound of ready frames at the mixer format (interleaved stereo at 44100 Hz).
    [[nodiscard]] static Ptr<Sound> fromFrames(std::vector<float> stereoFrames);

    /// Decodes `bytes` (MP3 or WAV, told by content) at once; the events follow on a later turn. `url`
    /// names the sound in its error texts. False when decoding failed (an "ioError" follows).
    bool loadBytes(std::span<const std::uint8_t> bytes, std::string url = "");

    /// Reads `address` through the reader the file layer installed, then decodes it as `loadBytes` does;
    /// "progress" and "complete", or "ioError", follow on later turns. A new load drops the frames of
    /// the last one.
    void load(const std::string& address);

    /// How `load` reads an address (the app installs rt::Files, which keeps every address inside the
    /// app folder): it calls exactly one of the two handlers, on a later turn. Without a reader every
    /// load fails with an io error.
    using AddressReader = std::function<void(const std::string& address,
                                             std::function<void(std::vector<std::uint8_t>)> onBytes,
                                             std::function<void(const std::string& error)> onError)>;
    static void setAddressReader(AddressReader reader);

    /// Length in milliseconds (0 before a load and for a fed sound).
    [[nodiscard]] double length() const;
    [[nodiscard]] double bytesLoaded() const { return _bytesLoaded; }
    [[nodiscard]] double bytesTotal() const { return _bytesTotal; }
    [[nodiscard]] const std::string& url() const { return _url; }
    /// The decoded frames, null until a load succeeded (or when the decoding failed). Decodes a loaded
    /// MP3 on the first call.
    [[nodiscard]] const std::shared_ptr<const std::vector<float>>& frames() const;
    /// True while a loaded MP3 waits for its decoding.
    [[nodiscard]] bool decodePending() const { return _encoded != nullptr; }

    /// Plays from `startTime` ms, `loops` more times after the first (each loop again from `startTime`),
    /// with `transform`. A sound with nothing to play (not loaded, no sample listener, or a start past
    /// its end) gives a channel that completes on the next turn.
    Ptr<SoundChannel> play(double startTime = 0, int loops = 0, const SoundTransform& transform = {});

private:
    void finishLoad(std::string error);
    void failLoad(const std::string& text);
    /// "Sound \"url\"" for messages.
    [[nodiscard]] std::string nameForMessages() const;

    void decodeNow() const;

    // Decoded on first use, hence mutable: what `frames()` gives does not change, only when it is made.
    mutable std::shared_ptr<const std::vector<float>> _frames;
    /// The bytes of a loaded MP3 not decoded yet.
    mutable std::shared_ptr<const std::vector<std::uint8_t>> _encoded;
    /// The length the check of an MP3 found, until it is decoded.
    double _lengthMs = 0;
    double _bytesLoaded = 0;
    double _bytesTotal = 0;
    std::string _url;
};

}  // namespace rt
