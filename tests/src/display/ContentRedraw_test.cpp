// A real lesson slide drawn frame by frame, only where it changed: the same pixels as whole redraws.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/display/StageRenderer.hpp"
#include "tests/src/load/ContentModule.hpp"

namespace lorvane::testing {
namespace {

int differingPixels(const rt::StageRenderer& a, const rt::StageRenderer& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(a.pixels() + std::ptrdiff_t(y) * a.stride());
        const auto* rb = reinterpret_cast<const std::uint32_t*>(b.pixels() + std::ptrdiff_t(y) * b.stride());
        if (std::memcmp(ra, rb, std::size_t(a.width()) * 4) == 0) continue;
        for (int x = 0; x < a.width(); ++x) count += ra[x] != rb[x];
    }
    return count;
}

// Sort the Pictures' intro: the owl has said all and Next pulses (the owl blinks, and a second button
// pulses too). For a second, every frame drawn by its changes equals the whole slide drawn afresh, and
// draws a small part of the picture.
TEST(ContentRedraw, TheIntroOfSortThePicturesWhileNextPulses) {
    testkit::ContentModule lesson(LORVANE_SOURCE_DIR, "AL_03_01");
    ASSERT_TRUE(lesson.runUntilNextPulses());
    auto& h = lesson.harness();
    h.advance(8000);  // the owl's last words
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1067, 600}, Size{1920, 1080}}) {
        rt::StageRenderer changes(size.width, size.height), whole(size.width, size.height);
        changes.renderChanges(h.stage());
        double mostDrawn = 0;
        for (int frame = 0; frame < 30; ++frame) {
            h.advanceFrames(1);
            double drawn = 0;
            for (const auto& r : changes.renderChanges(h.stage())) drawn += r.width * r.height;
            mostDrawn = std::max(mostDrawn, drawn);
            whole.render(h.stage());
            ASSERT_EQ(differingPixels(changes, whole), 0) << size.width << " x " << size.height << ", frame " << frame;
        }
        EXPECT_LT(mostDrawn, 0.1 * size.width * size.height) << size.width << " x " << size.height;
        EXPECT_GT(mostDrawn, 0) << "the halo pulses";
    }
}

}  // namespace
}  // namespace lorvane::testing
