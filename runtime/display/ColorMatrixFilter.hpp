#pragma once
#include <array>

#include "runtime/display/BitmapFilter.hpp"

namespace rt {

/// A 4 x 5 matrix over unpremultiplied colour: row by row, red' = m[0] r + m[1] g + m[2] b + m[3] a +
/// m[4] (offsets in 0-255 units), then green', blue', alpha'. The identity by default.
class ColorMatrixFilter : public BitmapFilter {
    RT_OBJECT(ColorMatrixFilter, BitmapFilter)

public:
    using Matrix4x5 = std::array<double, 20>;
    static constexpr Matrix4x5 IDENTITY{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    ColorMatrixFilter() = default;
    explicit ColorMatrixFilter(const Matrix4x5& m) : matrix(m) {}
    static void describe(ClassBuilder<ColorMatrixFilter>& b);

    [[nodiscard]] std::shared_ptr<BitmapFilter> clone() const override;
    void apply(const PixelImage& image, double scale) const override;

    Matrix4x5 matrix = IDENTITY;
};

}  // namespace rt
