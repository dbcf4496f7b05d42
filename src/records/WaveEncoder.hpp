#pragma once
#include <cstdint>
#include <vector>

#include "src/records/IEncoder.hpp"

namespace lorvane::records {

/// Encodes float samples as a 16-bit PCM WAV file: the 44-byte header, then each sample times 32767
/// times `volume`, cut toward zero. `encode` returns the encoder's one file buffer, rewritten by the
/// next call: keep a copy to keep a result.
///
///     WaveEncoder encoder;
///     auto file = encoder.encode(samples, 1);   // mono, 16 bits, 44100 Hz
class WaveEncoder : public IEncoder {
public:
    explicit WaveEncoder(double volume = 1) : _volume(volume) {}

    [[nodiscard]] double volume() const { return _volume; }
    /// `bits` enters only the header: samples are always written with 16 bits. Values beyond the 16-bit
    /// range after scaling are held at +-32767.
    [[nodiscard]] rt::Ptr<rt::ByteArray> encode(std::span<const float> samples, unsigned channels = 2,
                                                unsigned bits = 16, unsigned rate = 44100) override;

private:
    double _volume;
    std::vector<std::uint8_t> _converted;
    rt::Ptr<rt::ByteArray> _file = rt::make<rt::ByteArray>();
};

}  // namespace lorvane::records
