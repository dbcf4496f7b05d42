/*
 * Converts between samples as doubles, nominally -1..1, and the interleaved integers of a WAV data
 * chunk. Encoding walks the frames through code16 or code8 by the setting's bits, and decoding
 * applies the inverse scale.
 */
#include "src/records/WavdataChunk.hpp"

#include <cmath>

#include "src/records/LittleEndian.hpp"

namespace lorvane::records {

namespace {

/// v scaled and cut toward zero, v beyond -1..1 held at the extreme codes (NaN, which fits no
/// code, is silence).
std::uint32_t code16(double v) {
    if (std::isnan(v)) return 0;
    // Goes through 16 bits unsigned so that the sign does not spread into the upper half of the
    // result.
    if (v < -1) return std::uint16_t(std::int16_t(-32767));
    if (v > 1) return 32767;
    return std::uint16_t(std::int16_t(v * 32767));
}

std::uint32_t code8(double v) {
    if (std::isnan(v)) return 128;
    if (v < -1) return 0;
    if (v > 1) return 255;
    // Silence sits at 128: -1 gives 1, 0 gives 128 and 1 gives 255, so code 0 is left to values
    // below -1.
    return std::uint32_t(v * 127 + 128);
}

}  // namespace

std::vector<std::uint8_t> WavdataChunk::encodeData() const {
    std::vector<std::uint8_t> out;
    if (!_samples) return out;
    const auto& s = *_samples;
    const bool sixteen = s.setting().bitRate() == 16;
    out.reserve(s.length() * s.setting().channels() * (sixteen ? 2 : 1));
    LittleEndianWriter w{out};
    auto put = [&](double v) { sixteen ? w.u16(code16(v)) : w.put(code8(v), 1); };
    for (std::size_t i = 0; i < s.length(); ++i) {
        put(s.left[i]);
        if (s.stereo()) put(s.right[i]);
    }
    return out;
}

AudioSamples WavdataChunk::decodeData(std::span<const std::uint8_t> data, const AudioSetting& setting) {
    const std::size_t sampleBytes = setting.bitRate() / 8;
    // Both divisions round down: 10 bytes of 16-bit stereo are 5 samples and 2 frames, and the
    // last 2 bytes are left out.
    const std::size_t frames = data.size() / sampleBytes / setting.channels();
    AudioSamples s(setting, frames);
    auto sample = [&](std::size_t index) {
        if (sampleBytes == 1) return (double(data[index]) - 128) / 127;
        // The int16 cast restores the sign: bytes FF FF are 65535 unsigned and -1 signed.
        const auto raw = std::int16_t(std::uint16_t(data[2 * index] | (data[2 * index + 1] << 8)));
        return double(raw) / 32767;
    };
    for (std::size_t i = 0; i < frames; ++i) {
        if (s.stereo()) {
            s.left[i] = sample(2 * i);
            s.right[i] = sample(2 * i + 1);
        } else {
            s.left[i] = sample(i);
        }
    }
    return s;
}

}  // namespace lorvane::records
