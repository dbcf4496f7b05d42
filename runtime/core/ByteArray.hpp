#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"

namespace rt {

/// A block of bytes that app code passes around as a Value (a recorded WAV file, for instance).
/// Shared by reference like other objects; `copy` makes an independent one.
class ByteArray : public Object {
    RT_OBJECT(ByteArray, Object)

public:
    ByteArray() = default;
    explicit ByteArray(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}
    static void describe(ClassBuilder<ByteArray>& b) {
        b.property("length", [](ByteArray& a) { return Value(static_cast<double>(a.data.size())); });
    }

    [[nodiscard]] Ptr<ByteArray> copy() const { return make<ByteArray>(data); }

    std::vector<std::uint8_t> data;
};

}  // namespace rt
