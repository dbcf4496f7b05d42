#pragma once
#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace lorvane::utils {

/// The pixel-overlap tests of the drag engine; here the transform they draw an object with.
class HitTest {
public:
    HitTest() = delete;

    /// When true, each overlap test paints its result image into the second object tested.
    static inline bool debug = false;

    /// The object's full transform to the stage with its x and y scale divided by those of its root,
    /// and its translation set to the stage position of its registration point minus the box's corner
    /// (`box` in stage coordinates). Changes nothing.
    [[nodiscard]] static rt::Matrix getDrawMatrix(const rt::DisplayObject& object, const rt::Rectangle& box);
};

}  // namespace lorvane::utils
