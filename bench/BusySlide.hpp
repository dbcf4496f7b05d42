#pragma once
// The busy slide of bench_render, drawn two ways: through the runtime's display list, and with cairo
// calls written out by hand (the same filter code, groups placed as the renderer places them). A test
// (tests/runtime/render/BusySlide_test.cpp) checks that both draw the same picture, so the benchmark
// compares like with like.
//
// 60 objects at 1067 x 600: 20 labels with a drop shadow or a glow, 10 masked, the rest text-sized
// vector shapes; half of them move each frame.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/display/DropShadowFilter.hpp"
#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"

namespace busyslide {

constexpr int COLUMNS = 10, ROWS = 6, COUNT = COLUMNS * ROWS;
constexpr int WIDTH = 1067, HEIGHT = 600;
constexpr double CELL_W = 1067.0 / COLUMNS, CELL_H = 600.0 / ROWS, LEFT = -133.5;
/// Where stage x 0 lies on the 1067-pixel surface.
constexpr double STAGE_LEFT = 133.5;
constexpr double KAPPA = 0.5522847498307936;

enum class Kind { Label, Dot, Shadowed, Glowing, Masked, Star };
inline Kind kindOf(int i) { return static_cast<Kind>(i % 6); }
inline double cellX(int i) { return LEFT + (i % COLUMNS) * CELL_W + 8; }
inline double cellY(int i) { return (i / COLUMNS) * CELL_H + 30; }
/// Moving objects swing 20 points left and right.
inline double offsetAt(int i, int frame) { return i % 2 == 0 ? 20 * std::sin(frame * 0.2 + i) : 0; }
inline std::uint32_t labelColor(int i) { return 0xffcc00 + std::uint32_t(i) * 37; }

inline rt::Ptr<rt::BitmapFilter> shadow() { return rt::make<rt::DropShadowFilter>(4, 45, 0, 0.5, 4, 4); }
inline rt::Ptr<rt::BitmapFilter> glow() { return rt::make<rt::GlowFilter>(0xff8800, 1, 6, 6, 2); }

inline void starPoint(int k, double& x, double& y) {
    const double r = k % 2 ? 12 : 28, a = k * M_PI / 5;
    x = 40 + r * std::cos(a);
    y = 30 + r * std::sin(a);
}

inline rt::Ptr<rt::DisplayObject> makeObject(int i) {
    auto s = rt::make<rt::Shape>();
    auto& g = s->graphics();
    switch (kindOf(i)) {
        case Kind::Label:
        case Kind::Shadowed:
        case Kind::Glowing:
            g.lineStyle(2, 0x333333);
            g.beginFill(labelColor(i));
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
            for (int k = 0; k < 10; ++k) {
                double x, y;
                starPoint(k, x, y);
                if (k == 0) g.moveTo(x, y);
                else g.lineTo(x, y);
            }
            g.endFill();
            break;
    }
    if (kindOf(i) == Kind::Shadowed) s->setFilters({shadow()});
    if (kindOf(i) == Kind::Glowing) s->setFilters({glow()});
    return s;
}

/// The runtime's side: the objects on a stage, moved to a frame by `moveTo`.
struct RuntimeScene {
    rt::Ptr<rt::Stage> stage = rt::make<rt::Stage>();
    std::vector<rt::Ptr<rt::DisplayObject>> objects;

    RuntimeScene() {
        for (int i = 0; i < COUNT; ++i) {
            objects.push_back(makeObject(i));
            objects.back()->setX(cellX(i));
            objects.back()->setY(cellY(i));
            stage->addChild(objects.back());
        }
    }
    ~RuntimeScene() { stage->removeChildren(); }
    void moveTo(int frame) {
        for (int i = 0; i < COUNT; i += 2) objects[std::size_t(i)]->setX(cellX(i) + offsetAt(i, frame));
    }
};

inline void setColor(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

/// An ellipse of four cubic curves, as the runtime's Graphics draws it.
inline void ellipsePath(cairo_t* cr, double cx, double cy, double r) {
    const double k = r * KAPPA;
    cairo_move_to(cr, cx + r, cy);
    cairo_curve_to(cr, cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    cairo_curve_to(cr, cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    cairo_curve_to(cr, cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    cairo_curve_to(cr, cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    cairo_close_path(cr);
}

/// The 90 x 24 label with corners of radius 4, filled and outlined.
inline void drawLabel(cairo_t* cr, int i) {
    const double r = 4, k = r * KAPPA, w = 90, h = 24;
    cairo_move_to(cr, r, 0);
    cairo_line_to(cr, w - r, 0);
    cairo_curve_to(cr, w - r + k, 0, w, r - k, w, r);
    cairo_line_to(cr, w, h - r);
    cairo_curve_to(cr, w, h - r + k, w - r + k, h, w - r, h);
    cairo_line_to(cr, r, h);
    cairo_curve_to(cr, r - k, h, 0, h - r + k, 0, h - r);
    cairo_line_to(cr, 0, r);
    cairo_curve_to(cr, 0, r - k, r - k, 0, r, 0);
    cairo_close_path(cr);
    setColor(cr, labelColor(i));
    cairo_fill_preserve(cr);
    setColor(cr, 0x333333);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

/// A filtered label: drawn into a group of the label's bounds grown by what the filter paints, on the
/// whole-pixel grid, filtered, then painted.
inline void drawFilteredLabel(cairo_t* cr, int i, double x, double y) {
    rt::Rectangle area{x, y, 90, 24};  // the path's bounds, as the renderer takes them
    const auto filter = kindOf(i) == Kind::Shadowed ? shadow() : glow();
    area = area.unite(filter->outputArea(area, 1));
    const int x0 = int(std::floor(area.x)), y0 = int(std::floor(area.y));
    const int w = int(std::ceil(area.right())) - x0, h = int(std::ceil(area.bottom())) - y0;
    cairo_surface_t* group = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* g = cairo_create(group);
    cairo_translate(g, x - x0, y - y0);
    drawLabel(g, i);
    cairo_destroy(g);
    cairo_surface_flush(group);
    const rt::PixelImage pixels{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(group)), w, h,
                                cairo_image_surface_get_stride(group) / 4};
    filter->apply(pixels, 1);
    cairo_surface_mark_dirty(group);
    cairo_set_source_surface(cr, group, x0, y0);
    cairo_paint(cr);
    cairo_surface_destroy(group);
}

/// Object `i` at surface point (x, y).
inline void drawByHand(cairo_t* cr, int i, double x, double y) {
    if (kindOf(i) == Kind::Shadowed || kindOf(i) == Kind::Glowing) return drawFilteredLabel(cr, i, x, y);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    switch (kindOf(i)) {
        case Kind::Label: drawLabel(cr, i); break;
        case Kind::Dot:
            ellipsePath(cr, 40, 30, 26);
            setColor(cr, 0x3366cc);
            cairo_fill(cr);
            break;
        case Kind::Masked:
            ellipsePath(cr, 45, 30, 25);
            cairo_clip(cr);
            cairo_rectangle(cr, 0, 0, 90, 60);
            setColor(cr, 0x44aa44);
            cairo_fill(cr);
            break;
        case Kind::Star:
            for (int k = 0; k < 10; ++k) {
                double px, py;
                starPoint(k, px, py);
                cairo_line_to(cr, px, py);
            }
            cairo_close_path(cr);
            setColor(cr, 0xcc3366);
            cairo_fill(cr);
            break;
        case Kind::Shadowed:
        case Kind::Glowing: break;
    }
    cairo_restore(cr);
}

/// The hand-written side: a frame of the whole slide onto a 1067 x 600 surface.
inline void drawFrameByHand(cairo_t* cr, int frame) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int i = 0; i < COUNT; ++i) drawByHand(cr, i, STAGE_LEFT + cellX(i) + offsetAt(i, frame), cellY(i));
}

}  // namespace busyslide
