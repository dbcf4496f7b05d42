/*
 * Frames the data a subclass encodes as a RIFF chunk, with its id and length in front.
 */
#include "src/records/Chunk.hpp"

#include "runtime/core/Error.hpp"
#include "src/records/LittleEndian.hpp"

namespace lorvane::records {

Chunk::Chunk(std::string_view id) : _id(fourChars(id)) {}

std::string Chunk::fourChars(std::string_view text) {
    std::string s(text.substr(0, 4));
    s.resize(4, ' ');
    return s;
}

std::vector<std::uint8_t> Chunk::toByteArray() const {
    const auto data = encodeData();
    std::vector<std::uint8_t> out;
    // 8 bytes for id and length, 1 for a possible pad.
    out.reserve(8 + data.size() + 1);
    LittleEndianWriter w{out};
    w.tag(_id);
    w.u32(std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // Three data bytes give 8 + 3 + 1 = 12 bytes, while the stored length stays 3.
    if (data.size() % 2) out.push_back(0);
    return out;
}

std::vector<std::uint8_t> Chunk::encodeData() const {
    throw rt::Error("'encodeData()' method must be overriden");
}

}  // namespace lorvane::records
