/*
 * Keeps a decoded WAV in memory and starts playings of it. Each play pairs a control channel,
 * handed to the caller for volume and pan, with a mixer channel that reads the samples from this
 * object, and stop has the mixer drop the channels that point here.
 */
#include "src/records/WavSound.hpp"

#include "src/records/Wav.hpp"
#include "src/records/WavSoundPlayer.hpp"

namespace lorvane::records {

WavSound::WavSound(std::span<const std::uint8_t> bytes, AudioSetting playback) { loadWav(bytes, playback); }

void WavSound::describe(rt::ClassBuilder<WavSound>& b) {
    b.property("length", &WavSound::length)
        .property("bytesLoaded", &WavSound::bytesLoaded)
        .property("bytesTotal", &WavSound::bytesTotal)
        .method("play", [](WavSound& s, const rt::Args& a) {
            rt::SoundTransform t;
            if (a.size() > 2)
                if (auto o = a[2].as<rt::Object>()) t = {o->get("volume").toNumber(), o->get("pan").toNumber()};
            return rt::Value(s.play(a.empty() ? 0 : a[0].toNumber(), a.size() > 1 ? a[1].toInt() : 0, t));
        })
        .method("stop", [](WavSound& s, const rt::Args&) {
            s.stop();
            return rt::Value();
        });
}

void WavSound::loadWav(std::span<const std::uint8_t> bytes, AudioSetting playback) {
    // Decoding comes first: when it throws, no member has changed yet.
    _samples = Wav().decode(bytes);
    _playback = playback;
    // The cast avoids an integer division: 22050 frames at 44100 Hz give 0.5 x 1000 = 500 ms.
    _length = double(_samples.length()) / _samples.setting().sampleRate() * 1000;
    _bytes = double(bytes.size());
}

rt::Ptr<rt::SoundChannel> WavSound::play(double startTime, int loops, const rt::SoundTransform& transform) {
    auto control = rt::make<rt::SoundChannel>();
    control->setSoundTransform(transform);
    // The channel shares ownership of the sound, so the sound must itself be held by an rt::Ptr.
    auto channel = rt::make<WavSoundChannel>(std::static_pointer_cast<WavSound>(shared_from_this()), control,
                                             startTime, loops);
    player()->add(std::move(channel));
    return control;
}

void WavSound::stop() { player()->stopAll(*this); }

const rt::Ptr<WavSoundPlayer>& WavSound::player() {
    static const rt::Ptr<WavSoundPlayer> mixer = rt::make<WavSoundPlayer>();
    return mixer;
}

}  // namespace lorvane::records
