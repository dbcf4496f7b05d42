#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/BlendMode.hpp"
#include "runtime/display/PixelImage.hpp"
#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

class DisplayObject;

/// A grid of 32-bit pixels that code paints into and asks about. Colours in and out are 0xAARRGGBB
/// (0xRRGGBB for getPixel); an opaque bitmap (transparent false) keeps every pixel opaque. Stored
/// premultiplied, so an alpha-0 pixel reads back as 0. Main thread only.
///
///     auto bmp = rt::make<rt::BitmapData>(100, 50, false, 0xff000000);
///     bmp->draw(*shape, rt::Matrix::translation(-20, -10));
///     if (bmp->getPixel32(5, 5) == 0xffff0000) ...
class BitmapData : public Object {
    RT_OBJECT(BitmapData, Object)

public:
    /// The largest side and the most pixels a bitmap may have.
    static constexpr int MAX_SIDE = 8191;
    static constexpr long long MAX_PIXELS = 16777215;

    /// A bitmap filled with `fillColor`; one larger than MAX_SIDE or MAX_PIXELS is an rt::Error.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xffffffff);
    static void describe(ClassBuilder<BitmapData>& b);
    /// A bitmap of a PNG image, or null when `bytes` are no PNG the decoder reads.
    [[nodiscard]] static Ptr<BitmapData> decodePng(std::span<const std::uint8_t> bytes);

    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    [[nodiscard]] bool transparent() const { return _transparent; }
    [[nodiscard]] Rectangle rect() const { return {0, 0, static_cast<double>(_width), static_cast<double>(_height)}; }

    // ---- pixels (outside the bitmap: reads give 0, writes do nothing)
    [[nodiscard]] std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xffffff; }
    [[nodiscard]] std::uint32_t getPixel32(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t rgb);
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& r, std::uint32_t argb);
    /// Copies `sourceRect` of `source` to `destPoint` (the pixels replace what was there, or with
    /// `mergeAlpha` are drawn over it).
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint, bool mergeAlpha = false);
    /// Draws `source` (its children, content and filters; its own transform, alpha, colour transform,
    /// mask and visibility are replaced by the arguments) through `matrix`, limited to `clipRect`
    /// (null: the whole bitmap).
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform& ct = {},
              BlendMode mode = BlendMode::Normal, const Rectangle* clipRect = nullptr, bool smoothing = false);
    /// Draws another bitmap the same way.
    void draw(const BitmapData& source, const Matrix& matrix = {}, const ColorTransform& ct = {},
              BlendMode mode = BlendMode::Normal, const Rectangle* clipRect = nullptr, bool smoothing = false);

    // ---- questions
    /// True when a pixel of this bitmap (placed at `firstPoint`) with alpha >= `firstAlphaThreshold`
    /// lies on `point`.
    [[nodiscard]] bool hitTest(const Point& firstPoint, std::uint32_t firstAlphaThreshold, const Point& point) const;
    /// ... on a pixel within `area`.
    [[nodiscard]] bool hitTest(const Point& firstPoint, std::uint32_t firstAlphaThreshold, const Rectangle& area) const;
    /// ... on a pixel of `second` (placed at `secondPoint`) with alpha >= `secondAlphaThreshold`.
    [[nodiscard]] bool hitTest(const Point& firstPoint, std::uint32_t firstAlphaThreshold, const BitmapData& second,
                               const Point& secondPoint, std::uint32_t secondAlphaThreshold) const;
    /// The smallest rectangle holding every pixel p with (p & mask) == color (or, with `findColor`
    /// false, != color); empty when there is none.
    [[nodiscard]] Rectangle getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor = true) const;
    /// Tests each pixel of `sourceRect` of `source` with `operation` ("<", "<=", ">", ">=", "==", "!=")
    /// on (pixel & mask) against (threshold & mask); a pixel that passes becomes `color` at
    /// `destPoint` + its offset here, one that fails is copied from the source with `copySource`, else
    /// left. Returns the number of pixels that passed.
    int threshold(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                  std::string_view operation, std::uint32_t threshold, std::uint32_t color = 0,
                  std::uint32_t mask = 0xffffffff, bool copySource = false);
    /// The number of pixels equal to `argb` in all 32 bits.
    [[nodiscard]] int countColor(std::uint32_t argb) const;

    [[nodiscard]] Ptr<BitmapData> clone() const;
    /// Frees the pixels: the bitmap becomes 0 x 0.
    void dispose();

    /// The pixels, premultiplied (for the renderer and image code).
    [[nodiscard]] PixelImage image() const {
        return {const_cast<std::uint32_t*>(_pixels.data()), _width, _height, _width};
    }
    /// Counts writes: a Bitmap showing this redraws when it changes.
    void changed();
    /// Changes with every change of the pixels; no two bitmaps share one.
    [[nodiscard]] std::uint64_t revision() const { return _revision; }

private:
    void keepOpaque(const Rectangle& area);
    int _width;
    int _height;
    bool _transparent;
    std::vector<std::uint32_t> _pixels;
    std::uint64_t _revision = 0;
};

}  // namespace rt
