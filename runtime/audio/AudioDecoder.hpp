#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt::audio {

/// Float samples interleaved by channel, at their own rate.
struct PcmData {
    std::vector<float> samples;
    int rate = 0;
    int channels = 0;

    [[nodiscard]] std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

/// The outcome of a decode: the samples, or the reason there are none (a text for an io-error event).
struct DecodeResult {
    PcmData pcm;
    std::string error;
    /// A fault that did not stop the decode (a cut chunk after a WAV's data), for a trace; "" without.
    std::string note;

    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Decodes a whole MP3 (libmpg123) or WAV file (told apart by content) to stereo at the mixer rate.
/// Empty, truncated and corrupt data give an error text, never a crash; nothing here throws.
[[nodiscard]] DecodeResult decodeToMixerFormat(std::span<const std::uint8_t> bytes);

/// Decodes a PCM WAV file (8, 16, 24 or 32-bit integers, 32 or 64-bit floats) at its own rate and channel
/// count. A missing chunk, an unknown format or a chunk that runs past the end of the bytes is an error,
/// except a cut chunk after complete format and data chunks: the data decodes and `note` names the chunk.
[[nodiscard]] DecodeResult decodeWav(std::span<const std::uint8_t> bytes);

/// Decodes an MP3 stream at its own rate and channel count.
[[nodiscard]] DecodeResult decodeMp3(std::span<const std::uint8_t> bytes);

/// What a walk over an MP3's frames found without decoding them: its length in frames at its own rate,
/// or the reason it will not decode (the texts of `decodeMp3` for empty, cut and foreign data). Ten
/// times faster than decoding: a sound can be checked at load and decoded when it first plays.
struct Mp3Probe {
    std::string error;
    std::int64_t frames = 0;
    int rate = 0;
    int channels = 0;

    [[nodiscard]] bool ok() const { return error.empty(); }
    [[nodiscard]] double lengthMs() const { return rate > 0 ? double(frames) * 1000.0 / rate : 0; }
};
[[nodiscard]] Mp3Probe probeMp3(std::span<const std::uint8_t> bytes);

/// Converts interleaved samples from one rate to another, band-limited; the same samples when the rates
/// are equal. Doubling and quadrupling (the narration's 22050 and 11025 Hz) go through a half-band
/// filter of our own, several times faster than libsamplerate, which converts every other ratio.
[[nodiscard]] std::vector<float> resample(std::vector<float> samples, int channels, int fromRate, int toRate);

/// Mixes `pcm` down or up to `channels` (1 or 2): mono doubles, more than two keep the first two, stereo
/// to mono averages.
[[nodiscard]] PcmData withChannels(PcmData pcm, int channels);

}  // namespace rt::audio
