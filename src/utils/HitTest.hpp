#pragma once
#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace lorvane::utils {

/// The pixel-exact overlap test of the drag games: how many pixels the painted shapes of two display
/// objects share. Each object is drawn, without its filters, into an opaque black bitmap of the two
/// boxes' intersection (plus a 5-point margin) with a colour transform that turns every painted pixel
/// opaque red, so a shape painted at alpha 0 counts as much as an opaque one; the count is the pixels
/// painted in both. Objects off the display, or whose boxes do not touch, overlap nothing.
///
///     if (HitTest::complexHitTestObject(*item, *spot) > 0) ...   // shapes touch
///     HitTest::debug = true;   // each test paints its result image into the second object
class HitTest {
public:
    HitTest() = delete;

    /// When true, each overlap test paints its result image into the second object tested: one 1 x 1
    /// square per pixel at (2x, 2y + 50), yellow where both painted, blue elsewhere.
    static inline bool debug = false;
    /// Points added to the intersection's width and height.
    static constexpr double MARGIN = 5;

    /// Every painted pixel pure, opaque red: multipliers 1, offsets red +255, green -255, blue -255,
    /// alpha +255.
    [[nodiscard]] static rt::ColorTransform paintTransform();

    /// The number of pixels in which the painted shapes of `a` and `b` overlap; their filters are set
    /// aside for the test and put back.
    [[nodiscard]] static int complexHitTestObject(rt::DisplayObject& a, rt::DisplayObject& b);
    /// The area the test draws: the intersection of the two objects' bounds on the stage, its size
    /// rounded up plus the margin; empty when either is off the display or the boxes do not
    /// touch.
    [[nodiscard]] static rt::Rectangle intersectionRectangle(const rt::DisplayObject& a, const rt::DisplayObject& b);
    /// The overlap count within `area` (stage coordinates).
    [[nodiscard]] static int complexIntersectionRectangle(rt::DisplayObject& a, rt::DisplayObject& b, const rt::Rectangle& area);

    /// The object's full transform to the stage with its x and y scale divided by those of its root,
    /// and its translation set to the stage position of its registration point minus the box's corner
    /// (`box` in stage coordinates). Changes nothing.
    [[nodiscard]] static rt::Matrix getDrawMatrix(const rt::DisplayObject& object, const rt::Rectangle& box);
};

}  // namespace lorvane::utils
