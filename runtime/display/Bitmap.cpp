/*
 * Shows a shared pixel grid through cairo and hit-tests it by alpha. An alpha-only colour
 * transform is applied while painting, straight from the grid's own pixels; any other goes through
 * tinted(), which keeps one transformed copy for reuse in later frames.
 */
#include "runtime/display/Bitmap.hpp"

#include <cmath>

#include "runtime/display/DrawContext.hpp"

namespace rt {

void Bitmap::describe(ClassBuilder<Bitmap>& b) {
    // A value that is not a BitmapData casts to null, so assigning it clears the picture.
    b.property("bitmapData", [](Bitmap& o) { return Value(o.bitmapData()); },
               [](Bitmap& o, const Value& v) { o.setBitmapData(v.as<BitmapData>()); })
        .property("smoothing", &Bitmap::smoothing, &Bitmap::setSmoothing);
}

Rectangle Bitmap::contentBounds() const {
    if (!_bitmapData) return {};
    return _bitmapData->rect();
}

bool Bitmap::hitContent(const Point& local) const {
    if (!_bitmapData) return false;
    // Flooring sends -0.5 to -1, which lies outside and reads as transparent; a plain cast would
    // hit column 0.
    return (_bitmapData->getPixel32(static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))) >> 24) > 0;
}

const std::vector<std::uint32_t>& Bitmap::tinted(const ColorTransform& ct) const {
    const BitmapData* d = _bitmapData.get();
    // The pointer alone is not enough: pixels can change in place, which only the revision
    // reveals.
    if (_tinted.data != d || _tinted.revision != d->revision() || !(_tinted.ct == ct) || _tinted.pixels.empty()) {
        const PixelImage img = d->image();
        _tinted.pixels.assign(img.data, img.data + static_cast<std::size_t>(img.stride) * img.height);
        applyColorTransform({_tinted.pixels.data(), img.width, img.height, img.stride}, ct);
        _tinted.data = d;
        _tinted.revision = d->revision();
        _tinted.ct = ct;
    }
    return _tinted.pixels;
}

void Bitmap::drawContent(DrawContext& context) const {
    if (!_bitmapData || _bitmapData->width() == 0 || _bitmapData->height() == 0) return;
    const PixelImage img = _bitmapData->image();
    const ColorTransform& ct = context.colorTransform;
    // Only an alpha multiplier can be left to cairo; any other transform changes the pixels themselves.
    ColorTransform rest = ct;
    rest.alphaMultiplier = 1;
    std::uint32_t* data = img.data;
    double paintAlpha = ct.alphaMultiplier;
    if (!rest.isIdentity()) {
        data = const_cast<std::uint32_t*>(tinted(ct).data());
        // The tinted pixels already include the alpha multiplier, so painting with it again would
        // fade them twice.
        paintAlpha = 1;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data), CAIRO_FORMAT_ARGB32,
                                                             img.width, img.height, img.stride * 4);
    cairo_t* cr = context.cr;
    cairo_save(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), _smoothing && context.smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, img.width, img.height);
    cairo_clip(cr);
    if (paintAlpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, paintAlpha);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

}  // namespace rt
