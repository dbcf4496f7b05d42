/*
 * Does rectangle arithmetic on a corner and a size, deriving the right and bottom edges on demand.
 * Sizes of zero or less count as empty, and intersects, containsRect and unite all rely on that
 * test.
 */
#pragma once
#include <algorithm>

#include "runtime/geom/Point.hpp"

namespace rt {

/// An axis-aligned rectangle: top-left corner and size, in points.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double left() const { return x; }
    [[nodiscard]] double top() const { return y; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool isEmpty() const { return width <= 0 || height <= 0; }
    // The right and bottom edges are outside, so a point on the border of two adjoining rectangles
    // belongs to just one.
    [[nodiscard]] bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    [[nodiscard]] bool containsRect(const Rectangle& r) const {
        return !r.isEmpty() && r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    [[nodiscard]] bool intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }
    [[nodiscard]] Rectangle intersection(const Rectangle& r) const {
        double l = std::max(x, r.x), t = std::max(y, r.y);
        double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
        // Rectangles that only touch give the empty default at the origin. {0, 0, 10, 10} and {6,
        // 4, 10, 10} give {6, 4, 4, 6}.
        if (rr <= l || b <= t) return {};
        return {l, t, rr - l, b - t};
    }
    /// The smallest rectangle holding both; an empty one adds nothing.
    [[nodiscard]] Rectangle unite(const Rectangle& r) const {
        if (isEmpty()) return r;
        if (r.isEmpty()) return *this;
        double l = std::min(x, r.x), t = std::min(y, r.y);
        return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
    }
    // Grows every side, so the size changes by twice the amount; negative amounts shrink it and
    // can leave it empty.
    void inflate(double dx, double dy) {
        x -= dx;
        y -= dy;
        width += 2 * dx;
        height += 2 * dy;
    }
    bool operator==(const Rectangle& o) const = default;
};

}  // namespace rt
