#pragma once
#include "runtime/display/BitmapFilter.hpp"

namespace rt {

/// Softens the object: `blurX` / `blurY` are the box widths in stage points, `quality` the number of
/// box passes (1 to 15; 3 is close to a gaussian).
class BlurFilter : public BitmapFilter {
    RT_OBJECT(BlurFilter, BitmapFilter)

public:
    BlurFilter() = default;
    BlurFilter(double blurX, double blurY, int quality = 1) : blurX(blurX), blurY(blurY), quality(quality) {}
    static void describe(ClassBuilder<BlurFilter>& b);

    [[nodiscard]] std::shared_ptr<BitmapFilter> clone() const override;
    [[nodiscard]] Rectangle outputArea(const Rectangle& area, double scale) const override;
    void apply(const PixelImage& image, double scale) const override;

    double blurX = 4;
    double blurY = 4;
    int quality = 1;
};

/// Box radii in device pixels for a blur of `blurX` x `blurY` points, and how far `passes` of them reach.
struct BlurRadius {
    int x = 0;
    int y = 0;
    BlurRadius(double blurX, double blurY, double scale);
};
/// Blurs every channel of `image` in place.
void blurImage(const PixelImage& image, BlurRadius r, int passes);
/// The number of box passes for a quality setting.
[[nodiscard]] int blurPasses(int quality);

}  // namespace rt
