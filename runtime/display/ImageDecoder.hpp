#pragma once
#include <cstdint>
#include <span>

#include "runtime/display/DisplayObject.hpp"

namespace rt {

/// Turns the bytes of an image file into something to show: a Bitmap for PNG, an SvgImage for SVG.
class ImageDecoder {
public:
    /// The image, or null when the bytes are neither a readable PNG nor a readable SVG document.
    [[nodiscard]] static Ptr<DisplayObject> decode(std::span<const std::uint8_t> bytes);
};

}  // namespace rt
