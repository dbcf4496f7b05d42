/*
 * Joins sub-chunks into the data of one chunk and, in the other direction, splits RIFF bytes into
 * a map of chunks.
 */
#include "src/records/LIST.hpp"

#include "src/records/LittleEndian.hpp"

namespace lorvane::records {

LIST::LIST(std::string_view type, std::string_view id) : Chunk(id), _type(fourChars(type)) {}

std::vector<std::uint8_t> LIST::encodeData() const {
    std::vector<std::uint8_t> out(_type.begin(), _type.end());
    for (const auto& chunk : _chunks) {
        const auto bytes = chunk->toByteArray();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::map<std::string, std::vector<std::uint8_t>> LIST::splitList(std::span<const std::uint8_t> bytes) {
    LittleEndianReader in(bytes);
    // The size is tested first because `tag()` throws on fewer than four bytes; `seek(0)` takes
    // back a tag that was not "RIFF".
    if (in.remaining() < 4 || in.tag() != "RIFF") in.seek(0);
    else in.skip(8);

    std::map<std::string, std::vector<std::uint8_t>> chunks;
    while (in.remaining() > 0) {
        std::string key = in.tag();
        std::int64_t length = in.i32();
        if (key == "LIST") {
            key = in.tag();
            // The list type counts in the stored length: 20 leaves 16 bytes of data. Taking off 4
            // keeps the length odd or even, so the pad test below still holds.
            length -= 4;
        }
        // A negative length is as much a lie as one past the end.
        if (length < 0) throw rt::Error(LittleEndianReader::END_OF_DATA);
        const auto data = in.take(std::size_t(length));
        if (length % 2) in.skip(1);
        chunks[key].assign(data.begin(), data.end());
    }
    return chunks;
}

}  // namespace lorvane::records
