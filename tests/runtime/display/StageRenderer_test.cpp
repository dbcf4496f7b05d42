/*
 * Draws small stages into an in-memory surface and reads single pixels back. Shapes go onto a
 * stage, the renderer draws it, and a helper maps stage points through the renderer's own matrix,
 * so the checks are written in stage units whatever the surface size. Covered are nested
 * transforms, transparency, line and fill styles, the bars around the visible area and writing a
 * PNG.
 */
#include "runtime/display/StageRenderer.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/time/Loop.hpp"

namespace {

// Filled without a line style, so the colour ends exactly at the given size.
rt::Ptr<rt::Shape> square(std::uint32_t color, double size) {
    auto s = rt::make<rt::Shape>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, size, size);
    s->graphics().endFill();
    return s;
}

// The colour at a stage point, as 0xRRGGBB of the premultiplied pixel.
std::uint32_t at(const rt::StageRenderer& r, double x, double y) {
    // The mapped point is cut down to a whole pixel, so sample points should lie well inside an
    // area and not on its edge.
    const rt::Point p = r.stageToSurface().apply({x, y});
    return r.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xffffff;
}

TEST(StageRenderer, DrawsShapesThroughNestedTransformsAlphaAndVisibility) {
    rt::Loop::main().reset();
    auto stage = rt::make<rt::Stage>();
    auto group = rt::make<rt::Container>();
    group->setX(100);
    group->setY(100);
    // Stretches the x axis alone: the 50 wide square ends at 100 + 2 * 50 = 200, so 190 is red and
    // 210 is background.
    group->setScaleX(2);
    stage->addChild(group);
    group->addChild(square(0xff0000, 50));  // stage 100..200 x 100..150
    auto faint = square(0x0000ff, 20);
    faint->setX(300);
    faint->setAlpha(0.5);
    stage->addChild(faint);
    auto hidden = square(0x00ff00, 20);
    hidden->setX(400);
    hidden->setVisible(false);
    stage->addChild(hidden);

    rt::StageRenderer r(1067, 600);
    r.render(*stage);
    EXPECT_EQ(at(r, 190, 140), 0xff0000u) << "scaled by its parent";
    EXPECT_EQ(at(r, 210, 140), 0xffffffu);
    // The object starts at x 300, so this point is inside it. Red is 255 * 0.5 = 127.5, with a
    // tolerance of 1 for rounding, while blue is full in both layers and stays 255.
    const std::uint32_t half = at(r, 310, 10);
    EXPECT_NEAR(double(half >> 16), 127.5, 1) << "half the blue over white";
    EXPECT_EQ(half & 0xff, 0xffu);
    EXPECT_EQ(at(r, 410, 10), 0xffffffu);
    EXPECT_EQ(at(r, -130, 10), 0xffffffu) << "the visible area reaches left of the stage";
}

// Every segment is stroked in the line style set when it was drawn, the fills in their own colours, and a
// gradient given to a line style later turns that style only.
TEST(StageRenderer, EachSegmentAndFillKeepsTheStyleItWasDrawnWith) {
    rt::Loop::main().reset();
    auto stage = rt::make<rt::Stage>();
    auto shape = rt::make<rt::Shape>();
    rt::Graphics& g = shape->graphics();
    g.lineStyle(6, 0xff0000);
    g.moveTo(0, 10);
    g.lineTo(100, 10);
    g.lineStyle(6, 0x0000ff, 1);
    // Goes on from where the last segment ended, so the four lines form the outline of a square
    // whose strokes differ.
    g.lineTo(100, 110);
    g.lineStyle(6, 0x00ff00);
    g.lineTo(0, 110);
    g.lineStyle(6, 0x000000);
    // Both stops have the same colour, so the sample does not depend on where along the gradient
    // it falls. The black it replaces and the green set before it must not be mixed up with it.
    g.lineGradientStyle(false, {{0x00ffff, 1, 0}, {0x00ffff, 1, 255}}, rt::Graphics::gradientBox(100, 100));
    g.lineTo(0, 10);
    // Without arguments this ends the stroking, so the two rectangles below get no outline.
    g.lineStyle();
    g.beginFill(0xffff00, 1);
    g.drawRect(200, 0, 20, 20);
    // Starts a second fill without ending the first; the first rectangle must still come out
    // yellow.
    g.beginFill(0xff00ff);
    g.drawRect(250, 0, 20, 20);
    g.endFill();
    stage->addChild(shape);

    rt::StageRenderer r(1067, 600);
    r.render(*stage);
    const struct {
        // The points are the middles of the four lines and of the two rectangles, then the middle
        // of the outline, which has no fill and shows the white background.
        double x, y;
        std::uint32_t color;
    } cases[] = {{50, 10, 0xff0000}, {100, 60, 0x0000ff}, {50, 110, 0x00ff00}, {0, 60, 0x00ffff},
                 {210, 10, 0xffff00}, {260, 10, 0xff00ff}, {50, 60, 0xffffff}};
    for (const auto& c : cases) EXPECT_EQ(at(r, c.x, c.y), c.color) << c.x << ", " << c.y;
}

TEST(StageRenderer, KeepsTheAspectOfTheVisibleAreaOnAnySurface) {
    rt::Loop::main().reset();
    auto stage = rt::make<rt::Stage>();
    rt::StageRenderer r(1067, 1200);  // twice as tall: bars above and below
    r.render(*stage);
    // The area keeps its 600 rows on a surface of 1200, which leaves (1200 - 600) / 2 = 300 rows
    // of black above and below. Row 100 is in the upper bar, row 600 in the picture.
    EXPECT_EQ(r.pixel(500, 100) & 0xffffff, 0u);
    EXPECT_EQ(r.pixel(500, 600) & 0xffffff, 0xffffffu);
    const rt::Point corner = r.stageToSurface().apply({rt::Stage::visibleArea().x, 0});
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, 300, 1e-9);

    const std::string path = std::string(LORVANE_BINARY_DIR) + "/renderer_test.png";
    ASSERT_TRUE(r.writePng(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // Removed before the check of the signature, so a failure there leaves no file behind.
    std::remove(path.c_str());
    // A PNG file starts with a non-text byte followed by the letters PNG.
    EXPECT_EQ(sig[1], 'P');
    // A folder that does not exist must give false, not an exception.
    EXPECT_FALSE(r.writePng("/nonexistent-folder/x.png"));
}

}  // namespace
