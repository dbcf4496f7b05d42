#pragma once
// Internal to the runtime (brings cairo): draws display subtrees into cairo image surfaces. The stage
// renderer, BitmapData::draw and the painted-overlap count all draw through it.
#include <cairo.h>

#include "runtime/display/BlendMode.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

struct RenderTarget {
    /// An ARGB32 image surface.
    cairo_surface_t* surface = nullptr;
    /// Device pixels per stage point (filters and vector art follow it).
    double deviceScale = 1;
    /// The device-pixel area drawn into (the rest stays untouched).
    Rectangle clip;
    /// When `clip` is a part of a larger picture: the whole area that picture draws. The drawing then
    /// makes the choices that depend on the edges of the area drawn as for the whole, so the part comes
    /// out with the pixels of the whole. Empty: the clip is the whole.
    Rectangle picture;
    /// When not empty: only what paints inside it is drawn (the pixels of the clip outside it may come
    /// out wrong). Shapes are still cut only at the clip, so inside it every pixel is as without it.
    Rectangle only;
    bool smoothing = true;
    /// True when the target is a bitmap or layer the object may erase from ("alpha" and "erase" blends);
    /// the window's surface is not.
    bool erasable = true;
};

/// Draws `root` into `target`: its content and children with their transforms, alpha, colour
/// transforms, masks, blend modes and filters. The root's own transform, alpha, colour transform, blend
/// mode and visibility are replaced by `toDevice`, `ct` and `mode`; its filters and mask apply.
void renderTree(const RenderTarget& target, const DisplayObject& root, const Matrix& toDevice,
                const ColorTransform& ct = {}, BlendMode mode = BlendMode::Normal);

/// The colour transform that paints every covered pixel opaque (masks and coverage use it).
[[nodiscard]] ColorTransform coverageTransform();

/// The cairo operator of a blend mode; Normal for the modes drawn by hand (subtract, invert, and
/// layer which is only a grouping).
[[nodiscard]] cairo_operator_t cairoOperator(BlendMode mode);

}  // namespace rt
