/*
 * Counts the pixels two display objects both cover by painting each into its own bitmap and
 * comparing the two pixel by pixel. The bounds' intersection on the stage is worked out first, and
 * that one area sizes both bitmaps and anchors both drawing matrices, so equal bitmap coordinates
 * mean the same spot. Filters have to be off before either object is painted, and they return when
 * the count leaves scope.
 */
#include "src/utils/HitTest.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/display/Stage.hpp"

namespace lorvane::utils {
namespace {

// Doubles as the marker for "nothing painted here": bitmaps start filled with it, and any other
// value counts as covered.
constexpr std::uint32_t BLACK = 0xff000000;
constexpr std::uint32_t YELLOW = 0xffffff00;
constexpr std::uint32_t BLUE = 0x0000ff;

/// Takes an object's filters off for the test and puts them back after.
class FiltersAside {
public:
    explicit FiltersAside(rt::DisplayObject& object) : _object(object) {
        // With no filters `_set` stays false and the destructor leaves the object alone. If both
        // tested objects are the same one, the second guard finds an empty list, so only the first
        // restores.
        if (object.filterList().empty()) return;
        _kept = object.filters();
        object.setFilters({});
        _set = true;
    }
    ~FiltersAside() {
        if (_set) _object.setFilters(_kept);
    }
    FiltersAside(const FiltersAside&) = delete;
    FiltersAside& operator=(const FiltersAside&) = delete;

private:
    rt::DisplayObject& _object;
    rt::FilterList _kept;
    bool _set = false;
};

rt::Ptr<rt::BitmapData> paint(rt::DisplayObject& object, const rt::Rectangle& area, int w, int h) {
    auto bitmap = rt::make<rt::BitmapData>(w, h, false, BLACK);
    bitmap->draw(object, HitTest::getDrawMatrix(object, area), HitTest::paintTransform());
    return bitmap;
}

/// The test image: yellow where both painted, blue elsewhere, drawn at double size 50 points down.
void paintDebugImage(rt::DisplayObject& target, const rt::BitmapData& first, const rt::BitmapData& second) {
    auto* container = dynamic_cast<rt::Container*>(&target);
    if (!container) return;
    rt::Graphics& g = container->graphics();
    g.clear();
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            // Reads both bitmaps at the same coordinates, so they must be equal in size.
            const bool both = first.getPixel32(x, y) != BLACK && second.getPixel32(x, y) != BLACK;
            g.lineStyle(1, both ? YELLOW & 0xffffff : BLUE);
            g.drawRect(2 * x, 2 * y + 50, 1, 1);
        }
}

}  // namespace

rt::ColorTransform HitTest::paintTransform() {
    rt::ColorTransform ct;
    // Channels clamp to 0..255: green 200 gives 200 - 255 = -55, so 0, while alpha 0 becomes 255.
    ct.redOffset = 255;
    ct.greenOffset = -255;
    ct.blueOffset = -255;
    ct.alphaOffset = 255;
    return ct;
}

rt::Rectangle HitTest::intersectionRectangle(const rt::DisplayObject& a, const rt::DisplayObject& b) {
    if (!a.stage() || !b.stage() || !a.hitTestObject(b)) return {};
    // Stage space: the drawing matrix places both objects by their stage positions.
    const auto stage = a.stage();
    const rt::Rectangle boxA = a.getBounds(stage.get());
    const rt::Rectangle boxB = b.getBounds(stage.get());
    const double left = std::max(boxA.x, boxB.x);
    const double top = std::max(boxA.y, boxB.y);
    // Spans 10 to 50 and 30.5 to 80 give left 30.5 and ceil(19.5) + 5 = 25. The margin extends
    // only right and down, as the corner stays put.
    const double width = std::ceil(std::min(boxA.right(), boxB.right()) - left) + MARGIN;
    const double height = std::ceil(std::min(boxA.bottom(), boxB.bottom()) - top) + MARGIN;
    return {left, top, width, height};
}

int HitTest::complexHitTestObject(rt::DisplayObject& a, rt::DisplayObject& b) {
    const rt::Rectangle area = intersectionRectangle(a, b);
    if (area.isEmpty()) return 0;
    return complexIntersectionRectangle(a, b, area);
}

int HitTest::complexIntersectionRectangle(rt::DisplayObject& a, rt::DisplayObject& b, const rt::Rectangle& area) {
    const int w = static_cast<int>(std::ceil(area.width));
    const int h = static_cast<int>(std::ceil(area.height));
    if (w <= 0 || h <= 0) return 0;
    FiltersAside keepA(a);
    FiltersAside keepB(b);
    const auto first = paint(a, area, w, h);
    const auto second = paint(b, area, w, h);
    // Painted by both: what a difference blend of a red and a green image leaves yellow.
    int count = 0;
    const rt::PixelImage p = first->image();
    const rt::PixelImage q = second->image();
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* rowP = p.row(y);
        const std::uint32_t* rowQ = q.row(y);
        // Each comparison yields 0 or 1, so `&` adds one only for a pixel covered in both.
        for (int x = 0; x < w; ++x) count += (rowP[x] != BLACK) & (rowQ[x] != BLACK);
    }
    // Drawn after counting, so the image cannot alter this result.
    if (debug) paintDebugImage(b, *first, *second);
    return count;
}

rt::Matrix HitTest::getDrawMatrix(const rt::DisplayObject& object, const rt::Rectangle& box) {
    rt::Matrix m = object.concatenatedMatrix();
    const auto root = object.root();
    // Falls back to 1 without a root or at scale 0, avoiding a division by zero.
    const double sx = root && root->scaleX() != 0 ? root->scaleX() : 1;
    const double sy = root && root->scaleY() != 0 ? root->scaleY() : 1;
    m.a /= sx;
    m.b /= sx;
    m.c /= sy;
    m.d /= sy;
    const rt::Point registration = object.localToGlobal({0, 0});
    // Registration at 120 with the box at 100 gives 20, the offset inside the bitmap.
    m.tx = registration.x - box.x;
    m.ty = registration.y - box.y;
    return m;
}

}  // namespace lorvane::utils
