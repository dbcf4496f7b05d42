#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane::records {

/// One chunk of a RIFF file: a four-character id, then the data's length and the data that a subclass
/// encodes. Ids are always four characters: a longer one is cut, a shorter one filled with blanks.
///
///     WavfmtChunk fmt;
///     fmt.setSetting(AudioSetting(1));
///     auto bytes = fmt.toByteArray();   // "fmt ", 16, then the 16 bytes of the format
class Chunk {
public:
    explicit Chunk(std::string_view id);
    virtual ~Chunk() = default;

    [[nodiscard]] const std::string& id() const { return _id; }
    /// The id, the data's length (32 bits), the data, and a zero pad byte after data of odd length (not
    /// counted in the length).
    [[nodiscard]] std::vector<std::uint8_t> toByteArray() const;
    /// The chunk's data; every subclass gives its own (the base throws an rt::Error).
    [[nodiscard]] virtual std::vector<std::uint8_t> encodeData() const;

    /// `text` as four characters: cut to its first four or filled with blanks at the end.
    [[nodiscard]] static std::string fourChars(std::string_view text);

private:
    std::string _id;
};

}  // namespace lorvane::records
