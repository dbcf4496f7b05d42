#pragma once
#include <cstdint>

#include "runtime/display/BitmapFilter.hpp"

namespace rt {

/// What a drop shadow or a glow paints: a blurred copy of the object's alpha in one colour, moved by
/// (dx, dy) device pixels, outside the object or (inner) inside it; knockout leaves only the shadow
/// where the object is not (inner: only the inner shadow); hideObject leaves the shadow alone.
struct ShadowStyle {
    double dx = 0, dy = 0;
    std::uint32_t color = 0;
    double alpha = 1;
    double blurX = 4, blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;

    [[nodiscard]] Rectangle outputArea(const Rectangle& area, double scale) const;
    void apply(const PixelImage& image, double scale) const;
};

/// A shadow cast by the object: `distance` points away at `angle` degrees (clockwise from the x axis),
/// `color` 0xRRGGBB at `alpha`, blurred by `blurX` / `blurY` points with `quality` passes, its alpha
/// multiplied by `strength` (0 to 255).
class DropShadowFilter : public BitmapFilter {
    RT_OBJECT(DropShadowFilter, BitmapFilter)

public:
    DropShadowFilter() = default;
    DropShadowFilter(double distance, double angle, std::uint32_t color = 0, double alpha = 1, double blurX = 4,
                     double blurY = 4, double strength = 1, int quality = 1, bool inner = false,
                     bool knockout = false, bool hideObject = false)
        : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY),
          strength(strength), quality(quality), inner(inner), knockout(knockout), hideObject(hideObject) {}
    static void describe(ClassBuilder<DropShadowFilter>& b);

    [[nodiscard]] std::shared_ptr<BitmapFilter> clone() const override;
    [[nodiscard]] Rectangle outputArea(const Rectangle& area, double scale) const override;
    void apply(const PixelImage& image, double scale) const override;

    double distance = 4;
    double angle = 45;
    std::uint32_t color = 0;
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;

private:
    [[nodiscard]] ShadowStyle style(double scale) const;
};

/// The members by name that drop shadows and glows share.
template <class F>
void describeShadowLook(ClassBuilder<F>& b) {
    b.property("color", [](F& f) { return Value(f.color); }, [](F& f, const Value& v) { f.color = static_cast<std::uint32_t>(v.toNumber()) & 0xffffff; })
        .property("alpha", [](F& f) { return Value(f.alpha); }, [](F& f, const Value& v) { f.alpha = v.toNumber(); })
        .property("blurX", [](F& f) { return Value(f.blurX); }, [](F& f, const Value& v) { f.blurX = v.toNumber(); })
        .property("blurY", [](F& f) { return Value(f.blurY); }, [](F& f, const Value& v) { f.blurY = v.toNumber(); })
        .property("strength", [](F& f) { return Value(f.strength); }, [](F& f, const Value& v) { f.strength = v.toNumber(); })
        .property("quality", [](F& f) { return Value(f.quality); }, [](F& f, const Value& v) { f.quality = v.toInt(); })
        .property("inner", [](F& f) { return Value(f.inner); }, [](F& f, const Value& v) { f.inner = v.toBool(); })
        .property("knockout", [](F& f) { return Value(f.knockout); }, [](F& f, const Value& v) { f.knockout = v.toBool(); });
}

}  // namespace rt
