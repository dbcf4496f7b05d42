/*
 * Checks bitmaps on small pictures whose pixels can be worked out by hand: filling, copying, hit
 * testing, finding and replacing colours, drawing display objects and decoding images. A test
 * builds its own BitmapData, acts on it and reads single pixels back as 0xAARRGGBB, so no bitmap
 * passes from one test to the next. Colours that come from half-transparent paint are compared
 * with a tolerance, the others exactly.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/ImageDecoder.hpp"
#include "runtime/display/SvgImage.hpp"
#include "tests/runtime/render/RenderFixture.hpp"

namespace rt::test {
namespace {

TEST(BitmapData, PixelsFillAndCopy) {
    auto bmp = make<BitmapData>(10, 10, true, 0x00000000);
    // Covers pixels 2 to 4 both ways. Channels are stored multiplied by alpha, so a colour at
    // alpha 0x80 may come back slightly rounded.
    bmp->fillRect({2, 2, 3, 3}, 0x80ff0000);
    EXPECT_TRUE(near(bmp->getPixel32(3, 3), 0x80ff0000, 2));
    EXPECT_EQ(bmp->getPixel(3, 3), 0xff0000u);
    EXPECT_EQ(bmp->getPixel32(5, 5), 0u);
    bmp->setPixel32(0, 0, 0xff123456);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xff123456u);
    bmp->setPixel32(-1, 20, 0xffffffff);  // outside: ignored
    EXPECT_EQ(bmp->getPixel32(-1, 20), 0u);

    // 9000 by 10 is just 90,000 pixels, so it has to be refused for its side; 5000 by 5000 has
    // shorter sides but 25,000,000 pixels.
    EXPECT_THROW((void)make<BitmapData>(9000, 10), Error);
    EXPECT_THROW((void)make<BitmapData>(5000, 5000), Error);

    // An opaque bitmap drops the alpha it is given, in the constructor as in setPixel32, and reads
    // back 0xff.
    auto opaque = make<BitmapData>(4, 4, false, 0x00ffffff);
    EXPECT_EQ(opaque->getPixel32(1, 1), 0xffffffffu);
    opaque->setPixel32(1, 1, 0x00000000);
    EXPECT_EQ(opaque->getPixel32(1, 1), 0xff000000u);

    auto copy = make<BitmapData>(10, 10, true, 0);
    // The 3 by 3 block lands on x 6 to 8 and y 0 to 2, so (9, 3) lies just outside it.
    copy->copyPixels(*bmp, {2, 2, 3, 3}, {6, 0});
    EXPECT_TRUE(near(copy->getPixel32(6, 0), 0x80ff0000, 2));
    EXPECT_TRUE(near(copy->getPixel32(8, 2), 0x80ff0000, 2));
    EXPECT_EQ(copy->getPixel32(9, 3), 0u);
    // Merged over an opaque blue pixel the half red shows both.
    copy->fillRect({0, 5, 1, 1}, 0xff0000ff);
    // Red at alpha 0x80 leaves 0x7f of the blue. A plain replacement would give 0x80ff0000
    // instead.
    copy->copyPixels(*bmp, {2, 2, 1, 1}, {0, 5}, true);
    EXPECT_TRUE(near(copy->getPixel32(0, 5), 0xff80007f, 2));
}

TEST(BitmapData, HitTestsWithAlphaThresholds) {
    auto a = make<BitmapData>(10, 10, true, 0);
    a->fillRect({0, 0, 5, 5}, 0xff000000);
    a->fillRect({5, 5, 5, 5}, 0x40000000);
    struct Case {
        Point p;
        std::uint32_t threshold;
        bool hit;
    };
    // With the bitmap placed at (100, 50), the point (107, 57) falls on its pixel (7, 7), whose
    // alpha 0x40 passes threshold 1 but not 0x80. (90, 50) is left of the bitmap and misses even
    // at threshold 0.
    const Case points[] = {{{102, 52}, 1, true}, {{107, 57}, 1, true}, {{107, 57}, 0x80, false}, {{107, 52}, 1, false}, {{90, 50}, 0, false}};
    for (const auto& c : points) EXPECT_EQ(a->hitTest({100, 50}, c.threshold, c.p), c.hit) << c.p.x << "," << c.p.y;
    // The first rectangle reaches one opaque pixel, (4, 4); the second covers columns 5 to 9 of
    // rows 0 to 4, which are empty.
    EXPECT_TRUE(a->hitTest({0, 0}, 0xff, Rectangle{4, 4, 3, 3}));
    EXPECT_FALSE(a->hitTest({0, 0}, 0xff, Rectangle{5, 0, 5, 5}));

    auto b = make<BitmapData>(4, 4, true, 0xff000000);
    // At (3, 3) the second bitmap meets the opaque square, at (6, 6) just the 0x40 one. That one
    // hits at threshold 0x40, so the limit itself counts.
    EXPECT_TRUE(a->hitTest({0, 0}, 1, *b, {3, 3}, 1));
    EXPECT_FALSE(a->hitTest({0, 0}, 0x80, *b, {6, 6}, 1));
    EXPECT_TRUE(a->hitTest({0, 0}, 0x40, *b, {6, 6}, 1));
    EXPECT_FALSE(a->hitTest({0, 0}, 1, *b, {20, 0}, 1));
}

TEST(BitmapData, ColourBoundsAndThreshold) {
    auto bmp = make<BitmapData>(20, 20, true, 0);
    bmp->fillRect({3, 4, 5, 6}, 0xff00ff00);
    EXPECT_EQ(bmp->getColorBoundsRect(0xff000000, 0xff000000), (Rectangle{3, 4, 5, 6}));
    // With false the search is turned round: it bounds the pixels whose masked value is not 0,
    // here the same green block.
    EXPECT_EQ(bmp->getColorBoundsRect(0xff000000, 0, false), (Rectangle{3, 4, 5, 6}));
    EXPECT_TRUE(bmp->getColorBoundsRect(0xffffffff, 0xffff0000).isEmpty());

    auto out = make<BitmapData>(20, 20, false, 0xff000000);
    // The result is the number of pixels replaced, 5 * 6 = 30. Those that fail the test keep the
    // black they had.
    EXPECT_EQ(out->threshold(*bmp, bmp->rect(), {0, 0}, "!=", 0, 0xffff0000), 30);
    EXPECT_EQ(out->getPixel32(3, 4), 0xffff0000u);
    EXPECT_EQ(out->getPixel32(0, 0), 0xff000000u);
    EXPECT_EQ(out->countColor(0xffff0000), 30);
}

// Counts the pixels two objects both paint, the way the drag games judge a drop: each drawn red into
// its own opaque black bitmap, turned red and green, combined by difference; yellow is both.
int overlap(const DisplayObject& a, const DisplayObject& b, int w, int h) {
    ColorTransform red;
    red.setColor(0xff0000);
    // Lifts painted pixels to full alpha, so that even a shape filled at alpha 0 leaves red on the
    // black.
    red.alphaOffset = 255;
    auto first = make<BitmapData>(w, h, false, 0xff000000);
    auto second = make<BitmapData>(w, h, false, 0xff000000);
    first->draw(a, a.matrix(), red);
    second->draw(b, b.matrix(), red);
    // Anything that is no longer the black background was painted, smoothed edges included, and
    // becomes one flat colour.
    first->threshold(*first, first->rect(), {0, 0}, "!=", 0xff000000, 0xffff0000);
    second->threshold(*second, second->rect(), {0, 0}, "!=", 0xff000000, 0xff00ff00);
    // Red against green gives |ff - 00|, |00 - ff|, 0, which is yellow. Pixels painted in one
    // bitmap alone stay red or green, and black on black stays black.
    first->draw(*second, {}, {}, BlendMode::Difference);
    return first->countColor(0xffffff00);
}

TEST(BitmapData, PaintedOverlapOfTwoShapes) {
    auto a = box(0, 0, 10, 10, 0xff0000ff);
    auto b = box(0, 0, 10, 10, 0xff00ff00);
    b->setX(5);
    b->setY(6);
    // The second box starts at (5, 6), so columns 5 to 9 and rows 6 to 9 are shared.
    EXPECT_EQ(overlap(*a, *b, 30, 30), 5 * 4);
    b->setX(20);
    EXPECT_EQ(overlap(*a, *b, 30, 30), 0);
    // A cell drawn at alpha 0 still covers its pixels.
    auto invisible = box(0, 0, 10, 10, 0x00000000);
    invisible->setX(2);
    EXPECT_EQ(overlap(*a, *invisible, 30, 30), 8 * 10);
}

TEST(BitmapData, DrawsSubtreesThroughMatrixClipAndBitmaps) {
    auto root = make<Container>();
    root->addChild(box(0, 0, 10, 10, 0xffff0000));
    auto bmp = make<BitmapData>(40, 40, true, 0);
    Rectangle clip{0, 0, 15, 40};
    // Scaled by 2 and moved by 5, the box spans x 5 to 24, and the clip cuts it off at x 15.
    bmp->draw(*root, Matrix{2, 0, 0, 2, 5, 5}, {}, BlendMode::Normal, &clip);
    EXPECT_EQ(bmp->getPixel32(6, 6), 0xffff0000u);
    EXPECT_EQ(bmp->getPixel32(14, 20), 0xffff0000u);
    EXPECT_EQ(bmp->getPixel32(16, 20), 0u);  // clipped
    EXPECT_EQ(bmp->getPixel32(20, 26), 0u);  // clipped, inside the drawn square

    // A Bitmap shows its data where it is placed, scaled; the pointer hits only its painted pixels.
    auto pixels = make<BitmapData>(2, 2, true, 0);
    pixels->setPixel32(0, 0, 0xff0000ff);
    auto shown = make<Bitmap>(pixels);
    shown->setScaleX(10);
    shown->setScaleY(10);
    auto holder = make<Container>();
    holder->addChild(shown);
    // At scale 10 the blue pixel fills 0 to 9 of the view, and x 11 already belongs to its empty
    // neighbour.
    auto view = snapshot(*holder, 30, 30);
    EXPECT_EQ(view->getPixel32(9, 9), 0xff0000ffu);
    EXPECT_EQ(view->getPixel32(11, 9), 0u);
    // The point is in the bitmap's own unscaled coordinates, so 1.5 is the second data pixel.
    EXPECT_TRUE(shown->hitContent({0.5, 0.5}));
    EXPECT_FALSE(shown->hitContent({1.5, 0.5}));

    // Tinted, and tinted again after its pixels changed.
    ColorTransform tint;
    tint.redOffset = 255;
    shown->setColorTransform(tint);
    // This first tinted drawing comes before the pixel change, so a tinted copy kept from it would
    // be out of date for the next one.
    EXPECT_EQ(snapshot(*holder, 30, 30)->getPixel32(5, 5), 0xffff00ffu);
    pixels->setPixel32(1, 0, 0xff00ff00);
    view = snapshot(*holder, 30, 30);
    EXPECT_EQ(view->getPixel32(5, 5), 0xffff00ffu);
    EXPECT_EQ(view->getPixel32(15, 5), 0xffffff00u);
}

// Wraps the bitmap's own memory in a cairo surface, without copying, and collects the encoded
// chunks in a vector. The stride is counted in pixels, hence the factor of 4.
std::vector<std::uint8_t> pngOf(const BitmapData& source) {
    const PixelImage img = source.image();
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.data), CAIRO_FORMAT_ARGB32,
                                                             img.width, img.height, img.stride * 4);
    std::vector<std::uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

TEST(Images, DecodesPngAndSvgAndRefusesOtherBytes) {
    auto source = make<BitmapData>(3, 2, true, 0);
    source->setPixel32(2, 1, 0xff00ff00);
    auto png = pngOf(*source);
    auto bitmap = std::dynamic_pointer_cast<Bitmap>(ImageDecoder::decode(png));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->width(), 3);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(2, 1), 0xff00ff00u);
    // A PNG cut in half has to give an empty result, not a partly filled bitmap.
    png.resize(png.size() / 2);
    EXPECT_FALSE(BitmapData::decodePng(png));

    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
        <rect x="0" y="0" width="10" height="10" fill="#0000ff"/></svg>)";
    auto art = std::dynamic_pointer_cast<SvgImage>(
        ImageDecoder::decode({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}));
    ASSERT_TRUE(art);
    // The bounds are the size the SVG declares, not the 10 by 10 rectangle it paints.
    EXPECT_EQ(art->contentBounds(), (Rectangle{0, 0, 20, 10}));
    // Drawn as vectors at 4 times the size: the edge stays sharp.
    art->setScaleX(4);
    art->setScaleY(4);
    auto holder = make<Container>();
    holder->addChild(art);
    auto view = snapshot(*holder, 80, 40);
    // The rectangle's edge at 10 lands on 40, so column 39 is pure blue and column 40 empty, with
    // no blended column between.
    EXPECT_EQ(view->getPixel32(39, 20), 0xff0000ffu);
    EXPECT_EQ(view->getPixel32(40, 20), 0u);

    const std::string junk = "not an image";
    EXPECT_FALSE(ImageDecoder::decode({reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}));
}

}  // namespace
}  // namespace rt::test
