// A busy slide drawn once per frame at 1067 x 600: 60 objects (20 with a drop shadow or a glow, 10
// masked, the rest text-sized vector shapes), half of them moving each frame. The same scene is also
// drawn with cairo by hand (the same filter code), and the ratio of the two is printed at the end.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"

namespace {

constexpr int COLUMNS = 10, ROWS = 6, COUNT = COLUMNS * ROWS;
constexpr double CELL_W = 1067.0 / COLUMNS, CELL_H = 600.0 / ROWS, LEFT = -133.5;

enum class Kind { Label, Dot, Shadowed, Glowing, Masked, Star };
Kind kindOf(int i) { return static_cast<Kind>(i % 6); }
double cellX(int i) { return LEFT + (i % COLUMNS) * CELL_W + 8; }
double cellY(int i) { return (i / COLUMNS) * CELL_H + 30; }
// Moving objects swing 20 points left and right.
double offsetAt(int i, int frame) { return i % 2 == 0 ? 20 * std::sin(frame * 0.2 + i) : 0; }

void starPath(rt::Graphics& g) {
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 12 : 28, a = k * M_PI / 5;
        if (k == 0) g.moveTo(40 + r * std::cos(a), 30 + r * std::sin(a));
        else g.lineTo(40 + r * std::cos(a), 30 + r * std::sin(a));
    }
}

rt::Ptr<rt::DisplayObject> makeObject(int i) {
    auto s = rt::make<rt::Shape>();
    auto& g = s->graphics();
    switch (kindOf(i)) {
        case Kind::Label:
        case Kind::Shadowed:
        case Kind::Glowing:
            g.lineStyle(2, 0x333333);
            g.beginFill(0xffcc00 + i * 37);
            g.drawRoundRect(0, 0, 90, 24, 8);
            g.endFill();
            break;
        case Kind::Dot:
            g.beginFill(0x3366cc);
            g.drawCircle(40, 30, 26);
            g.endFill();
            break;
        case Kind::Masked: {
            g.beginFill(0x44aa44);
            g.drawRect(0, 0, 90, 60);
            g.endFill();
            auto holder = rt::make<rt::Container>();
            holder->addChild(s);
            auto mask = rt::make<rt::Shape>();
            mask->graphics().beginFill(0);
            mask->graphics().drawCircle(45, 30, 25);
            mask->graphics().endFill();
            holder->addChild(mask);
            s->setMask(mask);
            return holder;
        }
        case Kind::Star:
            g.beginFill(0xcc3366);
            starPath(g);
            g.endFill();
            break;
    }
    if (kindOf(i) == Kind::Shadowed) s->setFilters({rt::make<rt::DropShadowFilter>(4, 45, 0, 0.5, 4, 4)});
    if (kindOf(i) == Kind::Glowing) s->setFilters({rt::make<rt::GlowFilter>(0xff8800, 1, 6, 6, 2)});
    return s;
}

double g_runtimeMs = 0, g_cairoMs = 0;

template <class Frame>
void runFrames(benchmark::State& state, double& meanMs, Frame frame) {
    int n = 0;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame(n++);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    meanMs = total / std::max(1, n);
}

void BM_BusySlide(benchmark::State& state) {
    auto stage = rt::make<rt::Stage>();
    std::vector<rt::Ptr<rt::DisplayObject>> objects;
    for (int i = 0; i < COUNT; ++i) {
        objects.push_back(makeObject(i));
        objects.back()->setX(cellX(i));
        objects.back()->setY(cellY(i));
        stage->addChild(objects.back());
    }
    rt::StageRenderer renderer(1067, 600);
    runFrames(state, g_runtimeMs, [&](int frame) {
        for (int i = 0; i < COUNT; i += 2) objects[i]->setX(cellX(i) + offsetAt(i, frame));
        renderer.render(*stage);
        benchmark::DoNotOptimize(renderer.pixels());
    });
    stage->removeChildren();
    rt::Loop::main().reset();
}

// The same scene with cairo calls written out by hand.
void drawByHand(cairo_t* cr, int i, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    auto roundRect = [cr] {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 86, 4, 4, -M_PI / 2, 0);
        cairo_arc(cr, 86, 20, 4, 0, M_PI / 2);
        cairo_arc(cr, 4, 20, 4, M_PI / 2, M_PI);
        cairo_arc(cr, 4, 4, 4, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
    auto label = [&](cairo_t* c) {
        const std::uint32_t color = 0xffcc00 + i * 37;
        roundRect();
        cairo_set_source_rgb(c, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0);
        cairo_fill_preserve(c);
        cairo_set_source_rgb(c, 0.2, 0.2, 0.2);
        cairo_set_line_width(c, 2);
        cairo_stroke(c);
    };
    switch (kindOf(i)) {
        case Kind::Label: label(cr); break;
        case Kind::Dot:
            cairo_arc(cr, 40, 30, 26, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
            cairo_fill(cr);
            break;
        case Kind::Shadowed:
        case Kind::Glowing: {
            const int pad = 16, w = 90 + 2 * pad, h = 24 + 2 * pad;
            cairo_surface_t* group = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* g = cairo_create(group);
            cairo_translate(g, pad, pad);
            cairo_t* saved = cr;
            cr = g;
            label(g);
            cr = saved;
            cairo_destroy(g);
            cairo_surface_flush(group);
            const rt::PixelImage img{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(group)), w, h,
                                     cairo_image_surface_get_stride(group) / 4};
            if (kindOf(i) == Kind::Shadowed) rt::DropShadowFilter(4, 45, 0, 0.5, 4, 4).apply(img, 1);
            else rt::GlowFilter(0xff8800, 1, 6, 6, 2).apply(img, 1);
            cairo_surface_mark_dirty(group);
            cairo_set_source_surface(cr, group, -pad, -pad);
            cairo_paint(cr);
            cairo_surface_destroy(group);
            break;
        }
        case Kind::Masked:
            cairo_arc(cr, 45, 30, 25, 0, 2 * M_PI);
            cairo_clip(cr);
            cairo_rectangle(cr, 0, 0, 90, 60);
            cairo_set_source_rgb(cr, 0.27, 0.67, 0.27);
            cairo_fill(cr);
            break;
        case Kind::Star:
            for (int k = 0; k < 10; ++k) {
                const double r = k % 2 ? 12 : 28, a = k * M_PI / 5;
                cairo_line_to(cr, 40 + r * std::cos(a), 30 + r * std::sin(a));
            }
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.8, 0.2, 0.4);
            cairo_fill(cr);
            break;
    }
    cairo_restore(cr);
}

void BM_BusySlideStraightCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1067, 600);
    cairo_t* cr = cairo_create(surface);
    runFrames(state, g_cairoMs, [&](int frame) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_translate(cr, 133.5, 0);
        for (int i = 0; i < COUNT; ++i) drawByHand(cr, i, cellX(i) + offsetAt(i, frame), cellY(i));
        cairo_restore(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_BusySlide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySlideStraightCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_runtimeMs > 0 && g_cairoMs > 0)
        std::printf("busy slide: %.3f ms per frame (goal <= 4), straight cairo %.3f ms, ratio %.2f (goal <= 1.3)\n",
                    g_runtimeMs, g_cairoMs, g_runtimeMs / g_cairoMs);
    return 0;
}
