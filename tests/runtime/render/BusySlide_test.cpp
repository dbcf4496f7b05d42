// The two sides of the render benchmark draw the same picture, so their times compare like with like.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bench/BusySlide.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"

namespace {

TEST(BusySlide, TheRuntimeAndTheHandWrittenCairoDrawTheSamePicture) {
    busyslide::RuntimeScene scene;
    // The renderer and the cairo surface both live through the two frames, so frame 7 is drawn
    // over what frame 0 left.
    rt::StageRenderer renderer(busyslide::WIDTH, busyslide::HEIGHT);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, busyslide::WIDTH, busyslide::HEIGHT);
    cairo_t* cr = cairo_create(surface);
    for (int frame : {0, 7}) {
        SCOPED_TRACE(frame);
        scene.moveTo(frame);
        renderer.render(*scene.stage);
        busyslide::drawFrameByHand(cr, frame);
        // Cairo may hold back drawing until a flush, which has to come before the pixels are read
        // directly.
        cairo_surface_flush(surface);
        const auto* hand = cairo_image_surface_get_data(surface);
        const int handStride = cairo_image_surface_get_stride(surface);
        int differing = 0, worst = 0;
        for (int y = 0; y < busyslide::HEIGHT; ++y)
            for (int x = 0; x < busyslide::WIDTH; ++x)
                for (int c = 0; c < 4; ++c) {
                    const int d = std::abs(int(renderer.pixels()[y * renderer.stride() + 4 * x + c]) -
                                           int(hand[y * handStride + 4 * x + c]));
                    worst = std::max(worst, d);
                    // Differences of up to 2 in a channel pass as rounding. The break leaves just
                    // the channel loop, so a pixel counts once however many of its channels
                    // differ.
                    if (d > 2) {
                        ++differing;
                        break;
                    }
                }
        EXPECT_EQ(differing, 0) << "worst channel difference " << worst;
    }
    // The context goes before the surface it draws on.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    rt::Loop::main().reset();
}

}  // namespace
