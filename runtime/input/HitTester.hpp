#pragma once
#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/Point.hpp"

namespace rt {

class Stage;

/// Finds what the pointer is on, top-down by real geometry: filled and stroked paths, text field
/// bounds, bitmap pixels that are not fully transparent. Invisible objects and masks are skipped, masks
/// clip what they mask, a container's hit area replaces its own shape, and hits on shapes, bitmaps and
/// images count for the nearest container. An object whose `mouseEnabled` is false lets the pointer
/// through to what lies below; one whose `mouseChildren` is false takes its children's hits itself.
class HitTester {
public:
    /// The object that takes pointer events at the stage point, or the stage when nothing does.
    [[nodiscard]] static Ptr<DisplayObject> targetAt(const Stage& stage, const Point& stagePoint);
    /// The object under the stage point inside `root` that takes pointer events, or null.
    [[nodiscard]] static Ptr<DisplayObject> targetIn(const DisplayObject& root, const Point& stagePoint);
};

}  // namespace rt
