/*
 * Converts between numbers and little-endian bytes for the chunk code. The writer appends to a
 * buffer it only refers to, and the reader moves a position through bytes it does not own, so both
 * must outlive their helper. Each read goes through `take`, where the bounds check sits.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Error.hpp"

namespace lorvane::records {

/// Appends little-endian numbers and four-character tags to a byte buffer.
struct LittleEndianWriter {
    std::vector<std::uint8_t>& out;

    void u16(std::uint32_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    // Needs at least four characters; further ones are ignored.
    void tag(std::string_view fourChars) {
        for (std::size_t i = 0; i < 4; ++i) out.push_back(std::uint8_t(fourChars[i]));
    }
    void put(std::uint32_t v, int bytes) {
        // Lowest byte first: `u16(0x0102)` appends 02, then 01. Bits above the written bytes are
        // dropped.
        for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    }
};

/// Reads little-endian numbers from a byte span; reading past its end throws END_OF_DATA, so a lying
/// length can never reach outside the bytes.
class LittleEndianReader {
public:
    static constexpr const char* END_OF_DATA = "wav data ends before the end of a chunk";

    explicit LittleEndianReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    [[nodiscard]] std::size_t position() const { return _pos; }
    // Cannot wrap below zero, since `seek` and `take` never move `_pos` past the end.
    [[nodiscard]] std::size_t remaining() const { return _bytes.size() - _pos; }
    void seek(std::size_t pos) { _pos = pos <= _bytes.size() ? pos : throw rt::Error(END_OF_DATA); }
    void skip(std::size_t n) { take(n); }

    std::uint32_t u16() { return read(2); }
    std::uint32_t u32() { return read(4); }
    std::int32_t i32() { return std::int32_t(read(4)); }
    std::string tag() {
        auto b = take(4);
        return {b.begin(), b.end()};
    }
    std::span<const std::uint8_t> take(std::size_t n) {
        // Comparing with what remains avoids the sum `_pos + n`, which could overflow for a huge
        // `n`. On a throw the position is unchanged.
        if (n > remaining()) throw rt::Error(END_OF_DATA);
        auto b = _bytes.subspan(_pos, n);
        _pos += n;
        return b;
    }

private:
    std::uint32_t read(int bytes) {
        auto b = take(std::size_t(bytes));
        std::uint32_t v = 0;
        // The byte is widened to unsigned before the shift; as a plain int, a high byte shifted by
        // 24 would reach the sign bit.
        for (int i = 0; i < bytes; ++i) v |= std::uint32_t(b[std::size_t(i)]) << (8 * i);
        return v;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
};

}  // namespace lorvane::records
