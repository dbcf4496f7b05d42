#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "src/records/AudioSamples.hpp"
#include "src/records/Chunk.hpp"

namespace lorvane::records {

/// The "data" chunk of a WAV file: the samples frame by frame, left then right for stereo, as signed
/// 16-bit or unsigned 8-bit integers.
class WavdataChunk : public Chunk {
public:
    WavdataChunk() : Chunk("data") {}

    void setAudioData(const AudioSamples& samples) { _samples = &samples; }
    /// The samples, each cut toward zero after scaling; values beyond -1..1 give the extreme codes.
    /// Kept by reference: the samples must outlive the encoding.
    [[nodiscard]] std::vector<std::uint8_t> encodeData() const override;
    /// The samples of a "data" chunk's data in `setting`; bytes that make no whole frame are ignored.
    [[nodiscard]] static AudioSamples decodeData(std::span<const std::uint8_t> data, const AudioSetting& setting);

private:
    const AudioSamples* _samples = nullptr;
};

}  // namespace lorvane::records
