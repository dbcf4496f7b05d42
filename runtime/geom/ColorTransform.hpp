#pragma once
#include <algorithm>
#include <cstdint>

namespace rt {

/// Per-channel multipliers and offsets (offsets in 0-255 units) applied to colours when drawn.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    /// Sets a solid colour: multipliers 0, offsets from the 0xRRGGBB value.
    void setColor(std::uint32_t rgb) {
        redMultiplier = greenMultiplier = blueMultiplier = 0;
        redOffset = (rgb >> 16) & 0xff;
        greenOffset = (rgb >> 8) & 0xff;
        blueOffset = rgb & 0xff;
    }
    /// The colour that setColor set (offsets as 0xRRGGBB).
    [[nodiscard]] std::uint32_t color() const {
        auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
        return (ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset);
    }
    /// A child's transform (this) inside its parent's (`outer`): the one the child is drawn with.
    [[nodiscard]] ColorTransform then(const ColorTransform& outer) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * outer.redMultiplier;
        r.greenMultiplier = greenMultiplier * outer.greenMultiplier;
        r.blueMultiplier = blueMultiplier * outer.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * outer.alphaMultiplier;
        r.redOffset = redOffset * outer.redMultiplier + outer.redOffset;
        r.greenOffset = greenOffset * outer.greenMultiplier + outer.greenOffset;
        r.blueOffset = blueOffset * outer.blueMultiplier + outer.blueOffset;
        r.alphaOffset = alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
        return r;
    }
    [[nodiscard]] bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    bool operator==(const ColorTransform& o) const = default;
};

}  // namespace rt
