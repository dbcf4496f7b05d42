#pragma once
#include <cmath>

namespace rt {

/// A point or a vector in points.
struct Point {
    double x = 0;
    double y = 0;

    [[nodiscard]] double length() const { return std::hypot(x, y); }
    [[nodiscard]] static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    /// The point between a (f = 1) and b (f = 0), as the app's interpolation expects.
    [[nodiscard]] static Point interpolate(const Point& a, const Point& b, double f) {
        return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
    }
    /// The point at `length` and `angle` (radians) from the origin.
    [[nodiscard]] static Point polar(double length, double angle) {
        return {length * std::cos(angle), length * std::sin(angle)};
    }
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    bool operator==(const Point& o) const = default;
};

}  // namespace rt
