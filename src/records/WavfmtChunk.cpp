/*
 * Writes and reads the 16 format bytes of a WAV file, with one writer shared by the chunk and the
 * encoder.
 */
#include "src/records/WavfmtChunk.hpp"

#include "src/records/LittleEndian.hpp"

namespace lorvane::records {

std::vector<std::uint8_t> WavfmtChunk::encodeData() const {
    std::vector<std::uint8_t> out;
    writeFormat(out, _setting.channels(), _setting.sampleRate(), _setting.bitRate());
    return out;
}

void WavfmtChunk::writeFormat(std::vector<std::uint8_t>& out, unsigned channels, unsigned rate, unsigned bits) {
    LittleEndianWriter w{out};
    // 16-bit stereo gives 2 x 2 = 4 bytes a frame, and at 44100 Hz 176400 bytes a second.
    const unsigned frameBytes = channels * (bits / 8);
    w.u16(1);
    w.u16(channels);
    w.u32(rate);
    w.u32(rate * frameBytes);
    w.u16(frameBytes);
    w.u16(bits);
}

AudioSetting WavfmtChunk::decodeData(std::span<const std::uint8_t> data) {
    LittleEndianReader in(data);
    in.skip(2);
    const unsigned channels = in.u16();
    const unsigned rate = in.u32();
    // Passes over bytes a second (4) and bytes a frame (2), which follow from the other values.
    in.skip(6);
    const unsigned bits = in.u16();
    return AudioSetting(channels, rate, bits);
}

}  // namespace lorvane::records
