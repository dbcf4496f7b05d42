// Rendering a 500-shape scene at 1067 x 600 through the display list, next to the same shapes drawn
// straight with cairo; prints the ratio of the two (goal: at most 1.3).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/display/Container.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/time/Loop.hpp"

namespace {

constexpr int WIDTH = 1067, HEIGHT = 600, SHAPES = 500, GROUPS = 10;

struct Item {
    int kind;  // 0 rectangle, 1 circle, 2 rounded rectangle
    // Position and turn are relative to the group, and the rotation is in radians. (x, y) is where
    // the shape's own origin lands: the corner of a rectangle, the centre of a circle.
    double x, y, size, rotation, alpha;
    std::uint32_t color;
};

// The same scene for both: ten groups of fifty shapes, each group moved and turned.
struct Scene {
    std::vector<Item> items;
    rt::Matrix groups[GROUPS];
    Scene() {
        // The fixed seed gives the same scene on every run, so timings of different runs can be
        // compared.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> u(0, 1);
        for (auto& g : groups)
            g = rt::Matrix::fromBox(1, 1, u(random) * 0.3, u(random) * 300 - 100, u(random) * 200);
        // Kinds repeat every 3 items and groups every 10, so each group gets a mix: item 14 is a
        // rounded rectangle (14 % 3 = 2) in group 4. The braces evaluate left to right, so the
        // random draws follow the field order.
        for (int i = 0; i < SHAPES; ++i)
            items.push_back({i % 3, u(random) * 700, u(random) * 500, 10 + u(random) * 60, u(random) * 3,
                             0.5 + u(random) * 0.5, static_cast<std::uint32_t>(random() & 0xffffff)});
    }
};

// Built on the first call and then shared, so both benchmarks draw identical items and neither
// times the building.
const Scene& scene() {
    static const Scene s;
    return s;
}

void path(cairo_t* cr, const Item& it) {
    switch (it.kind) {
        case 0:
            cairo_rectangle(cr, 0, 0, it.size, it.size);
            break;
        case 1:
            // size is the diameter. cairo_arc would draw a line from an existing current point,
            // but there is none here: cairo_fill clears the path after each shape.
            cairo_arc(cr, 0, 0, it.size / 2, 0, 2 * M_PI);
            break;
        default: {
            // The radius is half of the size / 3 that BM_DisplayList passes to drawRoundRect: a
            // size of 60 gives 10 here and 20 there.
            const double r = it.size / 6, s = it.size;
            cairo_new_sub_path(cr);
            // Clockwise from the top right corner. Each arc joins the end of the one before with a
            // straight edge, and closing the path adds the top edge.
            cairo_arc(cr, s - r, r, r, -M_PI / 2, 0);
            cairo_arc(cr, s - r, s - r, r, 0, M_PI / 2);
            cairo_arc(cr, r, s - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
        }
    }
}

void BM_DisplayList(benchmark::State& state) {
    rt::Loop::main().reset();
    auto stage = rt::make<rt::Stage>();
    const Scene& sc = scene();
    std::vector<rt::Ptr<rt::Container>> groups;
    for (const auto& m : sc.groups) {
        auto g = rt::make<rt::Container>();
        g->setMatrix(m);
        stage->addChild(g);
        groups.push_back(g);
    }
    for (int i = 0; i < SHAPES; ++i) {
        const Item& it = sc.items[i];
        auto s = rt::make<rt::Shape>();
        auto& gr = s->graphics();
        gr.beginFill(it.color, it.alpha);
        if (it.kind == 0)
            gr.drawRect(0, 0, it.size, it.size);
        else if (it.kind == 1)
            gr.drawCircle(0, 0, it.size / 2);
        else
            gr.drawRoundRect(0, 0, it.size, it.size, it.size / 3);
        gr.endFill();
        s->setX(it.x);
        s->setY(it.y);
        // The display object takes degrees while the item holds radians: 1.5 becomes about 85.9.
        s->setRotation(it.rotation * 180 / M_PI);
        groups[i % GROUPS]->addChild(s);
    }
    rt::StageRenderer renderer(WIDTH, HEIGHT);
    // The tree is built once above; only rendering it is timed, and nothing in it changes between
    // rounds.
    for (auto _ : state) {
        renderer.render(*stage);
        benchmark::DoNotOptimize(renderer.pixels());
    }
    state.SetItemsProcessed(state.iterations() * SHAPES);
}
BENCHMARK(BM_DisplayList)->Unit(benchmark::kMillisecond);

void BM_StraightCairo(benchmark::State& state) {
    const Scene& sc = scene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
    cairo_t* cr = cairo_create(surface);
    const rt::Rectangle visible = rt::Stage::visibleArea();
    for (auto _ : state) {
        // The translation below is outside any save and restore, so without this reset it would
        // add up from frame to frame.
        cairo_identity_matrix(cr);
        // SOURCE replaces whatever the last frame left; OVER is set again afterwards because the
        // shapes are partly transparent and must blend.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // Moves the left edge of the visible area to pixel column 0, so the white rectangle
        // starting at visible.x begins at the picture's edge.
        cairo_translate(cr, -visible.x, 0);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, visible.x, 0, visible.width, visible.height);
        cairo_fill(cr);
        for (int i = 0; i < SHAPES; ++i) {
            const Item& it = sc.items[i];
            const rt::Matrix& g = sc.groups[i % GROUPS];
            cairo_save(cr);
            // cairo's field order is xx, yx, xy, yy, x0, y0, so a point becomes x' = a * x + c * y
            // + tx and y' = b * x + d * y + ty.
            cairo_matrix_t gm{g.a, g.b, g.c, g.d, g.tx, g.ty};
            cairo_transform(cr, &gm);
            // The transform added last acts on the points first: a shape is turned about its own
            // origin, then moved to (x, y), then placed by its group.
            cairo_translate(cr, it.x, it.y);
            cairo_rotate(cr, it.rotation);
            path(cr, it);
            // Splits 0xRRGGBB into parts from 0 to 1: 0x3366CC gives 0.2, 0.4 and 0.8.
            cairo_set_source_rgba(cr, ((it.color >> 16) & 0xff) / 255.0, ((it.color >> 8) & 0xff) / 255.0,
                                  (it.color & 0xff) / 255.0, it.alpha);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    state.SetItemsProcessed(state.iterations() * SHAPES);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_StraightCairo)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour codes are used only on a terminal, so output sent to a file stays plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Skips aggregate rows such as mean and median. With repetitions the last one wins, as it
        // overwrites the entry of the same name.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookup needs the exact names; registering a benchmark with arguments adds a suffix to
    // its name, and the ratio would no longer be printed.
    const auto list = reporter.times.find("BM_DisplayList"),
               straight = reporter.times.find("BM_StraightCairo");
    if (list != reporter.times.end() && straight != reporter.times.end() && straight->second > 0)
        std::printf("ratio display list / straight cairo: %.2f (goal: at most 1.3)\n",
                    list->second / straight->second);
    benchmark::Shutdown();
    return 0;
}
