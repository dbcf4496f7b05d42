/*
 * Recolours an image in place by unpremultiplying each pixel, passing its channels through a 4 x 5
 * matrix and premultiplying the result, and lets scripts read or replace that matrix as a list of
 * numbers.
 */
#include "runtime/display/ColorMatrixFilter.hpp"

#include <algorithm>

namespace rt {

void ColorMatrixFilter::describe(ClassBuilder<ColorMatrixFilter>& b) {
    // Read as a new list and set from a list of 20 numbers (missing ones keep the identity's).
    b.property("matrix",
               [](ColorMatrixFilter& f) {
                   List l;
                   for (double v : f.matrix) l.emplace_back(v);
                   return Value::list(std::move(l));
               },
               [](ColorMatrixFilter& f, const Value& v) {
                   // A value that is not a list leaves the identity, so it switches the filter
                   // off.
                   f.matrix = IDENTITY;
                   if (!v.isList()) return;
                   const List& l = v.asList();
                   for (std::size_t i = 0; i < l.size() && i < f.matrix.size(); ++i) f.matrix[i] = l[i].toNumber();
               });
}

std::shared_ptr<BitmapFilter> ColorMatrixFilter::clone() const { return make<ColorMatrixFilter>(matrix); }

void ColorMatrixFilter::apply(const PixelImage& image, double) const {
    // Beyond saving time, this keeps pixels exact: the round trip through unpremultiplied colour
    // can round low-alpha pixels.
    if (matrix == IDENTITY) return;
    const auto& m = matrix;
    // Adding 0.5 before the cast rounds to nearest: 110.3 becomes 110, 110.7 becomes 111, and -4
    // is held at 0.
    auto clamp = [](double v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5, 0.0, 255.0)); };
    for (int y = 0; y < image.height; ++y) {
        std::uint32_t* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t u = unpremultiply(row[x]);
            const double r = (u >> 16) & 0xff, g = (u >> 8) & 0xff, b = u & 0xff, a = u >> 24;
            const std::uint32_t nr = clamp(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
            const std::uint32_t ng = clamp(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
            const std::uint32_t nb = clamp(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
            const std::uint32_t na = clamp(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
            row[x] = premultiply((na << 24) | (nr << 16) | (ng << 8) | nb);
        }
    }
}

}  // namespace rt
