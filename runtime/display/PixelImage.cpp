/*
 * Converts colours between straight and premultiplied form, and changes pixels in place with a
 * colour transform or a box blur. The transform works on straight colour, so it unpremultiplies
 * each pixel and premultiplies the result. The blur is independent of both and runs
 * one-dimensional passes over a single 8-bit plane.
 */
#include "runtime/display/PixelImage.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {
namespace {

std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xff; }

}  // namespace

std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    auto m = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (m(channel(argb, 16)) << 16) | (m(channel(argb, 8)) << 8) | m(channel(argb, 0));
}

std::uint32_t unpremultiply(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    if (a == 255) return pixel;
    if (a == 0) return 0;
    // The round trip is lossy: 100 at alpha 128 gives 25564 / 128 = 199, not 200. The cap keeps a
    // channel above its alpha from spilling into the neighbouring bits.
    auto u = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (u(channel(pixel, 16)) << 16) | (u(channel(pixel, 8)) << 8) | u(channel(pixel, 0));
}

void applyColorTransform(const PixelImage& image, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    auto clamp = [](double v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
    // Offsets paint even where nothing was (an alpha offset turns empty pixels visible), so every pixel
    // is transformed, unpremultiplied.
    for (int y = 0; y < image.height; ++y) {
        std::uint32_t* p = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t u = unpremultiply(p[x]);
            const std::uint32_t a = clamp((u >> 24) * ct.alphaMultiplier + ct.alphaOffset);
            if (a == 0) {
                p[x] = 0;
                continue;
            }
            const std::uint32_t r = clamp(channel(u, 16) * ct.redMultiplier + ct.redOffset);
            const std::uint32_t g = clamp(channel(u, 8) * ct.greenMultiplier + ct.greenOffset);
            const std::uint32_t b = clamp(channel(u, 0) * ct.blueMultiplier + ct.blueOffset);
            p[x] = premultiply((a << 24) | (r << 16) | (g << 8) | b);
        }
    }
}

namespace {

// One pass of a box of 2r+1 samples along a line of `n` values `step` apart; outside the line is 0.
void blurLine(std::uint8_t* line, int n, int step, int r, std::vector<std::uint8_t>& scratch) {
    scratch.resize(n);
    // The loop overwrites the line while the sum still has to drop old values, so it reads from a
    // copy.
    for (int i = 0; i < n; ++i) scratch[i] = line[i * step];
    const int width = 2 * r + 1;
    std::uint32_t sum = 0;
    for (int i = 0; i <= std::min(r, n - 1); ++i) sum += scratch[i];
    for (int i = 0; i < n; ++i) {
        // The divisor stays the full width near the ends, so edges fade: with r = 1, 90, 90, 90
        // becomes 60, 90, 60.
        line[i * step] = static_cast<std::uint8_t>((sum + width / 2) / width);
        const int add = i + r + 1;
        const int drop = i - r;
        if (add < n) sum += scratch[add];
        if (drop >= 0) sum -= scratch[drop];
    }
}

}  // namespace

// Rows must be packed, `width` bytes apart. A radius of 0 or less skips that direction.
void boxBlur(std::uint8_t* plane, int width, int height, int rx, int ry, int passes) {
    std::vector<std::uint8_t> scratch;
    for (int pass = 0; pass < passes; ++pass) {
        if (rx > 0)
            for (int y = 0; y < height; ++y) blurLine(plane + static_cast<std::ptrdiff_t>(y) * width, width, 1, rx, scratch);
        if (ry > 0)
            for (int x = 0; x < width; ++x) blurLine(plane + x, height, width, ry, scratch);
    }
}

}  // namespace rt
