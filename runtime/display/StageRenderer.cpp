#include "runtime/display/StageRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/display/Container.hpp"
#include "runtime/display/DrawContext.hpp"
#include "runtime/display/Renderer.hpp"
#include "runtime/display/Stage.hpp"

namespace rt {

struct StageRenderer::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    ~Surface() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

StageRenderer::StageRenderer(int widthPx, int heightPx) : _surface(std::make_unique<Surface>()) {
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
    cairo_t* cr = _surface->cr;
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    const Matrix& m = _stageToSurface;
    const Rectangle visible = m.applyBounds(Stage::visibleArea()).intersection({0, 0, double(width()), double(height())});
    cairo_rectangle(cr, visible.x, visible.y, visible.width, visible.height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_surface_flush(_surface->surface);

    RenderTarget target;
    target.surface = _surface->surface;
    target.deviceScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    target.clip = visible;
    // The window shows no transparency: erasing blends have nothing to erase from at the top.
    target.erasable = false;
    renderTree(target, stage, stage.matrix().then(m));
    if (auto focused = stage.focusRectObject()) {
        const Rectangle r = m.applyBounds(focused->getBounds(&stage));
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, visible.x, visible.y, visible.width, visible.height);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 1, 1, 0);
        cairo_set_line_width(cr, 2 * target.deviceScale);
        cairo_rectangle(cr, r.x - target.deviceScale, r.y - target.deviceScale, r.width + 2 * target.deviceScale,
                        r.height + 2 * target.deviceScale);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        cairo_surface_flush(_surface->surface);
    }
    _renderedRevision = displayRevision();
}

}  // namespace rt
