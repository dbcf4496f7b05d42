#pragma once
// Internal to the runtime (brings cairo): draws display subtrees into cairo image surfaces. The stage
// renderer, BitmapData::draw and the painted-overlap count all draw through it.
#include <cairo.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/display/BlendMode.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

/// What a drawer of parts of one picture keeps from one drawing to the next (the stage renderer owns
/// one): for a few areas, their pixels as they stood just before the first object that had changed was
/// drawn (in the picture, and in the groups without filters that object is in), with everything drawn
/// in the area before that object. A later drawing of a part inside such
/// an area that finds all of those drawn again, unchanged and in that order, starts from the kept pixels
/// after them (what lies below is not drawn again), with the same pixels. Main thread only.
class UnderCache {
public:
    /// The area to draw for the part `area`: grown over a kept area it meets, so that an area that grows
    /// from frame to frame (a pulse) comes to be held by one kept area; never over more of one of the
    /// `wholes` (filtered groups, drawn whole or not at all).
    [[nodiscard]] Rectangle areaToDraw(const Rectangle& area, const std::vector<Rectangle>& wholes) const;

private:
    friend class UnderCacheUse;
    struct Entry {
        const DisplayObject* object = nullptr;
        bool group = false;
        /// A group gone into: the draws that follow are into its own surface.
        bool into = false;
        std::uint64_t looks = 0;
        const void* data = nullptr;
        std::uint64_t dataRevision = 0;
        Matrix matrix;
        ColorTransform colorTransform;
        double alpha = 1;
        BlendMode mode = BlendMode::Normal;
        /// A group drawn under a clip instead: its clip rectangles.
        std::vector<Rectangle> clip;
        bool operator==(const Entry& o) const = default;
    };
    struct Kept {
        /// Whole device pixels.
        Rectangle area;
        /// What was drawn in the area before it, in order.
        std::vector<Entry> below;
        /// The area's pixels, row by row, as the picture had them when the first group gone into began,
        /// as that group's surface had them when the next began, and so on to the first changed draw.
        std::vector<std::vector<std::uint32_t>> levels;
    };
    std::vector<Kept> _kept;
    /// How each object was last drawn in a part.
    std::unordered_map<const DisplayObject*, Entry> _seen;
};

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
    /// For a part (`only` set) of a picture drawn again and again: what is kept between drawings.
    UnderCache* under = nullptr;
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
