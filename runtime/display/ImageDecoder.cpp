/*
 * Tries the bytes as PNG first and hands them to the SVG decoder only when that fails.
 */
#include "runtime/display/ImageDecoder.hpp"

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/SvgImage.hpp"

namespace rt {

Ptr<DisplayObject> ImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    if (auto png = BitmapData::decodePng(bytes)) return make<Bitmap>(png, true);
    return SvgImage::decode(bytes);
}

}  // namespace rt
