/*
 * Turns an object's alpha into a blurred shadow of one colour and blends it with the object in the
 * same pixel buffer. DropShadowFilter builds a ShadowStyle from its current fields for each call,
 * and the glow filter uses the same ShadowStyle with no offset. outputArea gives the room the
 * result needs, while apply stays inside the image it receives, so that image must already include
 * the room. Pixels are premultiplied, with alpha in the top byte.
 */
#include "runtime/display/DropShadowFilter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/BlurFilter.hpp"

namespace rt {
namespace {

// c * f / 255 for the four channels of a premultiplied pixel, f in 0..255.
std::uint32_t scalePixel(std::uint32_t p, std::uint32_t f) {
    // The arithmetic below divides by 256, which would turn 255 at full factor into 254 (65153 >>
    // 8), so a factor of 255 has to return early.
    if (f == 255) return p;
    if (f == 0) return 0;
    // Red and blue sit 16 bits apart and are scaled in one multiplication: a product is at most
    // 255 * 254 + 128 = 64898, so nothing carries into the neighbour.
    const std::uint32_t rb = ((p & 0x00ff00ff) * f + 0x00800080) >> 8 & 0x00ff00ff;
    const std::uint32_t ag = ((p >> 8 & 0x00ff00ff) * f + 0x00800080) & 0xff00ff00;
    return rb | ag;
}

std::uint32_t addPixels(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = std::min<std::uint32_t>(255, ((a >> shift) & 0xff) + ((b >> shift) & 0xff));
        out |= s << shift;
    }
    return out;
}

}  // namespace

Rectangle ShadowStyle::outputArea(const Rectangle& area, double scale) const {
    // An inner shadow is scaled by the object's own alpha in apply, so it adds no area.
    if (inner) return area;
    const BlurRadius r(blurX, blurY, scale);
    const int passes = blurPasses(quality);
    Rectangle shadow = area;
    shadow.inflate(r.x * passes, r.y * passes);
    shadow.x += dx;
    shadow.y += dy;
    return hideObject || knockout ? shadow : area.unite(shadow);
}

void ShadowStyle::apply(const PixelImage& image, double scale) const {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return;
    const BlurRadius radius(blurX, blurY, scale);
    const int passes = blurPasses(quality);
    // Beyond the image there is no object: alpha 0, which an inner shadow sees as full shadow. A border
    // of that value, as wide as the blur reaches, lets the blur pull it in.
    const std::uint8_t outside = inner ? 255 : 0;
    // One pixel more than the blur reaches: with w 10, radius 4 and 2 passes, mx is 9 and pw is
    // 28.
    const int mx = radius.x * passes + 1, my = radius.y * passes + 1;
    const int pw = w + 2 * mx, ph = h + 2 * my;
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(pw) * ph, outside);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* src = image.row(y);
        std::uint8_t* dst = plane.data() + static_cast<std::ptrdiff_t>(y + my) * pw + mx;
        for (int x = 0; x < w; ++x) {
            const auto a = static_cast<std::uint8_t>(src[x] >> 24);
            dst[x] = inner ? 255 - a : a;
        }
    }
    boxBlur(plane.data(), pw, ph, radius.x, radius.y, passes);

    // A shadow further away than the image is wide lies wholly outside it.
    const int ox = static_cast<int>(std::lround(std::clamp(std::isfinite(dx) ? dx : 0.0, -double(pw), double(pw))));
    const int oy = static_cast<int>(std::lround(std::clamp(std::isfinite(dy) ? dy : 0.0, -double(ph), double(ph))));
    // With alpha 0.5 and strength 4 the gain is 2: a blurred 100 becomes 200, and 150 saturates at
    // 255.
    const double gain = std::clamp(alpha, 0.0, 1.0) * std::clamp(strength, 0.0, 255.0);
    const std::uint32_t red = (color >> 16) & 0xff, green = (color >> 8) & 0xff, blue = color & 0xff;
    // The shadow's alpha for each of the 256 blurred values, strength and alpha applied.
    std::uint32_t alphaOf[256];
    for (int v = 0; v < 256; ++v) alphaOf[v] = static_cast<std::uint32_t>(std::clamp(v * gain, 0.0, 255.0) + 0.5);

    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = image.row(y);
        // Samples against the offset: with oy 5, row 20 takes the blurred values of row 15.
        const int sy = y - oy + my;
        for (int x = 0; x < w; ++x) {
            const int sx = x - ox + mx;
            const std::uint32_t blurred =
                (sx >= 0 && sx < pw && sy >= 0 && sy < ph) ? plane[static_cast<std::size_t>(sy) * pw + sx] : outside;
            const std::uint32_t p = row[x];
            const std::uint32_t objectAlpha = p >> 24;
            std::uint32_t sa = alphaOf[blurred];
            // Keeps the inner shadow off transparent pixels and fades it along soft edges.
            if (inner) sa = (sa * objectAlpha + 127) / 255;
            const std::uint32_t shadow =
                (sa << 24) | ((red * sa + 127) / 255 << 16) | ((green * sa + 127) / 255 << 8) | (blue * sa + 127) / 255;
            if (inner) {
                row[x] = (knockout || hideObject) ? shadow : addPixels(shadow, scalePixel(p, 255 - sa));
            } else if (hideObject) {
                row[x] = knockout ? scalePixel(shadow, 255 - objectAlpha) : shadow;
            } else if (knockout) {
                row[x] = scalePixel(shadow, 255 - objectAlpha);
            } else {
                row[x] = addPixels(p, scalePixel(shadow, 255 - objectAlpha));
            }
        }
    }
}

void DropShadowFilter::describe(ClassBuilder<DropShadowFilter>& b) {
    using F = DropShadowFilter;
    describeShadowLook(b);
    b.property("distance", [](F& f) { return Value(f.distance); }, [](F& f, const Value& v) { f.distance = v.toNumber(); })
        .property("angle", [](F& f) { return Value(f.angle); }, [](F& f, const Value& v) { f.angle = v.toNumber(); })
        .property("hideObject", [](F& f) { return Value(f.hideObject); }, [](F& f, const Value& v) { f.hideObject = v.toBool(); });
}

// The arguments go by position, so a new field must be added here and in the constructor in the
// same order, or copies lose it.
std::shared_ptr<BitmapFilter> DropShadowFilter::clone() const {
    return make<DropShadowFilter>(distance, angle, color, alpha, blurX, blurY, strength, quality, inner, knockout,
                                  hideObject);
}

// Only the offset is scaled here; the blur stays in points because ShadowStyle scales it itself.
// Distance 4 at 45 degrees and scale 2 gives dx and dy of about 5.66, which apply rounds to 6.
ShadowStyle DropShadowFilter::style(double scale) const {
    const double radians = angle * M_PI / 180.0;
    return {distance * scale * std::cos(radians), distance * scale * std::sin(radians), color, alpha, blurX, blurY,
            strength, quality, inner, knockout, hideObject};
}

Rectangle DropShadowFilter::outputArea(const Rectangle& area, double scale) const { return style(scale).outputArea(area, scale); }

void DropShadowFilter::apply(const PixelImage& image, double scale) const { style(scale).apply(image, scale); }

}  // namespace rt
