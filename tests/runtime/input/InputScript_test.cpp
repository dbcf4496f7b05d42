#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "runtime/app/InputScript.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/testing/Harness.hpp"
#include "tests/runtime/input/InputFixture.hpp"

namespace rt::test {
namespace {

// The headless run's --input steps take the same path as the window's mouse: a shape pressed, dragged
// and released moves, and the screenshot shows it at its new place.
TEST(InputScript, PressDragAndReleaseMoveAShape) {
    testing::Harness h;
    auto piece = sprite("piece", 0, 0, 60, 60);
    piece->setX(100);
    piece->setY(100);
    h.stage().addChild(piece);
    DragFollow follow(h.stage(), piece);

    const std::string shot = LORVANE_BINARY_DIR "/input_drag.png";
    std::string error;
    auto script = InputScript::parse("0.1 down 120 120\n0.2 move 250 200\n0.3 move 420 320\n0.4 up 420 320\n"
                                     "0.5 move 600 500\n0.6 screenshot " + shot + "\n0.7 quit\n",
                                     error);
    ASSERT_TRUE(script) << error;
    LaunchOptions options;
    options.headless = true;
    options.seconds = 5;
    HeadlessRunner runner(h.stagePtr(), options, *script);
    EXPECT_EQ(runner.run(), 0);
    EXPECT_DOUBLE_EQ(piece->x(), 400);
    EXPECT_DOUBLE_EQ(piece->y(), 300);

    std::ifstream file(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto picture = BitmapData::decodePng(bytes);
    ASSERT_TRUE(picture);
    // The visible area starts 133.5 points left of the stage.
    EXPECT_EQ(picture->getPixel(400 + 134 + 30, 330), 0x3366ccu);
    EXPECT_EQ(picture->getPixel(100 + 134 + 30, 130), 0xffffffu);
}

}  // namespace
}  // namespace rt::test
