/*
 * Draws a halo as a drop shadow without offset, leaving both the area and the pixels to
 * ShadowStyle.
 */
#include "runtime/display/GlowFilter.hpp"

namespace rt {

void GlowFilter::describe(ClassBuilder<GlowFilter>& b) { describeShadowLook(b); }

std::shared_ptr<BitmapFilter> GlowFilter::clone() const {
    return make<GlowFilter>(color, alpha, blurX, blurY, strength, quality, inner, knockout);
}

// Needs no scale, unlike the drop shadow's version: the offset is zero and ShadowStyle scales the
// blur.
ShadowStyle GlowFilter::style() const {
    return {0, 0, color, alpha, blurX, blurY, strength, quality, inner, knockout, false};
}

Rectangle GlowFilter::outputArea(const Rectangle& area, double scale) const { return style().outputArea(area, scale); }

void GlowFilter::apply(const PixelImage& image, double scale) const { style().apply(image, scale); }

}  // namespace rt
