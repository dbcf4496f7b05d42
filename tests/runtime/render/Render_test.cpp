/*
 * Builds small display trees in memory, draws each into a bitmap through `snapshot` and compares
 * single pixels as 0xAARRGGBB values. Positions are picked so that a pixel just inside an edge and
 * one just outside it tell a correct transform, mask or filter from a wrong one. Exact comparison
 * is used where the result is a pure colour, and `near` where blending or rounding may shift a
 * channel. The mask, blend and shadow tests walk tables of cases and build a fresh scene for each,
 * so no state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include "runtime/display/BlurFilter.hpp"
#include "runtime/display/ColorMatrixFilter.hpp"
#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Graphics.hpp"
#include "tests/runtime/render/RenderFixture.hpp"

namespace rt::test {
namespace {

// The group maps x to 10 + 2x, so the square, 10 wide at x 5, covers x 20..40 and y 10..30 of the
// bitmap. The four probes sit one pixel to either side of two opposite corners.
TEST(Render, NestedTransformsAlphaAndColourTransforms) {
    auto root = make<Container>();
    auto group = make<Container>();
    group->setX(10);
    group->setY(10);
    group->setScaleX(2);
    group->setScaleY(2);
    auto square = box(0, 0, 10, 10, 0xffff0000);
    square->setX(5);
    group->addChild(square);
    root->addChild(group);
    auto bmp = snapshot(*root);
    EXPECT_EQ(bmp->getPixel32(21, 11), 0xffff0000u);  // (10 + 2 * 5, 10)
    EXPECT_EQ(bmp->getPixel32(19, 11), 0u);
    EXPECT_EQ(bmp->getPixel32(39, 29), 0xffff0000u);
    EXPECT_EQ(bmp->getPixel32(41, 31), 0u);

    // Alphas multiply down the tree: 0.5 * 0.5 = 0.25, and 0.25 * 255 is about 0x40. The red
    // channel still reads 0xff because getPixel32 gives the colour without the alpha multiplied
    // in.
    group->setAlpha(0.5);
    square->setAlpha(0.5);
    EXPECT_TRUE(near(snapshot(*root)->getPixel32(25, 15), 0x40ff0000));

    // Both alphas go back to 1 so that the full 0xff alpha expected below depends on the colour
    // transforms alone.
    group->setAlpha(1);
    square->setAlpha(1);
    ColorTransform tint;
    tint.redMultiplier = 0.5;
    tint.blueOffset = 200;
    group->setColorTransform(tint);
    ColorTransform inner;
    inner.greenOffset = 100;
    square->setColorTransform(inner);
    // Each channel shows a different contribution: red is 255 * 0.5 = 0x80 from the group, green
    // is 0 + 100 = 0x64 from the square, and blue is 0 + 200 = 0xc8 from the group.
    EXPECT_TRUE(near(snapshot(*root)->getPixel32(25, 15), 0xff8064c8));
}

// The mask is green and lies above the red content in the list, so a red pixel at (30, 30) proves
// both that the content shows through and that the mask itself is not painted.
TEST(Render, MaskLimitsThePaintedAreaAndIsNotDrawn) {
    auto root = make<Container>();
    auto content = box(0, 0, 100, 100, 0xffff0000);
    auto mask = box(20, 20, 20, 20, 0xff00ff00);
    root->addChild(content);
    root->addChild(mask);
    content->setMask(mask);
    auto bmp = snapshot(*root);
    EXPECT_EQ(bmp->getPixel32(30, 30), 0xffff0000u);
    EXPECT_EQ(bmp->getPixel32(50, 50), 0u);
    EXPECT_EQ(bmp->getPixel32(10, 10), 0u);

    // An alpha-0 mask still masks: its painted area counts, not its alpha.
    auto clear = box(0, 0, 10, 10, 0x00000000);
    // The mask is assigned before it joins the list. Replacing the mask also releases the earlier
    // one, which turns back into an ordinary child.
    content->setMask(clear);
    root->addChild(clear);
    bmp = snapshot(*root);
    EXPECT_EQ(bmp->getPixel32(5, 5), 0xffff0000u);
    EXPECT_EQ(bmp->getPixel32(50, 50), 0u);
    EXPECT_EQ(bmp->getPixel32(30, 30), 0xff00ff00u);  // the old mask is drawn again
}

// The mask is at first a child of the very container it masks. Removing it from the list must not
// end the masking; only setMask(nullptr) does, after which (35, 35) shows the blue box again.
TEST(Render, MaskTakenOutOfTheListKeepsMasking) {
    auto root = make<Container>();
    auto holder = make<Container>();
    holder->setX(10);
    root->addChild(holder);
    holder->addChild(box(0, 0, 80, 80, 0xff0000ff));
    auto mask = box(0, 0, 20, 20, 0xff000000);
    holder->addChild(mask);
    holder->setMask(mask);
    EXPECT_EQ(snapshot(*root)->getPixel32(15, 15), 0xff0000ffu);
    EXPECT_EQ(snapshot(*root)->getPixel32(35, 35), 0u);
    holder->removeChild(mask);
    auto bmp = snapshot(*root);
    EXPECT_EQ(bmp->getPixel32(15, 15), 0xff0000ffu);
    EXPECT_EQ(bmp->getPixel32(35, 35), 0u);
    holder->setMask(nullptr);
    EXPECT_EQ(snapshot(*root)->getPixel32(35, 35), 0xff0000ffu);
}

// A container whose own drawing is one filled rectangle: the shape of mask the renderer draws as a clip.
Ptr<Container> rectangleMask(double x, double y, double w, double h) {
    // The rectangle goes into the container's own graphics and not into a child, since a child of
    // another kind would make the renderer treat the mask as a group.
    auto mask = make<Container>();
    mask->graphics().beginFill(0x00ff00);
    mask->graphics().drawRect(x, y, w, h);
    mask->graphics().endFill();
    return mask;
}

// Overlapping opaque, translucent, turned and filtered pieces, running past every edge of the masks.
Ptr<Container> maskedContent() {
    // This box covers -5..105 both ways, more than the whole 100 x 100 snapshot, so every pixel
    // inside a mask has content to show.
    auto content = make<Container>();
    content->addChild(box(-5, -5, 110, 110, 0xff2060a0));
    content->addChild(box(15, 5, 60, 50, 0x80ff4000));
    // The box is centred on its own origin, so the rotation turns it about the point (45, 45)
    // instead of swinging it around a corner.
    auto turned = box(-15, -15, 30, 30, 0xc000c000);
    turned->setX(45);
    turned->setY(45);
    turned->setRotation(30);
    content->addChild(turned);
    auto glowing = box(60, 55, 25, 20, 0xffffff00);
    glowing->setFilters({make<GlowFilter>(0xff00ff, 1, 6, 6, 2)});
    content->addChild(glowing);
    return content;
}

// Each scene is drawn twice, first with a mask made of plain rectangles and then with the same
// mask turned into a group. The two ways of masking must agree on every pixel to within one unit
// per channel, so neither needs hand-written expected colours.
TEST(Render, RectangleMasksDrawTheSamePixelsAsTheirGroup) {
    struct Case {
        const char* name;
        // Builds the scene under `root`; returns the mask.
        Ptr<Container> (*build)(Container& root, const Ptr<Container>& content);
    };
    // Every build function attaches the content itself, because some cases need it under another
    // parent. It leaves setMask to the loop, so the mask may be returned inside or outside the
    // list.
    const Case cases[] = {
        {"a child of the masked container",
         [](Container& root, const Ptr<Container>& content) {
             // As a child of the content, the mask is placed in the content's own coordinates.
             root.addChild(content);
             auto mask = rectangleMask(20, 10, 50, 40);
             content->addChild(mask);
             return mask;
         }},
        {"scaled onto pixel edges",
         [](Container& root, const Ptr<Container>& content) {
             // The edges land on whole pixels: x runs from 1 + 2 * 5 = 11 to 1 + 2 * 25 = 51, and
             // y from 2 + 1.5 * 4 = 8 to 2 + 1.5 * 24 = 38.
             root.addChild(content);
             auto mask = rectangleMask(5, 4, 20, 20);
             mask->setX(1);
             mask->setY(2);
             mask->setScaleX(2);
             mask->setScaleY(1.5);
             root.addChild(mask);
             return mask;
         }},
        {"scaled off pixel edges",
         [](Container& root, const Ptr<Container>& content) {
             // The edges fall between pixels, x 6.5..32.5 and y 10.8..64.8, so border pixels are
             // only partly covered.
             root.addChild(content);
             auto mask = rectangleMask(5, 4, 20, 20);
             mask->setScaleX(1.3);
             mask->setScaleY(2.7);
             root.addChild(mask);
             return mask;
         }},
        {"in a moved, halved parent",
         [](Container& root, const Ptr<Container>& content) {
             // Content and mask share the holder's transform. The mask ends up at x 4 + 0.5 * 10 =
             // 9 to 4 + 0.5 * 110 = 59 and y 5..35.
             auto holder = make<Container>();
             holder->setX(4);
             holder->setScaleX(0.5);
             holder->setScaleY(0.5);
             root.addChild(holder);
             holder->addChild(content);
             auto mask = rectangleMask(10, 10, 100, 60);
             holder->addChild(mask);
             return mask;
         }},
        {"two rectangles, one of them alpha 0",
         [](Container& root, const Ptr<Container>& content) {
             // The outer rectangle covers x -10..50, y 0..50 and the inner one x 20..80, y 20..70.
             // Together they form a stepped shape that no single rectangle describes, and the
             // inner one counts in spite of its alpha of 0.
             root.addChild(content);
             auto mask = rectangleMask(0, 0, 60, 50);
             mask->setX(-10);
             auto inner = rectangleMask(0, 20, 60, 50);
             inner->setX(30);
             inner->setAlpha(0);
             mask->addChild(inner);
             content->addChild(mask);
             return mask;
         }},
        {"a rectangle off pixel edges inside a whole one",
         [](Container& root, const Ptr<Container>& content) {
             // The inner rectangle, x 15..45.5 and y 0..20.25, lies wholly within the outer x
             // 10..70, y 0..50. The union is therefore the outer rectangle, and the fractional
             // edges inside it should leave no seam.
             root.addChild(content);
             auto mask = rectangleMask(0, 0, 60, 50);
             mask->setX(10);
             auto inner = rectangleMask(0, 0, 30.5, 20.25);
             inner->setX(5);
             inner->setAlpha(0);
             mask->addChild(inner);
             root.addChild(mask);
             return mask;
         }},
        {"over all of it",
         [](Container& root, const Ptr<Container>& content) {
             // The mask spans -20..120 both ways, so it cuts nothing from the 100 x 100 snapshot.
             root.addChild(content);
             auto mask = rectangleMask(-20, -20, 140, 140);
             root.addChild(mask);
             return mask;
         }},
        {"taken out of the list",
         [](Container& root, const Ptr<Container>& content) {
             // The mask is returned without a parent, so only its own x applies: it covers x
             // 10..40, y 0..30.
             root.addChild(content);
             auto mask = rectangleMask(0, 0, 30, 30);
             mask->setX(10);
             return mask;
         }},
        {"over a content that fades",
         [](Container& root, const Ptr<Container>& content) {
             // The content fades as it is masked, and its overlapping pieces would expose a
             // difference in how the two ways apply alpha.
             root.addChild(content);
             content->setAlpha(0.6);
             auto mask = rectangleMask(20, 10, 50, 40);
             root.addChild(mask);
             return mask;
         }},
        {"over a piece that multiplies with what lies below",
         [](Container& root, const Ptr<Container>& content) {
             // The multiplying box covers x 30..90 and crosses the mask's right edge at 70, so its
             // blending with the pieces below is cut midway.
             root.addChild(content);
             auto darker = box(30, 30, 60, 20, 0xff808080);
             darker->setBlendMode(BlendMode::Multiply);
             content->addChild(darker);
             auto mask = rectangleMask(20, 10, 50, 40);
             root.addChild(mask);
             return mask;
         }},
    };
    // An opaque grey backdrop lies under everything, so masked-out pixels have a known colour and
    // translucent content has something to blend with.
    for (const auto& c : cases) {
        auto root = make<Container>();
        root->addChild(box(0, 0, 100, 100, 0xff404040));
        auto content = maskedContent();
        auto mask = c.build(*root, content);
        content->setMask(mask);
        // This snapshot has to come before the empty box is added, because that box changes the
        // mask for good.
        auto clipped = snapshot(*root);
        // A piece of another kind (empty, so the mask covers the same) makes the mask a group.
        mask->addChild(box(0, 0, 0, 0, 0xff000000));
        auto grouped = snapshot(*root);
        // cairo rasterises an antialiased edge that the clip cuts by one unit differently, at most.
        int differing = 0;
        // Differences are counted rather than asserted one by one, so a broken case reports a
        // single failure with its name instead of up to 10,000.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) differing += !near(clipped->getPixel32(x, y), grouped->getPixel32(x, y), 1);
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// Each top colour is blended over mid grey 0x80. Multiply turns green 0x40 into 0x40 * 0x80 / 0xff
// = 0x20, and Screen gives 0x40 + 0x80 - 0x20 = 0xa0. Alpha scales the opacity below to the top's
// 0x40, while Erase leaves what remains of it, 0xff - 0xc0 = 0x3f, which the tolerance of 4
// accepts as 0x40.
TEST(Render, BlendModesCombineWithWhatLiesBelow) {
    struct Case {
        BlendMode mode;
        std::uint32_t top;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {BlendMode::Normal, 0xffff4000, 0xffff4000},     {BlendMode::Layer, 0xffff4000, 0xffff4000},
        {BlendMode::Multiply, 0xffff4000, 0xff802000},   {BlendMode::Screen, 0xffff4000, 0xffffa080},
        {BlendMode::Lighten, 0xffff4000, 0xffff8080},    {BlendMode::Darken, 0xffff4000, 0xff804000},
        {BlendMode::Difference, 0xffff4000, 0xff7f4080}, {BlendMode::Add, 0xffff4000, 0xffffc080},
        {BlendMode::Subtract, 0xffff4000, 0xff004080},   {BlendMode::Invert, 0xffff4000, 0xff7f7f7f},
        {BlendMode::Overlay, 0xffff4000, 0xffff4101},    {BlendMode::Hardlight, 0xffff4000, 0xffff4000},
        {BlendMode::Alpha, 0x40ffffff, 0x40808080},      {BlendMode::Erase, 0xc0ffffff, 0x40808080},
    };
    for (const auto& c : cases) {
        auto layer = make<Container>();
        // Alpha and Erase alter the opacity of what lies below, so both boxes share a Layer group;
        // over the transparent root the group's resulting alpha can be read straight from the
        // bitmap.
        layer->setBlendMode(BlendMode::Layer);
        layer->addChild(box(0, 0, 50, 50, 0xff808080));
        auto top = box(10, 10, 20, 20, c.top);
        top->setBlendMode(c.mode);
        layer->addChild(top);
        auto root = make<Container>();
        root->addChild(layer);
        auto bmp = snapshot(*root);
        EXPECT_TRUE(near(bmp->getPixel32(20, 20), c.expected, 4))
            << blendModeName(c.mode) << ": " << std::hex << bmp->getPixel32(20, 20);
        // (40, 40) is on the grey box but beyond the top box, which ends at 30, so the blend must
        // leave it untouched.
        EXPECT_EQ(bmp->getPixel32(40, 40), 0xff808080u) << blendModeName(c.mode) << " outside the object";
    }
}

// A white 20 x 20 square at (20, 20) with `filter`, drawn at device scale 1.
Ptr<BitmapData> filtered(const std::shared_ptr<BitmapFilter>& filter) {
    // The square covers 20..40 in an 80 x 80 bitmap, which leaves 20 pixels before it and 40 after
    // it for whatever a filter paints outside.
    auto root = make<Container>();
    auto square = box(20, 20, 20, 20, 0xffffffff);
    square->setFilters({filter});
    root->addChild(square);
    return snapshot(*root, 80, 80);
}

TEST(Render, DropShadowVariants) {
    struct Case {
        const char* name;
        bool inner, knockout, hide;
        int x;
        std::uint32_t expected;
    };
    // Distance 10 to the right, no blur: the shadow covers x 30..50 (inner: the left 10 columns inside).
    const Case cases[] = {
        {"outer: shadow beside", false, false, false, 45, 0xff0000ff},
        {"outer: object on top", false, false, false, 35, 0xffffffff},
        {"outer: nothing left of it", false, false, false, 15, 0},
        {"knockout: object cut out", false, true, false, 35, 0},
        {"knockout: shadow stays", false, true, false, 45, 0xff0000ff},
        {"hideObject: shadow under", false, false, true, 35, 0xff0000ff},
        {"hideObject: object gone", false, false, true, 25, 0},
        {"inner: shadow inside the edge", true, false, false, 25, 0xff0000ff},
        {"inner: object beyond it", true, false, false, 35, 0xffffffff},
        {"inner: nothing outside", true, false, false, 45, 0},
        {"inner knockout: only the shadow", true, true, false, 35, 0},
    };
    for (const auto& c : cases) {
        // With angle 0 and no blur the shadow is a hard-edged copy moved 10 to the right, so every
        // probe is either full colour or empty.
        auto f = make<DropShadowFilter>(10, 0, 0x0000ff, 1, 0, 0, 1, 1, c.inner, c.knockout, c.hide);
        EXPECT_TRUE(near(filtered(f)->getPixel32(c.x, 30), c.expected)) << c.name;
    }
    // Out-of-range settings from data neither crash nor eat memory.
    EXPECT_EQ(filtered(make<DropShadowFilter>(1e12, 0, 0, 1, 1e9, 1e9, 1e6, 100))->getPixel32(30, 30), 0xffffffffu);
    // A NaN blur width must still leave the square itself drawn in opaque white.
    EXPECT_EQ(filtered(make<GlowFilter>(0, 1, NAN, NAN))->getPixel32(30, 30), 0xffffffffu);
    // Angle 90 casts downwards, and blur softens the edge.
    auto down = filtered(make<DropShadowFilter>(10, 90, 0, 1, 8, 8, 1, 2));
    // The shadow is moved down to y 30..50. Row 40 is the first below the square and well inside
    // the shadow, so its alpha is full; row 52 is just past the shadow's edge, where the blur
    // leaves it between none and full.
    EXPECT_EQ(down->getPixel32(30, 40) >> 24, 0xffu);
    const std::uint32_t edge = down->getPixel32(30, 52) >> 24;
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 0xffu);
}

// The probes on row 30 are measured from the square's left edge at x 20: 18 is in the outer glow,
// 8 is beyond its reach, 21 is just inside the rim, and 30 is the centre.
TEST(Render, GlowBlurAndColourMatrix) {
    auto glow = filtered(make<GlowFilter>(0xff0000, 1, 8, 8, 2));
    EXPECT_EQ(glow->getPixel32(30, 30), 0xffffffffu);
    // Colour and alpha are checked apart, because the glow's alpha falls off with distance while
    // its colour stays pure red.
    EXPECT_EQ(glow->getPixel32(18, 30) & 0xffffff, 0xff0000u);
    EXPECT_GT(glow->getPixel32(18, 30) >> 24, 0x40u);
    EXPECT_EQ(glow->getPixel32(8, 30), 0u);

    auto innerGlow = filtered(make<GlowFilter>(0xff0000, 1, 8, 8, 2, 1, true));
    EXPECT_EQ(innerGlow->getPixel32(18, 30), 0u);
    // An inner glow tints the white square without making it translucent: alpha stays full and
    // blue drops well below red.
    const std::uint32_t rim = innerGlow->getPixel32(21, 30);
    EXPECT_EQ(rim >> 24, 0xffu);
    EXPECT_GT((rim >> 16) & 0xff, (rim & 0xff) + 0x40);  // reddened

    auto knocked = filtered(make<GlowFilter>(0x00ff00, 1, 8, 8, 2, 1, false, true));
    // Knockout removes the square and any glow beneath it, leaving only the part outside.
    EXPECT_EQ(knocked->getPixel32(30, 30), 0u);
    EXPECT_EQ(knocked->getPixel32(18, 30) & 0xffffff, 0x00ff00u);

    auto blur = filtered(make<BlurFilter>(8, 8, 1));
    // The centre is 10 pixels from every edge, too far in for the blur to thin it, whereas one
    // pixel outside the edge gains partial alpha.
    EXPECT_EQ(blur->getPixel32(30, 30), 0xffffffffu);
    const std::uint32_t soft = blur->getPixel32(19, 30) >> 24;
    EXPECT_GT(soft, 0u);
    EXPECT_LT(soft, 0xffu);

    // Each row of five holds the weights of the input red, green, blue and alpha and then an
    // offset. Red is taken from blue and blue from red, so 0xff2000 becomes 0x0020ff.
    ColorMatrixFilter::Matrix4x5 swap{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    auto root = make<Container>();
    auto red = box(0, 0, 10, 10, 0xffff2000);
    red->setFilters({make<ColorMatrixFilter>(swap)});
    root->addChild(red);
    EXPECT_EQ(snapshot(*root)->getPixel32(5, 5), 0xff0020ffu);
}

// Copies are made in both directions. Editing a filter obtained from `filters()` changes nothing
// until the list is set again, and editing it after that has no effect on the square either.
TEST(Render, FilterListsAreCopies) {
    auto square = box(0, 0, 10, 10, 0xffffffff);
    square->setFilters({make<GlowFilter>(0xff0000)});
    auto list = square->filters();
    auto glow = std::dynamic_pointer_cast<GlowFilter>(list[0]);
    glow->color = 0x00ff00;
    EXPECT_EQ(std::dynamic_pointer_cast<GlowFilter>(square->filters()[0])->color, 0xff0000u);
    square->setFilters(list);
    glow->color = 0x0000ff;
    EXPECT_EQ(std::dynamic_pointer_cast<GlowFilter>(square->filters()[0])->color, 0x00ff00u);
    // Members by name, as data and code reach them.
    list[0]->set("blurX", 12);
    EXPECT_EQ(list[0]->get("blurX").toNumber(), 12);
    EXPECT_EQ(square->get("filters").asList().size(), 1u);
}

}  // namespace
}  // namespace rt::test
