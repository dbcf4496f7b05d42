#pragma once
#include <cstdint>

#include "runtime/display/DropShadowFilter.hpp"

namespace rt {

/// A halo around the object (or, inner, along the inside of its edge): `color` 0xRRGGBB at `alpha`,
/// blurred by `blurX` / `blurY` points with `quality` passes, its alpha multiplied by `strength`.
class GlowFilter : public BitmapFilter {
    RT_OBJECT(GlowFilter, BitmapFilter)

public:
    GlowFilter() = default;
    GlowFilter(std::uint32_t color, double alpha = 1, double blurX = 6, double blurY = 6, double strength = 2,
               int quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality),
          inner(inner), knockout(knockout) {}
    static void describe(ClassBuilder<GlowFilter>& b);

    [[nodiscard]] std::shared_ptr<BitmapFilter> clone() const override;
    [[nodiscard]] Rectangle outputArea(const Rectangle& area, double scale) const override;
    void apply(const PixelImage& image, double scale) const override;

    std::uint32_t color = 0xff0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;

private:
    [[nodiscard]] ShadowStyle style() const;
};

}  // namespace rt
