/*
 * Compares what the stage would paint now with what it painted at the previous look, and reduces
 * the differences to a few rectangles. look() swaps the two paint lists and walks the tree through
 * visitObject() and visitTree(), which call each other and list paints through add().
 * changedAreas() then matches both lists by object and kind, and look() clips, grows and merges
 * the result. The walk reads _scale and _globalToDevice, so both must be set before it starts.
 */
#include "runtime/display/ChangeTracker.hpp"

#include <cmath>
#include <cstdint>

#include "runtime/display/Container.hpp"
#include "runtime/display/Renderer.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {
namespace {

// More rectangles than that cost more tree walks than the pixels they spare.
constexpr std::size_t MAX_RECTANGLES = 6;
// Two rectangles are drawn as one when that draws at most this many pixels more.
constexpr double MERGE_SLACK = 64 * 64;

// A positive offset can make pixels visible even with a multiplier of 0, so both have to be
// checked.
bool paintsNothing(const ColorTransform& ct) { return ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0; }

ColorTransform withAlpha(ColorTransform ct, double alpha) {
    ct.alphaMultiplier *= alpha;
    return ct;
}

// Whole pixels around `r`, one more on each side for antialiasing.
Rectangle pixelsAround(const Rectangle& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return {};
    const double x = std::floor(r.x) - 1, y = std::floor(r.y) - 1;
    // For x 2.3 and width 4 the result runs from floor(2.3) - 1 = 1 to ceil(6.3) + 1 = 8, a width
    // of 7.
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

}  // namespace

void ChangeTracker::PaintIndex::clear(std::size_t count) {
    // The size stays a power of two because slotOf() masks with size - 1, and at least twice the
    // count so that a probe always meets a free slot. 20 paints give 64 slots.
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    _slots.assign(size, Slot{});
}

std::size_t ChangeTracker::PaintIndex::slotOf(const DisplayObject* object, Kind kind) const {
    const std::size_t mask = _slots.size() - 1;
    // Multiplying by 4 leaves room for the four kinds, so the paints of one object get different
    // keys.
    const auto key = (reinterpret_cast<std::uintptr_t>(object) >> 3) * 4 + static_cast<std::uintptr_t>(kind);
    // The higher bits of the product pick the slot, as its low bits depend only on the low bits of
    // the key. A slot taken by another paint sends the search on to the next one, wrapping at the
    // end.
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (_slots[i].object && !(_slots[i].object == object && _slots[i].kind == kind)) i = (i + 1) & mask;
    return i;
}

std::size_t& ChangeTracker::PaintIndex::at(const DisplayObject* object, Kind kind) {
    Slot& slot = _slots[slotOf(object, kind)];
    // A new entry starts at 0, which changedAreas() reads as not seen yet.
    if (!slot.object) slot = {object, kind, 0};
    return slot.number;
}

const std::size_t* ChangeTracker::PaintIndex::find(const DisplayObject* object, Kind kind) const {
    const Slot& slot = _slots[slotOf(object, kind)];
    return slot.object ? &slot.number : nullptr;
}

void ChangeTracker::add(const DisplayObject& o, Kind kind, const Matrix& m, const ColorTransform& ct,
                        const Rectangle& area) {
    Paint p{&o, kind, o.looksRevision(), nullptr, 0, m, ct, area, nullptr, Kind::Content};
    if (kind == Kind::Content || kind == Kind::Mask) {
        const DisplayObject::ContentSource source = o.contentSource();
        p.data = source.data;
        p.dataRevision = source.revision;
    }
    // The paint below takes part in the comparison of paints, so restacking objects that are
    // otherwise unchanged still makes them differ.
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
    // Without filters, mask or blend mode the object needs no group, and its alpha simply folds
    // into the colour transform.
    if (filters.empty() && !mask && o.blendMode() == BlendMode::Normal)
        return visitTree(o, m, withAlpha(ct, alpha), isMask);
    if (alpha <= 0 || paintsNothing(ct)) return {};
    // Kept as an index, since the visits below append to _paints and may move its elements.
    const std::size_t first = _paints.size();
    add(o, Kind::Group, m, withAlpha(ct, alpha), {});
    // The contents are visited without the group's alpha, which only the group paint records.
    // Fading a group therefore changes one paint and not every paint in it.
    Rectangle painted = visitTree(o, m, ct, isMask);
    if (mask) {
        // A mask with a parent stands where its own place in the tree puts it; one without is
        // placed in the masked object's coordinates.
        const Matrix maskToDevice = mask->parent() ? mask->concatenatedMatrix().then(_globalToDevice)
                                                   : mask->matrix().then(m);
        visitObject(*mask, maskToDevice, coverageTransform(), 1, true);
    }
    if (!filters.empty()) {
        Rectangle whole = o.transformedBounds(m);
        // Each filter works on the output of the one before, so the reaches add up: two filters
        // reaching 6 pixels each widen the area by 12.
        for (const auto& f : filters) whole = whole.unite(f->outputArea(whole, _scale));
        painted = pixelsAround(whole);
        // From `first` on, the list holds the group paint, its contents and its mask, so a change
        // in one of them reports the whole filtered area.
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
    const auto* container = o.asContainer();
    if (!container) return painted;
    for (const auto& child : container->children()) {
        // A mask is listed by the object that uses it, not here. A hidden child gets no paint, so
        // hiding it leaves its last paint unmatched and its old area is drawn again.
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
    // The walk has already filled _paints here, so the next look has something to compare with.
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
        // Growing over a group can make a rectangle meet further groups or rectangles, hence
        // another round. It ends because rectangles only grow over a fixed set of areas or become
        // fewer.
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
                // Two 10 x 10 rectangles in one row, 100 pixels apart, have a union of 1200
                // pixels, below 200 + 4096, and are merged. Two of 100 x 100 in opposite corners
                // of a 1000 x 1000 area stay apart.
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
            // The union may now meet a filtered group it does not hold, so the growing step has to
            // run again.
            again = true;
        }
    }
    return rects;
}

const std::vector<Rectangle>& ChangeTracker::changedAreas() {
    std::vector<Rectangle>& out = _changed;
    out.clear();
    // The last look's paints by what they are (numbered from 1); one listed twice (a mask shared by two
    // objects) is matched by nothing, so it counts as changed.
    constexpr std::size_t TWICE = ~std::size_t(0);
    _lastIndex.clear(_lastPaints.size());
    for (std::size_t i = 0; i < _lastPaints.size(); ++i) {
        std::size_t& number = _lastIndex.at(_lastPaints[i].object, _lastPaints[i].kind);
        number = number == 0 ? i + 1 : TWICE;
    }
    _matched.assign(_lastPaints.size(), 0);
    _seenIndex.clear(_paints.size());
    for (const auto& p : _paints) {
        const bool twice = ++_seenIndex.at(p.object, p.kind) > 1;
        const std::size_t* last = _lastIndex.find(p.object, p.kind);
        if (last && *last != TWICE && !twice) {
            const Paint& q = _lastPaints[*last - 1];
            // Marked even when the paints differ: the old area is added just below, and the last
            // loop is left with paints that found no partner.
            _matched[*last - 1] = 1;
            // A group's area follows what is drawn in it, which its contents' own paints tell; its own
            // change (alpha, filters, mask, blend) counts with its area.
            if (q == p || (p.kind == Kind::Group && sameExceptArea(q, p))) continue;
            out.push_back(q.area);
        }
        out.push_back(p.area);
    }
    for (std::size_t i = 0; i < _lastPaints.size(); ++i)
        if (!_matched[i]) out.push_back(_lastPaints[i].area);
    std::erase_if(out, [](const Rectangle& r) { return r.isEmpty(); });
    return out;
}

}  // namespace rt
