#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "src/records/AudioSamples.hpp"
#include "src/records/LIST.hpp"

namespace lorvane::records {

/// The WAV form of RIFF: PCM samples to bytes and back.
///
///     auto samples = Wav().decode(bytes);             // rt::Error on a file that is no WAV we read
///     auto again = Wav().encode(samples);             // "RIFF", length, "WAVE", "fmt ", "data"
class Wav : public RIFF {
public:
    Wav() : RIFF("WAVE") {}

    /// The bytes of a WAV file holding `samples` in their setting.
    [[nodiscard]] std::vector<std::uint8_t> encode(const AudioSamples& samples);
    /// The samples of WAV bytes. A missing "fmt " or "data" chunk throws "invalid wav file"; a format that
    /// no setting allows, or a chunk that runs past the end of the bytes, throws its own message.
    [[nodiscard]] AudioSamples decode(std::span<const std::uint8_t> bytes) const;
};

}  // namespace lorvane::records
