/*
 * Stores a grid of premultiplied ARGB pixels, row after row, and reads, edits, compares and draws
 * into it. Colours passed in and out are unpremultiplied, so they are converted at the edges.
 * Copying and thresholding share eachPixelPair for clipping and overlap, while PNG decoding and
 * drawing let cairo write into the pixel memory directly. An edit that runs to its end calls
 * changed(), whose new revision tells caches that the pixels differ. For a bitmap that is not
 * transparent, edits force alpha to 255 beforehand or repair it afterwards with keepOpaque.
 */
#include "runtime/display/BitmapData.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/core/Error.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Renderer.hpp"

namespace rt {
namespace {

struct PngReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // The position never passes the end, so this unsigned subtraction cannot wrap. A truncated
    // file fails here, and decodePng then returns null.
    if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The pixel rectangle of `r` (rounded to whole pixels) inside a width x height grid.
struct PixelRect {
    // Right and bottom are exclusive. All edges are floored, then clamped to the grid: a span from
    // 1.6 to 3.6 covers columns 1 and 2. A rectangle wholly outside ends up with right <= left or
    // bottom <= top, which empty() reports.
    int left, top, right, bottom;
    PixelRect(const Rectangle& r, int width, int height)
        : left(std::max(0, static_cast<int>(std::floor(r.x)))),
          top(std::max(0, static_cast<int>(std::floor(r.y)))),
          right(std::min(width, static_cast<int>(std::floor(r.right())))),
          bottom(std::min(height, static_cast<int>(std::floor(r.bottom())))) {}
    [[nodiscard]] bool empty() const { return right <= left || bottom <= top; }
};

// The surface borrows the pixel memory without copying it, so it must be destroyed before the
// pixels are freed or reallocated. The stride is counted in pixels, while cairo wants bytes.
cairo_surface_t* surfaceOf(const BitmapData& b) {
    const PixelImage img = b.image();
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.data), CAIRO_FORMAT_ARGB32,
                                               img.width, img.height, img.stride * 4);
}

bool passes(std::string_view op, std::uint32_t value, std::uint32_t limit) {
    if (op == "<") return value < limit;
    if (op == "<=") return value <= limit;
    if (op == ">") return value > limit;
    if (op == ">=") return value >= limit;
    if (op == "==") return value == limit;
    if (op == "!=") return value != limit;
    // An unknown operator passes no pixel.
    return false;
}

// Calls fn(sourcePixel, destinationPixel&) for each pixel of `sourceRect` that lands inside the
// destination at `destPoint` plus its offset. The source is read from a copy when it is the destination,
// so overlapping areas come out right.
template <class Fn>
void eachPixelPair(const std::vector<std::uint32_t>& source, int sw, int sh, std::vector<std::uint32_t>& dest, int dw,
                   int dh, const Rectangle& sourceRect, const Point& destPoint, Fn fn) {
    const PixelRect s(sourceRect, sw, sh);
    if (s.empty()) return;
    // The copy is made only when both are the same vector. Without it, shifting an area one pixel
    // to the right would read pixels already overwritten and smear the first column.
    const std::vector<std::uint32_t> snapshot = &source == &dest ? source : std::vector<std::uint32_t>{};
    const std::vector<std::uint32_t>& from = &source == &dest ? snapshot : source;
    // The offset uses the unclipped source corner, so clipping does not shift the picture: with a
    // source x of -2 and a destination x of 0, dx is 2 and source column 0 lands on column 2.
    const int dx = static_cast<int>(std::floor(destPoint.x)) - static_cast<int>(std::floor(sourceRect.x));
    const int dy = static_cast<int>(std::floor(destPoint.y)) - static_cast<int>(std::floor(sourceRect.y));
    // These bounds keep y + dy within the destination: with dy = -3 the loop starts at source row
    // 3, which lands on row 0.
    for (int y = std::max(s.top, -dy); y < std::min(s.bottom, dh - dy); ++y)
        for (int x = std::max(s.left, -dx); x < std::min(s.right, dw - dx); ++x)
            fn(from[static_cast<std::size_t>(y) * sw + x], dest[static_cast<std::size_t>(y + dy) * dw + x + dx]);
}

// Revisions are unique across bitmaps, so (bitmap, revision) names one state of the pixels even when
// a new bitmap takes a freed one's address.
std::uint64_t g_revisions = 0;

}  // namespace

// Negative sizes become 0, giving an empty bitmap and no error.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : _width(std::max(0, width)), _height(std::max(0, height)), _transparent(transparent), _revision(++g_revisions) {
    // The sides are checked first and the product is taken in long long, so a huge size is refused
    // before any memory is requested.
    if (_width > MAX_SIDE || _height > MAX_SIDE || static_cast<long long>(_width) * _height > MAX_PIXELS)
        throw Error("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large.");
    _pixels.assign(static_cast<std::size_t>(_width) * _height, premultiply(transparent ? fillColor : fillColor | 0xff000000));
}

void BitmapData::describe(ClassBuilder<BitmapData>& b) {
    b.property("width", &BitmapData::width)
        .property("height", &BitmapData::height)
        .property("transparent", &BitmapData::transparent)
        .method("getPixel", [](BitmapData& d, const Args& a) {
            // Missing coordinates count as 0.
            return Value(d.getPixel(a.size() > 0 ? a[0].toInt() : 0, a.size() > 1 ? a[1].toInt() : 0));
        })
        .method("getPixel32", [](BitmapData& d, const Args& a) {
            return Value(d.getPixel32(a.size() > 0 ? a[0].toInt() : 0, a.size() > 1 ? a[1].toInt() : 0));
        })
        .method("setPixel32", [](BitmapData& d, const Args& a) {
            // Calls with fewer than three arguments are ignored. The colour is read with toNumber
            // because one with high alpha, such as 0xff000000, is above int's range.
            if (a.size() >= 3) d.setPixel32(a[0].toInt(), a[1].toInt(), static_cast<std::uint32_t>(a[2].toNumber()));
            return Value();
        })
        .method("dispose", [](BitmapData& d, const Args&) {
            d.dispose();
            return Value();
        });
}

// Returns null for data that is not a PNG, is damaged or is too large, so callers must check the
// result.
Ptr<BitmapData> BitmapData::decodePng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0) return nullptr;
    PngReader reader{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readPng, &reader);
    // cairo reports a failed read through a surface in an error state, not through a null pointer.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    const cairo_format_t format = cairo_image_surface_get_format(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Same limits as the constructor, tested here first so that an oversized picture gives null
    // and no exception.
    if (w > MAX_SIDE || h > MAX_SIDE || static_cast<long long>(w) * h > MAX_PIXELS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto out = make<BitmapData>(w, h, format != CAIRO_FORMAT_RGB24, 0);
    // Grey and palette images come as A8 or RGB24 too; painting them onto an ARGB surface converts.
    cairo_surface_t* target = surfaceOf(*out);
    cairo_t* cr = cairo_create(target);
    // SOURCE replaces the target's pixels, alpha included, where the default operator would blend
    // with the initial fill.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(s);
    return out;
}

// Outside the grid the result is 0, the same as for a fully transparent pixel.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return unpremultiply(_pixels[static_cast<std::size_t>(y) * _width + x]);
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    // Keeps the pixel's present alpha, so setting a colour on a fully transparent pixel leaves it
    // invisible.
    const std::uint32_t alpha = _transparent ? getPixel32(x, y) & 0xff000000 : 0xff000000;
    setPixel32(x, y, alpha | (rgb & 0xffffff));
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // At low alpha, premultiplying rounds away colour detail, so getPixel32 may return a slightly
    // different colour than was set.
    _pixels[static_cast<std::size_t>(y) * _width + x] = premultiply(_transparent ? argb : argb | 0xff000000);
    changed();
}

// Overwrites without blending, so a transparent colour erases. An area outside the grid returns
// early and leaves the revision as it was.
void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
    const PixelRect p(r, _width, _height);
    if (p.empty()) return;
    const std::uint32_t v = premultiply(_transparent ? argb : argb | 0xff000000);
    for (int y = p.top; y < p.bottom; ++y)
        std::fill_n(_pixels.begin() + static_cast<std::ptrdiff_t>(y) * _width + p.left, p.right - p.left, v);
    changed();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint, bool mergeAlpha) {
    eachPixelPair(source._pixels, source._width, source._height, _pixels, _width, _height, sourceRect, destPoint,
                  [mergeAlpha](std::uint32_t sp, std::uint32_t& dp) {
                      // A plain copy takes the source's alpha as well, which is why an opaque
                      // destination needs the repair below.
                      if (!mergeAlpha) {
                          dp = sp;
                          return;
                      }
                      // Source-over on premultiplied channels, alpha included; adding 127 rounds
                      // to the nearest value. Half red 0x80800000 over blue 0xff0000ff has inv =
                      // 127, so alpha is 128 + 127 = 255, red 128 and blue 127, giving 0xff80007f.
                      const std::uint32_t inv = 255 - (sp >> 24);
                      std::uint32_t out = 0;
                      for (int shift = 0; shift < 32; shift += 8)
                          out |= std::min<std::uint32_t>(255, ((sp >> shift) & 0xff) + (((dp >> shift) & 0xff) * inv + 127) / 255) << shift;
                      dp = out;
                  });
    if (!_transparent) keepOpaque(rect());
    changed();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform& ct, BlendMode mode,
                      const Rectangle* clipRect, bool smoothing) {
    if (_pixels.empty()) return;
    cairo_surface_t* s = surfaceOf(*this);
    RenderTarget target;
    target.surface = s;
    // The clip is in this bitmap's pixels and is cut to its bounds.
    target.clip = clipRect ? clipRect->intersection(rect()) : rect();
    target.smoothing = smoothing;
    // The surface wraps _pixels, so the rendering lands there with no copy back.
    renderTree(target, source, matrix, ct, mode);
    cairo_surface_destroy(s);
    // Repairing the clipped area is enough, as drawing is confined to it.
    if (!_transparent) keepOpaque(target.clip);
    changed();
}

void BitmapData::draw(const BitmapData& source, const Matrix& matrix, const ColorTransform& ct, BlendMode mode,
                      const Rectangle* clipRect, bool smoothing) {
    // Drawn as a bitmap object, so blends and colour transforms take the one path.
    auto self = std::static_pointer_cast<BitmapData>(const_cast<BitmapData&>(source).shared_from_this());
    auto bitmap = make<Bitmap>(self);
    draw(*bitmap, matrix, ct, mode, clipRect, smoothing);
}

void BitmapData::keepOpaque(const Rectangle& area) {
    const PixelRect p(area, _width, _height);
    if (p.empty()) return;
    for (int y = p.top; y < p.bottom; ++y)
        for (int x = p.left; x < p.right; ++x) {
            std::uint32_t& v = _pixels[static_cast<std::size_t>(y) * _width + x];
            // Dividing the old alpha out first restores the colour's strength; setting alpha alone
            // would leave the darker premultiplied channels.
            if ((v >> 24) != 255) v = unpremultiply(v) | 0xff000000;
        }
}

// firstPoint is where this bitmap's top-left corner lies in the coordinates of point.
// Premultiplying leaves alpha unchanged, so stored pixels are compared directly. A threshold of 0
// hits any pixel inside the grid, even a transparent one.
bool BitmapData::hitTest(const Point& firstPoint, std::uint32_t firstAlphaThreshold, const Point& point) const {
    const int x = static_cast<int>(std::floor(point.x - firstPoint.x)), y = static_cast<int>(std::floor(point.y - firstPoint.y));
    if (x < 0 || y < 0 || x >= _width || y >= _height) return false;
    return (_pixels[static_cast<std::size_t>(y) * _width + x] >> 24) >= firstAlphaThreshold;
}

bool BitmapData::hitTest(const Point& firstPoint, std::uint32_t firstAlphaThreshold, const Rectangle& area) const {
    // Moves the area into this bitmap's own coordinates; the part outside the grid is dropped and
    // cannot hit.
    const PixelRect p({area.x - firstPoint.x, area.y - firstPoint.y, area.width, area.height}, _width, _height);
    for (int y = p.top; y < p.bottom; ++y)
        for (int x = p.left; x < p.right; ++x)
            if ((_pixels[static_cast<std::size_t>(y) * _width + x] >> 24) >= firstAlphaThreshold) return true;
    return false;
}

bool BitmapData::hitTest(const Point& firstPoint, std::uint32_t firstAlphaThreshold, const BitmapData& second,
                         const Point& secondPoint, std::uint32_t secondAlphaThreshold) const {
    // The offset of the second bitmap's corner within this one, from which the overlap follows:
    // with this one 10 wide, the second 8 wide and ox = 6, columns 6 to 9 here meet columns 0 to 3
    // there. Without overlap the loops do not run.
    const int ox = static_cast<int>(std::floor(secondPoint.x - firstPoint.x));
    const int oy = static_cast<int>(std::floor(secondPoint.y - firstPoint.y));
    const int left = std::max(0, ox), top = std::max(0, oy);
    const int right = std::min(_width, ox + second._width), bottom = std::min(_height, oy + second._height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if ((_pixels[static_cast<std::size_t>(y) * _width + x] >> 24) >= firstAlphaThreshold &&
                (second._pixels[static_cast<std::size_t>(y - oy) * second._width + (x - ox)] >> 24) >= secondAlphaThreshold)
                return true;
    return false;
}

Rectangle BitmapData::getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor) const {
    // The edges start inverted so that the first hit sets all four; right staying at -1 means
    // nothing was found.
    int left = _width, top = _height, right = -1, bottom = -1;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // Both sides are masked, so colour bits outside the mask do not matter. With findColor
            // false, the bounds enclose the pixels that do not match.
            const bool match = (unpremultiply(_pixels[static_cast<std::size_t>(y) * _width + x]) & mask) == (color & mask);
            if (match != findColor) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return {};
    // Both edges are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

int BitmapData::threshold(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                          std::string_view operation, std::uint32_t limit, std::uint32_t color, std::uint32_t mask,
                          bool copySource) {
    const std::uint32_t paint = premultiply(_transparent ? color : color | 0xff000000);
    int count = 0;
    eachPixelPair(source._pixels, source._width, source._height, _pixels, _width, _height, sourceRect, destPoint,
                  [&](std::uint32_t sp, std::uint32_t& dp) {
                      // Compares the masked colours as whole unsigned numbers, so a mask of
                      // 0xff000000 tests alpha alone: "<" with a limit of 0x80000000 passes pixels
                      // whose alpha is below 128.
                      if (passes(operation, unpremultiply(sp) & mask, limit & mask)) {
                          dp = paint;
                          ++count;
                      } else if (copySource) {
                          // Pixels that fail the test are left as they were unless copySource is
                          // set.
                          dp = sp;
                      }
                  });
    if (!_transparent) keepOpaque(rect());
    changed();
    return count;
}

int BitmapData::countColor(std::uint32_t argb) const {
    const std::uint32_t v = premultiply(argb);
    // Premultiplying is not one-to-one below full alpha; compare what reads back.
    if ((argb >> 24) != 255) {
        int n = 0;
        for (std::uint32_t p : _pixels) n += unpremultiply(p) == argb;
        return n;
    }
    // At full alpha premultiplying changes nothing, so stored pixels can be compared without
    // converting each one.
    return static_cast<int>(std::count(_pixels.begin(), _pixels.end(), v));
}

Ptr<BitmapData> BitmapData::clone() const {
    // Starts at size 0 to avoid filling pixels that are about to be replaced. The constructor
    // gives the copy its own revision, so caches tell it from the original.
    auto copy = make<BitmapData>(0, 0, _transparent, 0);
    copy->_width = _width;
    copy->_height = _height;
    copy->_pixels = _pixels;
    return copy;
}

// With the size at 0, later reads give 0 and writes are ignored, for everyone sharing this bitmap.
void BitmapData::dispose() {
    _pixels.clear();
    _pixels.shrink_to_fit();
    _width = _height = 0;
    changed();
}

void BitmapData::changed() {
    // Takes the next number from the shared counter; counting per bitmap would let two bitmaps
    // reach the same revision.
    _revision = ++g_revisions;
    markDisplayChanged();
}

}  // namespace rt
