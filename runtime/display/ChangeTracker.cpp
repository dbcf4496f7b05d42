#include "runtime/display/ChangeTracker.hpp"

#include <cmath>
#include <unordered_map>

#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/Renderer.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {
namespace {

// More rectangles than that cost more tree walks than the pixels they spare.
constexpr std::size_t MAX_RECTANGLES = 6;
// Two rectangles are drawn as one when that draws at most this many pixels more.
constexpr double MERGE_SLACK = 64 * 64;

bool paintsNothing(const ColorTransform& ct) { return ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0; }

ColorTransform withAlpha(ColorTransform ct, double alpha) {
    ct.alphaMultiplier *= alpha;
    return ct;
}

// Whole pixels around `r`, one more on each side for antialiasing.
Rectangle pixelsAround(const Rectangle& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return {};
    const double x = std::floor(r.x) - 1, y = std::floor(r.y) - 1;
    return {x, y, std::ceil(r.right()) + 1 - x, std::ceil(r.bottom()) + 1 - y};
}

double areaOf(const Rectangle& r) { return r.width * r.height; }

bool holds(const Rectangle& outer, const Rectangle& r) {
    return outer.x <= r.x && outer.y <= r.y && outer.right() >= r.right() && outer.bottom() >= r.bottom();
}

template <class Paint>
bool sameExceptArea(Paint a, const Paint& b) {
    a.area = b.area;
    return a == b;
}

struct PaintKey {
    const void* object;
    int kind;
    bool operator==(const PaintKey& o) const = default;
};

struct PaintKeyHash {
    std::size_t operator()(const PaintKey& k) const {
        return std::hash<const void*>()(k.object) * 31 + static_cast<std::size_t>(k.kind);
    }
};

}  // namespace

void ChangeTracker::add(const DisplayObject& o, Kind kind, const Matrix& m, const ColorTransform& ct,
                        const Rectangle& area) {
    Paint p{&o, kind, o.looksRevision(), nullptr, 0, m, ct, area, nullptr, Kind::Content};
    if (kind == Kind::Content || kind == Kind::Mask) {
        if (const auto* bitmap = dynamic_cast<const Bitmap*>(&o); bitmap && bitmap->bitmapData()) {
            p.data = bitmap->bitmapData().get();
            p.dataRevision = bitmap->bitmapData()->revision();
        }
    }
    if (!_paints.empty()) {
        p.below = _paints.back().object;
        p.belowKind = _paints.back().kind;
    }
    _paints.push_back(p);
}

// Follows the renderer's walk (Renderer.cpp): what it skips paints nothing, what it draws is listed.
Rectangle ChangeTracker::visitObject(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, double alpha,
                                     bool isMask) {
    const auto mask = o.mask();
    const FilterList& filters = o.filterList();
    if (filters.empty() && !mask && o.blendMode() == BlendMode::Normal)
        return visitTree(o, m, withAlpha(ct, alpha), isMask);
    if (alpha <= 0 || paintsNothing(ct)) return {};
    const std::size_t first = _paints.size();
    add(o, Kind::Group, m, withAlpha(ct, alpha), {});
    Rectangle painted = visitTree(o, m, ct, isMask);
    if (mask) {
        const Matrix maskToDevice = mask->parent() ? mask->concatenatedMatrix().then(_globalToDevice)
                                                   : mask->matrix().then(m);
        visitObject(*mask, maskToDevice, coverageTransform(), 1, true);
    }
    if (!filters.empty()) {
        Rectangle whole = o.transformedBounds(m);
        for (const auto& f : filters) whole = whole.unite(f->outputArea(whole, _scale));
        painted = pixelsAround(whole);
        for (std::size_t i = first; i < _paints.size(); ++i) _paints[i].area = painted;
        _filteredGroups.push_back(painted);
    }
    _paints[first].area = painted;
    return painted;
}

Rectangle ChangeTracker::visitTree(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, bool isMask) {
    if (paintsNothing(ct)) return {};
    Rectangle painted;
    // (A line along an axis has bounds of no height, yet paints.)
    if (const Rectangle own = o.paintedBounds(); !own.isEmpty() || own != Rectangle{}) {
        painted = pixelsAround(m.applyBounds(own));
        add(o, isMask ? Kind::Mask : Kind::Content, m, ct, painted);
    }
    const auto* container = dynamic_cast<const Container*>(&o);
    if (!container) return painted;
    for (const auto& child : container->children()) {
        if (!child->visible() || child->isMask()) continue;
        painted = painted.unite(visitObject(*child, child->matrix().then(m), child->colorTransform().then(ct),
                                            child->alpha(), isMask));
    }
    return painted;
}

std::vector<Rectangle> ChangeTracker::look(const Stage& stage, const Matrix& toDevice, double deviceScale,
                                           const Rectangle& bounds) {
    _lastPaints.swap(_paints);
    _paints.clear();
    _filteredGroups.clear();
    _scale = deviceScale;
    const Matrix stageToDevice = stage.matrix().then(toDevice);
    _globalToDevice = stage.concatenatedMatrix().inverted().then(stageToDevice);
    visitObject(stage, stageToDevice, {}, 1, false);
    if (auto focused = stage.focusRectObject()) {
        Rectangle r = toDevice.applyBounds(focused->getBounds(&stage));
        r.inflate(2 * deviceScale, 2 * deviceScale);
        add(*focused, Kind::Focus, {}, {}, pixelsAround(r));
    }
    const double left = std::floor(bounds.x), top = std::floor(bounds.y);
    const Rectangle whole{left, top, std::ceil(bounds.right()) - left, std::ceil(bounds.bottom()) - top};
    if (!_known) {
        _known = true;
        if (whole.isEmpty()) return {};
        return {whole};
    }

    std::vector<Rectangle> rects;
    for (const auto& r : changedAreas()) {
        const Rectangle inside = r.intersection(whole);
        if (!inside.isEmpty()) rects.push_back(inside);
    }
    if (rects.empty()) return rects;
    std::vector<Rectangle> groups;
    for (const auto& g : _filteredGroups) {
        const Rectangle inside = g.intersection(whole);
        if (!inside.isEmpty()) groups.push_back(inside);
    }
    // Grown over the filtered groups they meet, then merged where that spares a walk, until both hold.
    for (bool again = true; again;) {
        again = false;
        for (auto& r : rects)
            for (const auto& g : groups)
                if (r.intersects(g) && !holds(r, g)) {
                    r = r.unite(g);
                    again = true;
                }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size();) {
                const Rectangle both = rects[i].unite(rects[j]);
                if (rects[i].intersects(rects[j]) || areaOf(both) <= areaOf(rects[i]) + areaOf(rects[j]) + MERGE_SLACK) {
                    rects[i] = both;
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    again = true;
                } else {
                    ++j;
                }
            }
        if (rects.size() > MAX_RECTANGLES) {
            Rectangle all;
            for (const auto& r : rects) all = all.unite(r);
            rects = {all};
            again = true;
        }
    }
    return rects;
}

std::vector<Rectangle> ChangeTracker::changedAreas() const {
    std::vector<Rectangle> out;
    // The last look's paints by what they are; one listed twice (a mask shared by two objects) is
    // matched by nothing, so it counts as changed.
    constexpr std::size_t TWICE = ~std::size_t(0);
    std::unordered_map<PaintKey, std::size_t, PaintKeyHash> last;
    last.reserve(_lastPaints.size());
    for (std::size_t i = 0; i < _lastPaints.size(); ++i) {
        auto [it, inserted] = last.try_emplace(PaintKey{_lastPaints[i].object, int(_lastPaints[i].kind)}, i);
        if (!inserted) it->second = TWICE;
    }
    std::vector<bool> matched(_lastPaints.size(), false);
    std::unordered_map<PaintKey, int, PaintKeyHash> seen;
    seen.reserve(_paints.size());
    for (const auto& p : _paints) {
        const PaintKey key{p.object, int(p.kind)};
        const bool twice = ++seen[key] > 1;
        const auto it = last.find(key);
        if (it != last.end() && it->second != TWICE && !twice) {
            const Paint& q = _lastPaints[it->second];
            matched[it->second] = true;
            // A group's area follows what is drawn in it, which its contents' own paints tell; its own
            // change (alpha, filters, mask, blend) counts with its area.
            if (q == p || (p.kind == Kind::Group && sameExceptArea(q, p))) continue;
            out.push_back(q.area);
        }
        out.push_back(p.area);
    }
    for (std::size_t i = 0; i < _lastPaints.size(); ++i)
        if (!matched[i]) out.push_back(_lastPaints[i].area);
    std::erase_if(out, [](const Rectangle& r) { return r.isEmpty(); });
    return out;
}

}  // namespace rt
