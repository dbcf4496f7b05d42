#pragma once
// Internal to the runtime: the renderer's drawing state, handed to DisplayObject::drawContent. Only .cpp
// files of the runtime include this header (it brings cairo).
#include <cairo.h>

#include "runtime/geom/ColorTransform.hpp"

namespace rt {

struct DrawContext {
    /// The target, with the object's full transform to device pixels and its clip set.
    cairo_t* cr = nullptr;
    /// The colour transform accumulated down to this object, alpha included; content applies it to its
    /// own colours.
    ColorTransform colorTransform;
    /// Device pixels per stage point (for crisp vector art and text at the current scale).
    double deviceScale = 1;
    /// Whether bitmaps are drawn smoothed when scaled (off: nearest pixel).
    bool smoothing = true;
};

}  // namespace rt
