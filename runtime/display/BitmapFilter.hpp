#pragma once
#include <memory>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/PixelImage.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

/// The base of the filters a display object can carry (drop shadow, glow, colour matrix, blur). A
/// display object keeps its own copies: code reads the list, changes it and sets it back. The renderer
/// draws the object into an offscreen image and runs its filters over it in list order.
class BitmapFilter : public Object {
    RT_OBJECT(BitmapFilter, Object)

public:
    [[nodiscard]] virtual std::shared_ptr<BitmapFilter> clone() const = 0;

    /// The device-pixel area the filter's output can cover, for input covering `area`, at `scale`
    /// device pixels per stage point.
    [[nodiscard]] virtual Rectangle outputArea(const Rectangle& area, double scale) const { (void)scale; return area; }
    /// Filters `image` in place (premultiplied pixels, `scale` device pixels per stage point).
    virtual void apply(const PixelImage& image, double scale) const = 0;
};

using FilterList = std::vector<std::shared_ptr<BitmapFilter>>;

/// Copies of every filter of `list`.
[[nodiscard]] FilterList cloneFilters(const FilterList& list);

}  // namespace rt
