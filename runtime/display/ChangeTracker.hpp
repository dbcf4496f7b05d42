#pragma once
#include <cstdint>
#include <vector>

#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

class DisplayObject;
class Stage;

/// Finds the device pixels of a stage picture that may differ from the last picture it looked at. Each
/// look lists what the renderer would draw, in drawing order: every object's own content, every group
/// (filters, mask, blend mode) and every mask's content, each with its transform to the device, its
/// colour transform, its looks stamp and the device area it may paint. What came, went, moved, changed
/// or changed its place in the drawing order counts with its old and its new area. A filter spreads a
/// change inside its group, so such a change counts for the group's whole area; and a changed area that
/// meets a filtered group takes in all of it, so that no filtered group is ever drawn in part. Main
/// thread only; the stage renderer owns one.
///
///     rt::ChangeTracker tracker;
///     for (const auto& r : tracker.look(*stage, stageToDevice, scale, visible)) drawClippedTo(r);
class ChangeTracker {
public:
    /// The rectangles (whole pixels, inside `bounds`) to draw again since the last look, at most a few,
    /// none when nothing drawn changed. `toDevice` takes stage points to device pixels, `deviceScale`
    /// device pixels per point. The first look, and the first after forget(), gives all of `bounds`.
    [[nodiscard]] std::vector<Rectangle> look(const Stage& stage, const Matrix& toDevice, double deviceScale,
                                              const Rectangle& bounds);
    /// The device areas of the last look's filtered groups, whole (a rectangle that meets one of them is
    /// to hold all of it).
    [[nodiscard]] const std::vector<Rectangle>& filteredGroups() const { return _filteredGroups; }
    /// Makes the next look report everything (the picture was drawn some other way).
    void forget() { _known = false; }

private:
    enum class Kind : std::uint8_t { Content, Group, Mask, Focus };
    struct Paint {
        const DisplayObject* object;
        Kind kind;
        std::uint64_t looks;
        /// What else the content shows (a bitmap's pixels) and its revision.
        const void* data;
        std::uint64_t dataRevision;
        Matrix matrix;
        ColorTransform colorTransform;
        /// Device pixels, rounded out.
        Rectangle area;
        /// The paint drawn just before this one (the drawing order).
        const DisplayObject* below;
        Kind belowKind;
        bool operator==(const Paint& o) const = default;
    };
    /// Numbers by paint (object and kind): open addressing, kept from look to look, so that a look
    /// allocates nothing once the picture settles.
    class PaintIndex {
    public:
        /// Empties it for up to `count` paints.
        void clear(std::size_t count);
        /// The number of the paint, 0 when it was not in yet.
        [[nodiscard]] std::size_t& at(const DisplayObject* object, Kind kind);
        /// The number of the paint, or null when it is not in.
        [[nodiscard]] const std::size_t* find(const DisplayObject* object, Kind kind) const;

    private:
        struct Slot {
            const DisplayObject* object = nullptr;
            Kind kind = Kind::Content;
            std::size_t number = 0;
        };
        [[nodiscard]] std::size_t slotOf(const DisplayObject* object, Kind kind) const;
        std::vector<Slot> _slots;
    };

    Rectangle visitObject(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, double alpha,
                          bool isMask);
    Rectangle visitTree(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, bool isMask);
    void add(const DisplayObject& o, Kind kind, const Matrix& m, const ColorTransform& ct, const Rectangle& area);
    [[nodiscard]] const std::vector<Rectangle>& changedAreas();

    std::vector<Paint> _paints, _lastPaints;
    /// The last look's paints by what they are, this look's by how often they came, the last look's
    /// paints matched, and the areas that changed (kept for their room).
    PaintIndex _lastIndex, _seenIndex;
    std::vector<char> _matched;
    std::vector<Rectangle> _changed;
    /// The whole areas of the filtered groups of this look.
    std::vector<Rectangle> _filteredGroups;
    Matrix _globalToDevice;
    double _scale = 1;
    bool _known = false;
};

}  // namespace rt
