/*
 * Writes samples as WAV by handing a format chunk and a data chunk to the base class, and reads
 * them back by splitting the bytes into chunks by tag, where the format must be decoded first
 * because the data bytes have no meaning without it.
 */
#include "src/records/Wav.hpp"

#include "runtime/core/Error.hpp"
#include "src/records/WavdataChunk.hpp"
#include "src/records/WavfmtChunk.hpp"

namespace lorvane::records {

std::vector<std::uint8_t> Wav::encode(const AudioSamples& samples) {
    auto fmt = std::make_unique<WavfmtChunk>();
    fmt->setSetting(samples.setting());
    auto data = std::make_unique<WavdataChunk>();
    data->setAudioData(samples);
    // Drops whatever an encoding that threw may have left, so one format and one data chunk are
    // written.
    _chunks.clear();
    _chunks.push_back(std::move(fmt));
    _chunks.push_back(std::move(data));
    auto bytes = toByteArray();
    // The data chunk holds the samples by reference only for this encoding.
    _chunks.clear();
    return bytes;
}

AudioSamples Wav::decode(std::span<const std::uint8_t> bytes) const {
    const auto chunks = splitList(bytes);
    const auto fmt = chunks.find("fmt ");
    const auto data = chunks.find("data");
    if (fmt == chunks.end() || data == chunks.end()) throw rt::Error("invalid wav file");
    return WavdataChunk::decodeData(data->second, WavfmtChunk::decodeData(fmt->second));
}

}  // namespace lorvane::records
