#pragma once
#include <array>
#include <memory>

#include "runtime/audio/AudioDevice.hpp"
#include "runtime/audio/SoundTransform.hpp"

namespace rt {

/// The whole of what plays: the global sound transform (master volume and pan, applied to the mix),
/// stopping every channel and the spectrum of what is heard now. Main thread only.
///
///     rt::SoundMixer::setSoundTransform({0.0});   // mute everything
///     std::array<float, 512> bins;
///     rt::SoundMixer::computeSpectrum(bins);
///     float loudness = std::accumulate(bins.begin(), bins.begin() + 256, 0.0f);
class SoundMixer {
public:
    static constexpr int SPECTRUM_BINS = 256;
    using SpectrumArray = std::array<float, 2 * SPECTRUM_BINS>;

    [[nodiscard]] static SoundTransform soundTransform();
    static void setSoundTransform(const SoundTransform& transform);
    /// Stops every channel; none sends "soundComplete".
    static void stopAll();
    /// The frequency magnitudes of the last 512 frames heard: 256 for the left channel, then 256 for the
    /// right; bin k is centred on k x 86.13 Hz. Hann window, unitary scale (|X_k| / sqrt(512)): a sine
    /// of amplitude A at a bin's centre reads 5.657 A in that bin and half that in each neighbour;
    /// the 256 bins of a side sum to about 2 to 10 on the syllables of a voice at full level, above 0.1
    /// on its soft parts and below 0.1 in the gaps between words. Silence reads 0. Always succeeds.
    static bool computeSpectrum(SpectrumArray& out);

    /// Sends the sound to `device` from now on (the backend's choice: SDL in a window, a virtual device
    /// in headless runs); the stream restarts and playing channels stop.
    static void useDevice(std::unique_ptr<audio::AudioDevice> device);
    /// Plays out what is due by now and finishes the device's files (the --audio-out WAV): call once at
    /// the end of a run.
    static void closeDevice();
    /// Stops everything, restores the global transform and restarts on a fresh virtual device (between
    /// tests).
    static void reset();
};

}  // namespace rt
