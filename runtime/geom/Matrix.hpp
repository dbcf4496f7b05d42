#pragma once
#include <cmath>

#include "runtime/geom/Point.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

/// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] static Matrix identity() { return {}; }
    [[nodiscard]] static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    /// Scale, then rotation (radians), then translation: the transform of a display object.
    [[nodiscard]] static Matrix fromBox(double scaleX, double scaleY, double rotation, double x, double y) {
        double cs = std::cos(rotation), sn = std::sin(rotation);
        return {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
    }

    /// This transform followed by `m` (apply this first).
    [[nodiscard]] Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c,          a * m.b + b * m.d,          c * m.a + d * m.c,
                c * m.b + d * m.d,          tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    void concat(const Matrix& m) { *this = then(m); }
    void translate(double dx, double dy) { tx += dx; ty += dy; }
    void scale(double sx, double sy) { concat({sx, 0, 0, sy, 0, 0}); }
    void rotate(double radians) { concat(fromBox(1, 1, radians, 0, 0)); }
    /// The inverse; a singular matrix inverts to one that maps everything to the origin.
    [[nodiscard]] Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    void invert() { *this = inverted(); }
    [[nodiscard]] Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] Point applyDelta(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    /// The bounds of `r` transformed.
    [[nodiscard]] Rectangle applyBounds(const Rectangle& r) const;

    /// Sets the skew angle (degrees) of the x axis, keeping its length: the y axis leans by it.
    void setSkewX(double degrees);
    /// Sets the skew angle (degrees) of the y axis, keeping its length: the x axis leans by it.
    void setSkewY(double degrees);

    bool operator==(const Matrix& o) const = default;
};

inline Rectangle Matrix::applyBounds(const Rectangle& r) const {
    Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const auto& q : p) {
        l = std::fmin(l, q.x);
        t = std::fmin(t, q.y);
        rr = std::fmax(rr, q.x);
        bb = std::fmax(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

inline void Matrix::setSkewX(double degrees) {
    double len = std::hypot(c, d);
    double r = degrees * M_PI / 180.0;
    c = -len * std::sin(r);
    d = len * std::cos(r);
}

inline void Matrix::setSkewY(double degrees) {
    double len = std::hypot(a, b);
    double r = degrees * M_PI / 180.0;
    a = len * std::cos(r);
    b = len * std::sin(r);
}

}  // namespace rt
