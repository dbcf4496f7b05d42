#include "runtime/display/StageRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/display/ChangeTracker.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/DrawContext.hpp"
#include "runtime/display/Renderer.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {

struct StageRenderer::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    /// Where parts of the picture are drawn before they are copied in (made by the first part).
    cairo_surface_t* part = nullptr;
    cairo_t* partCr = nullptr;
    ~Surface() {
        if (partCr) cairo_destroy(partCr);
        if (part) cairo_surface_destroy(part);
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

StageRenderer::StageRenderer(int widthPx, int heightPx)
    : _surface(std::make_unique<Surface>()), _tracker(std::make_unique<ChangeTracker>()),
      _under(std::make_unique<UnderCache>()) {
    widthPx = std::max(1, widthPx);
    heightPx = std::max(1, heightPx);
    _surface->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
    _surface->cr = cairo_create(_surface->surface);
    const Rectangle visible = Stage::visibleArea();
    const double scale = std::min(widthPx / visible.width, heightPx / visible.height);
    const double left = (widthPx - visible.width * scale) / 2, top = (heightPx - visible.height * scale) / 2;
    _stageToSurface = Matrix::translation(-visible.x, -visible.y).then({scale, 0, 0, scale, left, top});
}

StageRenderer::~StageRenderer() = default;

int StageRenderer::width() const { return cairo_image_surface_get_width(_surface->surface); }
int StageRenderer::height() const { return cairo_image_surface_get_height(_surface->surface); }
int StageRenderer::stride() const { return cairo_image_surface_get_stride(_surface->surface); }

const unsigned char* StageRenderer::pixels() const {
    cairo_surface_flush(_surface->surface);
    return cairo_image_surface_get_data(_surface->surface);
}

std::uint32_t StageRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    const unsigned char* row = pixels() + static_cast<std::ptrdiff_t>(y) * stride();
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

bool StageRenderer::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(_surface->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void StageRenderer::render(const Stage& stage) {
    _tracker->forget();
    draw(stage, {0, 0, double(width()), double(height())});
    _wholeDrawn = true;
    _renderedRevision = displayRevision();
}

std::vector<Rectangle> StageRenderer::renderChanges(const Stage& stage) {
    const Matrix& m = _stageToSurface;
    const Rectangle visible = m.applyBounds(Stage::visibleArea()).intersection({0, 0, double(width()), double(height())});
    auto rects = _tracker->look(stage, m, std::sqrt(std::abs(m.a * m.d - m.b * m.c)), visible);
    if (!_wholeDrawn) {
        // The bars beside the visible area too.
        rects = {{0, 0, double(width()), double(height())}};
        _wholeDrawn = true;
    }
    for (auto& r : rects) {
        r = _under->areaToDraw(r, _tracker->filteredGroups()).intersection({0, 0, double(width()), double(height())});
        draw(stage, r);
    }
    _renderedRevision = displayRevision();
    return rects;
}

void StageRenderer::draw(const Stage& stage, const Rectangle& area) {
    const bool whole = area.x <= 0 && area.y <= 0 && area.right() >= width() && area.bottom() >= height();
    // A part is drawn into a second picture in whole rows, and copied in from there. Within a row
    // cairo's result depends on where the area drawn begins and ends (it cuts shapes at the sides,
    // rounding where it cuts, and blends short runs of pixels by other code than long ones); rows drawn
    // whole, in the picture's own coordinates, come out as in a whole drawing. Only what paints inside
    // the part is drawn, so the rest of those rows is not copied.
    if (!whole && !_surface->part) {
        _surface->part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width(), height());
        _surface->partCr = cairo_create(_surface->part);
    }
    cairo_surface_t* surface = whole ? _surface->surface : _surface->part;
    cairo_t* cr = whole ? _surface->cr : _surface->partCr;
    const Rectangle drawn = whole ? area : Rectangle{0, area.y, double(width()), area.height};
    // (The ground under the drawing only where the part is: the rest of its rows is not copied.)
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    const Matrix& m = _stageToSurface;
    const Rectangle visible = m.applyBounds(Stage::visibleArea()).intersection({0, 0, double(width()), double(height())});
    cairo_rectangle(cr, visible.x, visible.y, visible.width, visible.height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_reset_clip(cr);
    cairo_surface_flush(surface);

    RenderTarget target;
    target.surface = surface;
    target.deviceScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    target.clip = visible.intersection(drawn);
    target.picture = visible;
    if (!whole) {
        target.only = area;
        target.under = _under.get();
    }
    // The window shows no transparency: erasing blends have nothing to erase from at the top.
    target.erasable = false;
    renderTree(target, stage, stage.matrix().then(m));
    if (auto focused = stage.focusRectObject(); focused && !target.clip.isEmpty()) {
        const Rectangle r = m.applyBounds(focused->getBounds(&stage));
        const Rectangle& c = target.clip;
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, c.x, c.y, c.width, c.height);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 1, 1, 0);
        cairo_set_line_width(cr, 2 * target.deviceScale);
        cairo_rectangle(cr, r.x - target.deviceScale, r.y - target.deviceScale, r.width + 2 * target.deviceScale,
                        r.height + 2 * target.deviceScale);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        cairo_surface_flush(surface);
    }
    if (whole) return;
    const unsigned char* from = cairo_image_surface_get_data(surface);
    unsigned char* to = cairo_image_surface_get_data(_surface->surface);
    const int x = int(area.x);
    for (int y = int(area.y); y < int(area.bottom()); ++y) {
        const std::ptrdiff_t at = std::ptrdiff_t(y) * stride() + std::ptrdiff_t(x) * 4;
        std::memcpy(to + at, from + at, std::size_t(area.width) * 4);
    }
    cairo_surface_mark_dirty(_surface->surface);
}

}  // namespace rt
