#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "src/records/AudioSetting.hpp"
#include "src/records/Chunk.hpp"

namespace lorvane::records {

/// The "fmt " chunk of a WAV file: integer PCM of the setting's channels, rate and bits.
class WavfmtChunk : public Chunk {
public:
    WavfmtChunk() : Chunk("fmt ") {}

    void setSetting(const AudioSetting& setting) { _setting = setting; }
    /// The 16 bytes: format tag 1, channels, rate, bytes a second, bytes a frame, bits.
    [[nodiscard]] std::vector<std::uint8_t> encodeData() const override;
    /// The setting of a "fmt " chunk's data; any format tag is read as PCM and bytes after the first 16
    /// are ignored. Fewer than 16 bytes, or values that no setting allows, throw an rt::Error.
    [[nodiscard]] static AudioSetting decodeData(std::span<const std::uint8_t> data);
    /// Appends the 16 format bytes for any channels, rate and bits (the encoder's header, unchecked).
    static void writeFormat(std::vector<std::uint8_t>& out, unsigned channels, unsigned rate, unsigned bits);

private:
    AudioSetting _setting;
};

}  // namespace lorvane::records
