/*
 * Builds a WAV file in two steps: the floats become 16-bit bytes in a scratch buffer, whose size
 * the header needs, and then header and bytes go into the file buffer. Both buffers are members
 * that each call empties and fills again.
 */
#include "src/records/WaveEncoder.hpp"

#include <algorithm>
#include <cmath>

#include "src/records/LittleEndian.hpp"
#include "src/records/WavfmtChunk.hpp"

namespace lorvane::records {

rt::Ptr<rt::ByteArray> WaveEncoder::encode(std::span<const float> samples, unsigned channels, unsigned bits,
                                           unsigned rate) {
    _converted.clear();
    _converted.reserve(samples.size() * 2);
    LittleEndianWriter converted{_converted};
    for (float f : samples) {
        // Cast only what fits: a float out of the int16 range (or NaN) has no defined conversion.
        const double v = std::trunc(double(f) * 32767.0 * _volume);
        converted.u16(std::uint16_t(std::int16_t(std::isnan(v) ? 0.0 : std::clamp(v, -32767.0, 32767.0))));
    }

    auto& out = _file->data;
    out.clear();
    out.reserve(44 + _converted.size());
    LittleEndianWriter w{out};
    const auto dataBytes = std::uint32_t(_converted.size());
    w.tag("RIFF");
    // Counts what follows this field: 4 for "WAVE", 8 + 16 for the format chunk and 8 for the data
    // chunk's head, then the samples.
    w.u32(36 + dataBytes);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    WavfmtChunk::writeFormat(out, channels, rate, bits);
    w.tag("data");
    w.u32(dataBytes);
    out.insert(out.end(), _converted.begin(), _converted.end());
    return _file;
}

}  // namespace lorvane::records
