#pragma once
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/DrawContext.hpp"

namespace rt::test {

/// A filled rectangle in one colour (0xAARRGGBB), the least content that shows what the renderer does.
class Box : public DisplayObject {
    RT_OBJECT(Box, DisplayObject)

public:
    Box(Rectangle r, std::uint32_t argb) : _r(r), _argb(argb) {}
    [[nodiscard]] Rectangle contentBounds() const override { return _r; }
    [[nodiscard]] bool interactive() const override { return false; }
    void drawContent(DrawContext& c) const override {
        const ColorTransform& ct = c.colorTransform;
        auto ch = [](double v) { return std::clamp(v, 0.0, 255.0) / 255.0; };
        cairo_set_source_rgba(c.cr, ch(((_argb >> 16) & 0xff) * ct.redMultiplier + ct.redOffset),
                              ch(((_argb >> 8) & 0xff) * ct.greenMultiplier + ct.greenOffset),
                              ch((_argb & 0xff) * ct.blueMultiplier + ct.blueOffset),
                              ch((_argb >> 24) * ct.alphaMultiplier + ct.alphaOffset));
        cairo_rectangle(c.cr, _r.x, _r.y, _r.width, _r.height);
        cairo_fill(c.cr);
    }

private:
    Rectangle _r;
    std::uint32_t _argb;
};

inline Ptr<Box> box(double x, double y, double w, double h, std::uint32_t argb) {
    return make<Box>(Rectangle{x, y, w, h}, argb);
}

/// True when every channel of the two 0xAARRGGBB colours differs by at most `tolerance`.
inline bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

/// What `root` looks like: drawn into a transparent bitmap of `w` x `h`.
inline Ptr<BitmapData> snapshot(const DisplayObject& root, int w = 100, int h = 100, std::uint32_t fill = 0) {
    auto bmp = make<BitmapData>(w, h, true, fill);
    bmp->draw(root);
    return bmp;
}

}  // namespace rt::test
