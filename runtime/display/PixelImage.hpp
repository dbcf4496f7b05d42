#pragma once
#include <cstdint>

#include "runtime/geom/ColorTransform.hpp"

namespace rt {

/// A view on 32-bit pixels: premultiplied ARGB in native byte order (0xAARRGGBB as an integer), rows
/// `stride` pixels apart. Borrowed: whoever made the view owns the pixels.
struct PixelImage {
    std::uint32_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    [[nodiscard]] std::uint32_t* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

/// The premultiplied form of the 0xAARRGGBB colour, and back.
[[nodiscard]] std::uint32_t premultiply(std::uint32_t argb);
[[nodiscard]] std::uint32_t unpremultiply(std::uint32_t pixel);

/// Applies `ct` to every pixel of `image` (premultiplied in and out).
void applyColorTransform(const PixelImage& image, const ColorTransform& ct);

/// Box-blurs one 8-bit channel plane in place: `passes` passes of a (2 rx + 1) by (2 ry + 1) box.
void boxBlur(std::uint8_t* plane, int width, int height, int rx, int ry, int passes);

}  // namespace rt
