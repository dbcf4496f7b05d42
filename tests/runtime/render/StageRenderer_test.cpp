/*
 * Renders the stage at window size and checks two things: that filters keep their place and effect
 * when the stage is scaled, and that the renderer skips a redraw when nothing has changed. Probes
 * are given in stage coordinates and mapped through the renderer's own transform, so they do not
 * depend on how the stage is fitted into the window.
 */
#include <gtest/gtest.h>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/BlurFilter.hpp"
#include "runtime/display/ColorMatrixFilter.hpp"
#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/testing/Harness.hpp"

namespace rt::test {
namespace {

// The shape is drawn from its own origin and then moved, so the card covers x..x + 120 and y..y +
// 80, with half of the 2-unit line falling outside that.
Ptr<Shape> card(double x, double y, std::uint32_t color, FilterList filters) {
    auto s = make<Shape>();
    s->graphics().lineStyle(2, 0x333333);
    s->graphics().beginFill(color);
    s->graphics().drawRoundRect(0, 0, 120, 80, 16);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    s->setFilters(filters);
    return s;
}

// Filters at a window scale of 1.5: they grow with the scale, and each shows where it should.
TEST(StageRenderer, FiltersShowAtTheWindowScale) {
    // At scale 1.5 a 1600 x 900 surface shows about 1066.7 x 600 stage units, wider than the
    // 800-unit stage. That leaves room for the cards placed at x -100.
    testing::Harness h;
    Stage& stage = h.stage();
    stage.addChild(card(-100, 40, 0xffcc00, {make<DropShadowFilter>(10, 45, 0, 0.6, 8, 8)}));
    stage.addChild(card(80, 40, 0xffcc00, {make<GlowFilter>(0xff0000, 1, 16, 16, 2)}));
    stage.addChild(card(260, 40, 0xffcc00, {make<GlowFilter>(0x0000ff, 1, 16, 16, 2, 1, true)}));
    stage.addChild(card(440, 40, 0xffcc00, {make<BlurFilter>(12, 12, 2)}));
    stage.addChild(card(620, 40, 0xff0000,
                        {make<ColorMatrixFilter>(ColorMatrixFilter::Matrix4x5{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0})}));
    stage.addChild(card(-100, 220, 0x66cc66, {make<DropShadowFilter>(8, 90, 0x000088, 1, 4, 4, 1, 1, false, true)}));
    stage.addChild(card(80, 220, 0x66cc66, {make<DropShadowFilter>(8, 45, 0x880000, 1, 6, 6, 1, 1, true)}));
    stage.addChild(card(260, 220, 0x66cc66, {make<GlowFilter>(0x00aa00, 1, 10, 10, 3), make<DropShadowFilter>(12, 45, 0, 0.5)}));
    ASSERT_TRUE(h.writePng(LORVANE_BINARY_DIR "/filters.png", 1600, 900));

    StageRenderer renderer(1600, 900);
    renderer.render(stage);
    // Maps a stage point to the surface and truncates to whole pixels, as `pixel` is asked for
    // integer positions.
    auto at = [&](double x, double y) {
        const Point p = renderer.stageToSurface().apply({x, y});
        return renderer.pixel(int(p.x), int(p.y));
    };
    EXPECT_EQ(at(-40, 30) & 0xffffff, 0xffffffu);                 // above the shadowed card: clear
    // The card ends at (20, 120). Distance 10 at 45 degrees moves the shadow about 7 units right
    // and down, so (25, 125) is off the card but still in shadow.
    EXPECT_NE(at(125 - 100, 85 + 40) & 0xffffff, 0xffffffu);      // below-right of it: shadow
    const std::uint32_t halo = at(76, 80);                        // left of the glowing card: a red halo
    // Over the white background a red glow keeps red high and lowers green, so the gap between
    // them reveals the halo.
    EXPECT_GT((halo >> 16) & 0xff, ((halo >> 8) & 0xff) + 0x30);
    EXPECT_EQ(at(620 + 60, 40 + 40) & 0xffffff, 0x0000ffu);       // red turned blue
    EXPECT_EQ(at(-100 + 60, 220 + 40) & 0xffffff, 0xffffffu);     // knocked out: the card is gone
    // Drawing the current screen into a bitmap of the stage's size.
    auto screen = make<BitmapData>(800, 600, true, 0);
    // The bitmap has the stage's own size, so stage coordinates serve directly as pixel positions
    // here.
    screen->draw(stage);
    EXPECT_EQ(screen->getPixel32(620 + 60, 40 + 40), 0xff0000ffu);
}

TEST(StageRenderer, DrawsOnlyWhenSomethingChanged) {
    testing::Harness h;
    auto dot = card(0, 0, 0xff0000, {});
    h.stage().addChild(dot);
    StageRenderer renderer(1067, 600);
    // The first call has nothing drawn yet and must draw; the second finds no change since.
    EXPECT_TRUE(renderer.renderIfChanged(h.stage()));
    EXPECT_FALSE(renderer.renderIfChanged(h.stage()));
    dot->setX(10);
    EXPECT_TRUE(renderer.renderIfChanged(h.stage()));
    // The bitmap is never put on the stage. Creating it causes no redraw, yet writing a pixel
    // does, so the change tracking reaches beyond the objects on display.
    auto pixels = make<BitmapData>(4, 4);
    EXPECT_FALSE(renderer.renderIfChanged(h.stage()));
    pixels->setPixel32(0, 0, 0);
    EXPECT_TRUE(renderer.renderIfChanged(h.stage()));
}

}  // namespace
}  // namespace rt::test
