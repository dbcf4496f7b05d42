#pragma once
#include <span>

#include "runtime/core/ByteArray.hpp"

namespace lorvane::records {

/// Turns captured samples into the bytes of a sound file.
class IEncoder {
public:
    virtual ~IEncoder() = default;
    /// The file of `samples` (interleaved when `channels` is 2) with the given format.
    [[nodiscard]] virtual rt::Ptr<rt::ByteArray> encode(std::span<const float> samples, unsigned channels = 2,
                                                        unsigned bits = 16, unsigned rate = 44100) = 0;
};

}  // namespace lorvane::records
