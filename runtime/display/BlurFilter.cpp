/*
 * Blurs premultiplied pixels by running a box blur over one 8-bit channel at a time. Settings in
 * stage points become whole device-pixel radii first. outputArea() and apply() take radius and
 * pass count from the same helpers, so the area announced agrees with the blur that is run.
 */
#include "runtime/display/BlurFilter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

namespace {

// Blurs reach at most 255 points (more only costs memory); NaN blurs nothing.
int radiusOf(double blur, double scale) {
    // Written as !(blur > 0) because every comparison with NaN is false, so NaN ends here too and
    // never reaches lround.
    if (!(blur > 0) || !(scale > 0)) return 0;
    // Half the box width, rounded: blur 4 at scale 2 gives 4, and the largest possible result is
    // 255 * 16 / 2 = 2040.
    return static_cast<int>(std::lround(std::min(blur, 255.0) * std::min(scale, 16.0) / 2));
}

}  // namespace

BlurRadius::BlurRadius(double blurX, double blurY, double scale) : x(radiusOf(blurX, scale)), y(radiusOf(blurY, scale)) {}

int blurPasses(int quality) { return std::clamp(quality, 1, 15); }

void blurImage(const PixelImage& image, BlurRadius r, int passes) {
    if (r.x == 0 && r.y == 0) return;
    const int w = image.width, h = image.height;
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(w) * h);
    for (int shift = 0; shift < 32; shift += 8) {
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* src = image.row(y);
            std::uint8_t* dst = plane.data() + static_cast<std::ptrdiff_t>(y) * w;
            for (int x = 0; x < w; ++x) dst[x] = static_cast<std::uint8_t>(src[x] >> shift);
        }
        boxBlur(plane.data(), w, h, r.x, r.y, passes);
        // Only the channel being written back is cleared; shift 8 gives 0xffff00ff, which leaves
        // the other three as they are.
        const std::uint32_t keep = ~(0xffu << shift);
        for (int y = 0; y < h; ++y) {
            std::uint32_t* dst = image.row(y);
            const std::uint8_t* src = plane.data() + static_cast<std::ptrdiff_t>(y) * w;
            for (int x = 0; x < w; ++x) dst[x] = (dst[x] & keep) | (static_cast<std::uint32_t>(src[x]) << shift);
        }
    }
}

void BlurFilter::describe(ClassBuilder<BlurFilter>& b) {
    b.property("blurX", [](BlurFilter& f) { return Value(f.blurX); }, [](BlurFilter& f, const Value& v) { f.blurX = v.toNumber(); })
        .property("blurY", [](BlurFilter& f) { return Value(f.blurY); }, [](BlurFilter& f, const Value& v) { f.blurY = v.toNumber(); })
        .property("quality", [](BlurFilter& f) { return Value(f.quality); }, [](BlurFilter& f, const Value& v) { f.quality = v.toInt(); });
}

std::shared_ptr<BitmapFilter> BlurFilter::clone() const { return make<BlurFilter>(blurX, blurY, quality); }

Rectangle BlurFilter::outputArea(const Rectangle& area, double scale) const {
    const BlurRadius r(blurX, blurY, scale);
    const int passes = blurPasses(quality);
    Rectangle out = area;
    // Each pass can carry colour one radius farther, so radius 4 with 3 passes needs 12 pixels.
    out.inflate(r.x * passes, r.y * passes);
    return out;
}

void BlurFilter::apply(const PixelImage& image, double scale) const {
    blurImage(image, BlurRadius(blurX, blurY, scale), blurPasses(quality));
}

}  // namespace rt
