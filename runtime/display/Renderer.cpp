#include "runtime/display/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <vector>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/DrawContext.hpp"
#include "runtime/display/Shape.hpp"

namespace rt {
namespace {

// A surface being drawn into, with the device position of its top-left pixel.
struct Layer {
    cairo_surface_t* surface;
    cairo_t* cr;
    int ox;
    int oy;
    Rectangle clip;
    bool erasable;
    /// Whether the area the layer draws ends on pixel edges (the clip, or the whole picture's area when
    /// the clip is a part of it).
    bool onPixelEdges = true;
};

constexpr double MAX_REACH = 2048;

bool paintsNothing(const ColorTransform& ct) { return ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0; }

ColorTransform withAlpha(ColorTransform ct, double alpha) {
    ct.alphaMultiplier *= alpha;
    return ct;
}

PixelImage viewOf(cairo_surface_t* s) {
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s) / 4};
}

// The rectangle a drawing fills when it is one solid fill of an axis-aligned rectangle and nothing else.
std::optional<Rectangle> filledRectangle(const Graphics& g) {
    using Op = Graphics::Op;
    const auto& c = g.commands();
    const std::size_t n = c.size() == 8 && c[7].op == Op::EndFill ? 7 : c.size();
    // A solid fill is held by its command; the fills list holds the gradients.
    if (n != 7 || c[0].op != Op::Fill || c[0].style >= 0) return std::nullopt;
    if (c[1].op != Op::MoveTo || c[6].op != Op::Close) return std::nullopt;
    Point p[5];
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && c[1 + i].op != Op::LineTo) return std::nullopt;
        p[i] = {c[1 + i].v[0], c[1 + i].v[1]};
    }
    const bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!(across || down) || p[4].x != p[0].x || p[4].y != p[0].y) return std::nullopt;
    return Rectangle{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::abs(p[2].x - p[0].x),
                     std::abs(p[2].y - p[0].y)};
}

// Adds the device rectangles that `o`, drawn through `m` as (part of) a mask, covers to `out`: false when
// what it covers is anything but filled rectangles under transforms without rotation or skew.
bool maskRectangles(const DisplayObject& o, const Matrix& m, bool isChild, std::vector<Rectangle>& out) {
    constexpr std::size_t MAX_RECTANGLES = 8;
    if (!o.filterList().empty() || o.mask() || (isChild && o.blendMode() != BlendMode::Normal)) return false;
    if (m.b != 0 || m.c != 0) return false;
    // Only the plain kinds: anything else (a subclass too) may draw more than its vector drawing.
    const Graphics* drawing = nullptr;
    const Container* container = nullptr;
    if (typeid(o) == typeid(Shape)) {
        drawing = &static_cast<const Shape&>(o).graphics();
    } else if (typeid(o) == typeid(Container) || typeid(o) == typeid(Clip)) {
        container = static_cast<const Container*>(&o);
        drawing = container->drawing();
    } else {
        return false;
    }
    if (drawing && !drawing->empty()) {
        const auto r = filledRectangle(*drawing);
        if (!r || out.size() == MAX_RECTANGLES) return false;
        out.push_back(m.applyBounds(*r));
    }
    if (!container) return true;
    for (const auto& child : container->children()) {
        if (!child->visible() || child->isMask()) continue;
        if (!maskRectangles(*child, child->matrix().then(m), true, out)) return false;
    }
    return true;
}

// Whether `v` is a pixel edge as cairo sees it (coordinates are fixed point in 1/256 of a pixel).
bool onPixelEdge(double v) { return std::abs(v - std::round(v)) < 1.0 / 512; }

// Whether everything `o` draws straight into its layer is painted over what lies below: then drawing it
// under a clip and drawing it into a group composited over the layer give the same pixels. Children
// drawn as a group of their own paint that group over.
bool paintsOnlyOver(const DisplayObject& o) {
    const auto* container = o.asContainer();
    if (!container) return true;
    for (const auto& child : container->children()) {
        if (!child->visible() || child->isMask()) continue;
        const BlendMode mode = child->blendMode();
        if (mode != BlendMode::Normal && mode != BlendMode::Layer) return false;
        if (mode == BlendMode::Normal && child->filterList().empty() && !child->mask() && !paintsOnlyOver(*child))
            return false;
    }
    return true;
}

bool holds(const Rectangle& outer, const Rectangle& r) {
    return outer.x <= r.x && outer.y <= r.y && outer.right() >= r.right() && outer.bottom() >= r.bottom();
}

}  // namespace

// One drawing's use of an under cache. When a kept area holds the part, the walk first only checks:
// every draw that paints in the kept area, into the picture or into a group the kept draws went into,
// must be the next one kept below, until all of those have come; there the part's kept pixels go in
// (into the picture, and into each such group as it begins) and drawing starts with the draw after
// them. Anything else fails the check (nothing drawn yet), and the part is drawn again. Without a kept
// area, each draw in the part is noted, and the part's pixels are kept just before the first draw that
// differs from the last time that object was drawn. An unchanged group without filters is gone into
// (the picture's pixels kept as it begins); nothing is kept past a filtered group (what it paints
// depends on more than the part) or one the changed draw is not in.
class UnderCacheUse {
public:
    enum class Go { Skip, Draw, Into };
    struct Target {
        cairo_surface_t* surface;
        int ox, oy;
    };

    UnderCacheUse(UnderCache& cache, cairo_surface_t* surface, const Rectangle& area, bool check)
        : _cache(cache), _area(area), _layer{surface, 0, 0} {
        if (!check) return;
        for (std::size_t i = 0; i < cache._kept.size(); ++i)
            if (holds(cache._kept[i].area, area)) {
                _kept = i;
                _checking = true;
                break;
            }
    }

    [[nodiscard]] bool checking() const { return _checking; }
    [[nodiscard]] bool failed() const { return _failed; }
    /// The area the draws that count paint in.
    [[nodiscard]] const Rectangle& watched() const { return _checking ? _cache._kept[_kept].area : _area; }
    /// The surface whose draws count.
    [[nodiscard]] cairo_surface_t* surface() const { return _layer.surface; }

    /// A draw into surface() that paints in watched(): whether to draw it (Into: a group whose own
    /// surface counts from now on, till left()). `clip`: a group drawn straight into the surface under
    /// those clip rectangles (its contents' draws follow); `plain`: a group without filters.
    Go reach(const DisplayObject& o, bool group, const Matrix& m, const ColorTransform& ct, double alpha,
             BlendMode mode, const std::vector<Rectangle>* clip = nullptr, bool plain = false) {
        UnderCache::Entry e{&o, group, false, o.looksRevision(), nullptr, 0, m, ct, alpha, mode,
                            clip ? *clip : std::vector<Rectangle>{}};
        if (!group) {
            const auto source = o.contentSource();
            e.data = source.data;
            e.dataRevision = source.revision;
        }
        const auto seen = _cache._seen.find(&o);
        const bool changed = seen == _cache._seen.end() || !(seen->second == e);
        // (Objects come and go; what is noted of the gone ones is forgotten now and then.)
        if (_cache._seen.size() > 4096) _cache._seen.clear();
        _cache._seen[&o] = e;
        const bool into = group && !clip && plain;
        if (_checking) {
            const UnderCache::Kept& k = _cache._kept[_kept];
            // (Whatever comes after all that was kept below: the changed object kept at may be gone.)
            if (_checked == k.below.size()) {
                copyIn();
                _checking = false;
                return Go::Draw;
            }
            e.into = into;
            if (!(k.below[_checked] == e)) {
                _failed = true;
                return Go::Skip;
            }
            ++_checked;
            if (!into) return Go::Skip;
            copyIn();
            return Go::Into;
        }
        if (!_keeping) return Go::Draw;
        if (changed) {
            // (Nothing below it: nothing to spare.)
            if (_below.empty()) _keeping = false;
            else keep();
            return Go::Draw;
        }
        if (group && !clip && !plain) {
            _keeping = false;
            return Go::Draw;
        }
        e.into = into;
        _below.push_back(e);
        if (!into) return Go::Draw;
        _levels.push_back(copyOut());
        return Go::Into;
    }

    /// A group's surface counts, from now till left().
    void entered(const Target& group) {
        _outer.push_back(_layer);
        _layer = group;
    }

    /// Back from the group entered last, its contents drawn (or checked).
    void left() {
        if (_checking && !_failed) {
            // All kept below came, and nothing after them in the group.
            if (_checked == _cache._kept[_kept].below.size()) {
                copyIn();
                _checking = false;
            } else {
                _failed = true;
            }
        }
        // (What changed was not in the group: nothing kept.)
        if (_keeping) _keeping = false;
        _layer = _outer.back();
        _outer.pop_back();
    }

    /// After the walk: when everything drawn in the kept area was what was kept below and nothing came
    /// after it, the kept pixels are the part's.
    void finish() {
        if (!_checking || _failed || _checked != _cache._kept[_kept].below.size()) return;
        copyIn();
        _checking = false;
    }

    /// After a failed check: the kept area goes.
    void forgetKept() {
        if (_failed || _checking) _cache._kept.erase(_cache._kept.begin() + std::ptrdiff_t(_kept));
    }

private:
    void keep() {
        _keeping = false;
        _levels.push_back(copyOut());
        auto& kept = _cache._kept;
        std::erase_if(kept, [&](const UnderCache::Kept& k) { return k.area.intersects(_area); });
        constexpr std::size_t MAX_KEPT = 4;
        if (kept.size() >= MAX_KEPT) kept.erase(kept.begin());
        kept.push_back({_area, std::move(_below), std::move(_levels)});
    }

    // The part's pixels, on the surface that counts, into kept ones.
    [[nodiscard]] std::vector<std::uint32_t> copyOut() const {
        std::vector<std::uint32_t> pixels(std::size_t(_area.width) * std::size_t(_area.height));
        copy(pixels.data(), _area, true);
        return pixels;
    }

    // The next kept pixels back into the surface that counts.
    void copyIn() {
        const UnderCache::Kept& k = _cache._kept[_kept];
        if (_level < k.levels.size()) copy(const_cast<std::uint32_t*>(k.levels[_level].data()), k.area, false);
        ++_level;
    }

    // The part's pixels from the surface that counts (where it has them) to `kept` (of `keptArea`), or back.
    void copy(std::uint32_t* kept, const Rectangle& keptArea, bool out) const {
        cairo_surface_t* s = _layer.surface;
        cairo_surface_flush(s);
        auto* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const int x0 = std::max(int(_area.x), _layer.ox);
        const int x1 = std::min(int(_area.right()), _layer.ox + cairo_image_surface_get_width(s));
        const int y0 = std::max(int(_area.y), _layer.oy);
        const int y1 = std::min(int(_area.bottom()), _layer.oy + cairo_image_surface_get_height(s));
        if (x0 >= x1) return;
        const int kw = int(keptArea.width);
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y - _layer.oy) * stride) + (x0 - _layer.ox);
            std::uint32_t* keptRow = kept + std::ptrdiff_t(y - int(keptArea.y)) * kw + (x0 - int(keptArea.x));
            if (out) std::memcpy(keptRow, row, std::size_t(x1 - x0) * 4);
            else std::memcpy(row, keptRow, std::size_t(x1 - x0) * 4);
        }
        if (!out) cairo_surface_mark_dirty(s);
    }

    UnderCache& _cache;
    Rectangle _area;
    Target _layer;
    std::vector<Target> _outer;
    std::size_t _kept = 0, _checked = 0, _level = 0;
    bool _checking = false, _failed = false, _keeping = true;
    std::vector<UnderCache::Entry> _below;
    std::vector<std::vector<std::uint32_t>> _levels;
};

Rectangle UnderCache::areaToDraw(const Rectangle& area, const std::vector<Rectangle>& wholes) const {
    Rectangle out = area;
    for (const auto& k : _kept) {
        if (!k.area.intersects(out) || holds(k.area, out)) continue;
        const Rectangle both = k.area.unite(out);
        // (Not past three times the part: an area that moves on would otherwise take in all its way.)
        if (both.width * both.height > 3 * area.width * area.height) continue;
        if (std::all_of(wholes.begin(), wholes.end(),
                        [&](const Rectangle& w) { return w.intersection(both) == w.intersection(out); }))
            out = both;
    }
    return out;
}

namespace {

class Pass {
public:
    Pass(const RenderTarget& target, const Matrix& globalToDevice, UnderCacheUse* under = nullptr)
        : _scale(target.deviceScale), _smoothing(target.smoothing), _globalToDevice(globalToDevice),
          _only(target.only.isEmpty() ? target.clip : target.only), _under(under) {
        if (_under) _only = _under->watched();
    }

    // Draws `o` through `m` (its space to device) with the colour transform `ct` for its content; a
    // group (filters, mask, blend) is composited with `alpha`, otherwise alpha is already in `ct`.
    void drawObject(Layer& layer, const DisplayObject& o, const Matrix& m, const ColorTransform& ct, double alpha,
                    BlendMode mode) {
        if (_under && _under->failed()) return;
        const auto mask = o.mask();
        const FilterList& filters = o.filterList();
        if (filters.empty() && !mask && mode == BlendMode::Normal) {
            drawTree(layer, o, m, withAlpha(ct, alpha));
            return;
        }
        if (alpha <= 0 || paintsNothing(ct)) return;
        // The group holds the object and everything its filters paint.
        // (Without filters only what lies within the clip counts.)
        Rectangle area = filters.empty() ? o.boundsOver(m, layer.clip) : o.transformedBounds(m);
        Rectangle grown = layer.clip;
        for (const auto& f : filters) {
            area = area.unite(f->outputArea(area, _scale));
            grown = grown.unite(f->outputArea(grown, _scale));
        }
        // Filters read beyond the clip (a blur or a shadow pulls colour in from outside), so the group
        // covers the clip grown by their reach on every side.
        const Rectangle& c = layer.clip;
        // (Capped: a shadow thrown further than that would need an image of that size.)
        const double reach = std::min(MAX_REACH, std::max({0.0, c.x - grown.x, c.y - grown.y, grown.right() - c.right(),
                                                           grown.bottom() - c.bottom()}));
        Rectangle reachable = c;
        reachable.inflate(reach, reach);
        area = area.intersection(reachable);
        if (!(area.width > 0 && area.height > 0) || !std::isfinite(area.x) || !std::isfinite(area.y)) return;
        if (!area.intersects(_only)) return;
        const int x0 = static_cast<int>(std::floor(area.x)), y0 = static_cast<int>(std::floor(area.y));
        const int w = static_cast<int>(std::ceil(area.right())) - x0, h = static_cast<int>(std::ceil(area.bottom())) - y0;
        if (w <= 0 || h <= 0) return;
        const Rectangle pixels{double(x0), double(y0), double(w), double(h)};
        if (mask && filters.empty() && alpha >= 1 && mode == BlendMode::Normal &&
            drawClippedToMask(layer, o, m, ct, *mask, pixels))
            return;

        bool into = false;
        if (_under && layer.surface == _under->surface()) {
            if (!pixels.intersects(_under->watched())) {
                if (_under->checking()) return;
            } else {
                const auto go = tell(o, true, m, ct, alpha, mode, nullptr, filters.empty());
                if (go == UnderCacheUse::Go::Skip) return;
                into = go == UnderCacheUse::Go::Into;
            }
        }
        cairo_surface_t* group = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        Layer gl{group, cairo_create(group), x0, y0, pixels, true};
        if (into) _under->entered({group, x0, y0});
        drawTree(gl, o, m, ct);
        if (into) {
            _under->left();
            _only = _under->watched();
            if (_under->failed()) {
                cairo_destroy(gl.cr);
                cairo_surface_destroy(group);
                return;
            }
        }
        if (mask) {
            cairo_surface_t* cover = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            Layer ml{cover, cairo_create(cover), x0, y0, gl.clip, true};
            drawObject(ml, *mask, maskMatrix(*mask, m), coverageTransform(), 1, BlendMode::Normal);
            cairo_destroy(ml.cr);
            cairo_set_operator(gl.cr, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(gl.cr, cover, 0, 0);
            cairo_paint(gl.cr);
            cairo_surface_destroy(cover);
        }
        cairo_destroy(gl.cr);
        if (!filters.empty()) {
            cairo_surface_flush(group);
            const PixelImage pixels = viewOf(group);
            for (const auto& f : filters) f->apply(pixels, _scale);
            cairo_surface_mark_dirty(group);
        }
        composite(layer, group, x0, y0, alpha, mode);
        cairo_surface_destroy(group);
    }

    void drawTree(Layer& layer, const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
        if (paintsNothing(ct) || (_under && _under->failed())) return;
        // (By what the content paints: art may reach past its box, and a clip that ends within that
        // reach must still get the pixels the art paints there.)
        const Rectangle own = o.paintedBounds();
        const Rectangle painted = m.applyBounds(own);
        bool draw = true;
        if (_under && layer.surface == _under->surface()) {
            // (A line along an axis has bounds of no height, yet paints: wherever it is, it counts.)
            const bool counts = own.isEmpty() ? own != Rectangle{} : painted.intersects(_under->watched());
            if (counts) draw = tell(o, false, m, ct, 1, BlendMode::Normal) == UnderCacheUse::Go::Draw;
            else draw = !_under->checking();
        }
        if (draw && (own.isEmpty() || (painted.intersects(layer.clip) && painted.intersects(_only)))) {
            cairo_save(layer.cr);
            const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx - layer.ox, m.ty - layer.oy};
            cairo_set_matrix(layer.cr, &cm);
            DrawContext context;
            context.cr = layer.cr;
            context.colorTransform = ct;
            context.deviceScale = _scale;
            context.smoothing = _smoothing;
            o.drawContent(context);
            cairo_restore(layer.cr);
        }
        const auto* container = o.asContainer();
        if (!container) return;
        for (const auto& child : container->children()) {
            if (!child->visible() || child->isMask()) continue;
            drawObject(layer, *child, child->matrix().then(m), child->colorTransform().then(ct), child->alpha(),
                       child->blendMode());
        }
    }

private:
    // A draw into the picture itself, told to the under cache.
    UnderCacheUse::Go tell(const DisplayObject& o, bool group, const Matrix& m, const ColorTransform& ct,
                           double alpha, BlendMode mode, const std::vector<Rectangle>* clip = nullptr,
                           bool plain = false) {
        const auto go = _under->reach(o, group, m, ct, alpha, mode, clip, plain);
        _only = _under->watched();
        return go;
    }

    // A mask that covers whole pixels of unrotated rectangles is a clip: `o` is drawn straight into the
    // layer under it, with the same pixels its group would give (`pixels` is the group's area). False,
    // drawing nothing, for any other mask.
    bool drawClippedToMask(Layer& layer, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                           const DisplayObject& mask, const Rectangle& pixels) {
        if (!layer.onPixelEdges) return false;
        std::vector<Rectangle> covered;
        if (!maskRectangles(mask, maskMatrix(mask, m), false, covered)) return false;
        std::vector<Rectangle> clip;
        for (const auto& r : covered) {
            const Rectangle inside = r.intersection(pixels);
            if (!inside.isEmpty()) clip.push_back(inside);
        }
        // A rectangle inside another adds nothing, and its edges do not count.
        const auto contains = [](const Rectangle& outer, const Rectangle& r) {
            return outer.x <= r.x && outer.y <= r.y && outer.right() >= r.right() && outer.bottom() >= r.bottom();
        };
        for (std::size_t i = 0; i < clip.size();) {
            bool inner = false;
            for (std::size_t j = 0; j < clip.size() && !inner; ++j)
                inner = j != i && contains(clip[j], clip[i]) && !(j > i && contains(clip[i], clip[j]));
            if (inner) clip.erase(clip.begin() + std::ptrdiff_t(i));
            else ++i;
        }
        for (const auto& r : clip)
            if (!onPixelEdge(r.x) || !onPixelEdge(r.y) || !onPixelEdge(r.right()) || !onPixelEdge(r.bottom()))
                return false;
        if (!paintsOnlyOver(o)) return false;
        // (Drawn straight into the layer, the group hides nothing below it from the under cache.)
        if (_under && layer.surface == _under->surface()) {
            if (!pixels.intersects(_under->watched())) {
                if (_under->checking()) return true;
            } else {
                tell(o, true, m, ct, 1, BlendMode::Normal, &covered);
                if (_under->failed()) return true;
            }
        }
        if (clip.empty()) return true;
        const bool coversAll = clip.size() == 1 && contains(clip[0], pixels);
        cairo_save(layer.cr);
        // (A mask over the whole area needs no clip: cairo cuts antialiased edges at a clip a little
        // differently from a group's edge.)
        if (!coversAll) {
            cairo_identity_matrix(layer.cr);
            cairo_new_path(layer.cr);
            for (const auto& r : clip) {
                const double x = std::round(r.x), y = std::round(r.y);
                cairo_rectangle(layer.cr, x - layer.ox, y - layer.oy, std::round(r.right()) - x,
                                std::round(r.bottom()) - y);
            }
            // Rectangles drawn the same way round: their union.
            cairo_set_fill_rule(layer.cr, CAIRO_FILL_RULE_WINDING);
            cairo_clip(layer.cr);
        }
        Layer clipped{layer.surface, layer.cr, layer.ox, layer.oy, pixels, layer.erasable};
        drawTree(clipped, o, m, ct);
        cairo_restore(layer.cr);
        return true;
    }

    // A mask on the display list sits where its own parents put it; one taken out of the list stays
    // where it was in the masked object's space.
    [[nodiscard]] Matrix maskMatrix(const DisplayObject& mask, const Matrix& maskedToDevice) const {
        if (mask.parent()) return mask.concatenatedMatrix().then(_globalToDevice);
        return mask.matrix().then(maskedToDevice);
    }

    void composite(Layer& layer, cairo_surface_t* group, int x0, int y0, double alpha, BlendMode mode) {
        cairo_t* cr = layer.cr;
        const double gx = x0 - layer.ox, gy = y0 - layer.oy;
        if (mode == BlendMode::Subtract) {
            subtract(layer, group, x0, y0, alpha);
            return;
        }
        if ((mode == BlendMode::Alpha || mode == BlendMode::Erase) && !layer.erasable) return;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        if (mode == BlendMode::Invert) {
            // Difference with white inverts what lies below, wherever the object paints.
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            cairo_set_source_rgba(cr, 1, 1, 1, alpha);
            cairo_mask_surface(cr, group, gx, gy);
        } else {
            cairo_set_operator(cr, cairoOperator(mode));
            // Unbounded operators (alpha, erase) change only the object's own area.
            cairo_rectangle(cr, gx, gy, cairo_image_surface_get_width(group), cairo_image_surface_get_height(group));
            cairo_clip(cr);
            cairo_set_source_surface(cr, group, gx, gy);
            if (alpha >= 1) cairo_paint(cr);
            else cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
    }

    // What lies below minus the object's colour, channel by channel; alpha stays.
    static void subtract(Layer& layer, cairo_surface_t* group, int x0, int y0, double alpha) {
        cairo_surface_flush(layer.surface);
        const PixelImage dst = viewOf(layer.surface);
        const PixelImage src = viewOf(group);
        const auto f = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 256);
        const int left = std::max({x0, int(std::ceil(layer.clip.x)), layer.ox});
        const int top = std::max({y0, int(std::ceil(layer.clip.y)), layer.oy});
        const int right = std::min({x0 + src.width, int(std::floor(layer.clip.right())), layer.ox + dst.width});
        const int bottom = std::min({y0 + src.height, int(std::floor(layer.clip.bottom())), layer.oy + dst.height});
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* d = dst.row(y - layer.oy);
            const std::uint32_t* s = src.row(y - y0);
            for (int x = left; x < right; ++x) {
                const std::uint32_t sp = s[x - x0];
                if (sp == 0) continue;
                std::uint32_t& dp = d[x - layer.ox];
                std::uint32_t out = dp & 0xff000000;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int dc = (dp >> shift) & 0xff, sc = static_cast<int>((((sp >> shift) & 0xff) * f) >> 8);
                    out |= static_cast<std::uint32_t>(std::max(0, dc - sc)) << shift;
                }
                dp = out;
            }
        }
        cairo_surface_mark_dirty(layer.surface);
    }

    double _scale;
    bool _smoothing;
    Matrix _globalToDevice;
    Rectangle _only;
    UnderCacheUse* _under;
};

}  // namespace

ColorTransform coverageTransform() {
    ColorTransform ct;
    ct.alphaMultiplier = 0;
    ct.alphaOffset = 255;
    return ct;
}

cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Add: return CAIRO_OPERATOR_ADD;
        case BlendMode::Alpha: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::Erase: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Hardlight: return CAIRO_OPERATOR_HARD_LIGHT;
        default: return CAIRO_OPERATOR_OVER;
    }
}

void renderTree(const RenderTarget& target, const DisplayObject& root, const Matrix& toDevice, const ColorTransform& ct,
                BlendMode mode) {
    if (!target.surface || target.clip.isEmpty()) return;
    const Matrix globalToDevice = root.concatenatedMatrix().inverted().then(toDevice);
    const Rectangle& edges = target.picture.isEmpty() ? target.clip : target.picture;
    const auto run = [&](UnderCacheUse* under) {
        Pass pass(target, globalToDevice, under);
        Layer layer{target.surface, cairo_create(target.surface), 0, 0, target.clip, target.erasable,
                    onPixelEdge(edges.x) && onPixelEdge(edges.y) && onPixelEdge(edges.right()) && onPixelEdge(edges.bottom())};
        cairo_rectangle(layer.cr, target.clip.x, target.clip.y, target.clip.width, target.clip.height);
        cairo_clip(layer.cr);
        pass.drawObject(layer, root, toDevice, ct, 1, mode);
        cairo_destroy(layer.cr);
        cairo_surface_flush(target.surface);
    };
    if (!target.under || target.only.isEmpty()) return run(nullptr);
    UnderCacheUse checked(*target.under, target.surface, target.only, true);
    run(&checked);
    checked.finish();
    if (!checked.failed() && !checked.checking()) return;
    checked.forgetKept();
    UnderCacheUse noted(*target.under, target.surface, target.only, false);
    run(&noted);
}

}  // namespace rt
