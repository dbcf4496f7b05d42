#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/records/Chunk.hpp"

namespace lorvane::records {

/// A chunk that holds other chunks: its data is a four-character type and then every sub-chunk in order.
class LIST : public Chunk {
public:
    explicit LIST(std::string_view type, std::string_view id = "LIST");

    [[nodiscard]] const std::string& type() const { return _type; }
    [[nodiscard]] std::vector<std::uint8_t> encodeData() const override;

    /// The chunks of RIFF bytes by id, each holding its data. Bytes that start with "RIFF" are read after
    /// its length and form type, others from byte 0; chunks are read to the end of the bytes (the RIFF
    /// length is not trusted). A "LIST" chunk is kept whole under its list type; a later chunk of the
    /// same key replaces an earlier one. A chunk that runs past the end, or an odd-length last chunk
    /// without its pad byte, throws an rt::Error.
    [[nodiscard]] static std::map<std::string, std::vector<std::uint8_t>> splitList(std::span<const std::uint8_t> bytes);

protected:
    /// The sub-chunks, filled by the subclass before encoding.
    std::vector<std::unique_ptr<Chunk>> _chunks;

private:
    std::string _type;
};

/// The outermost chunk of a RIFF file.
class RIFF : public LIST {
public:
    explicit RIFF(std::string_view type) : LIST(type, "RIFF") {}
};

}  // namespace lorvane::records
