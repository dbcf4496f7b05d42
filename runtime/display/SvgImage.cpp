/*
 * Parses an SVG once with librsvg and draws it through cairo as vectors. decode puts the handle
 * and the size it finds into a Document; measuring and drawing then use that size as their
 * viewport, so reported bounds and drawn art agree. Images of one document share its handle and
 * its cached painted box, and the handle goes with the last owner.
 */
#include "runtime/display/SvgImage.hpp"

#include <librsvg/rsvg.h>

#include <optional>

#include "runtime/display/DrawContext.hpp"
#include "runtime/display/PixelImage.hpp"

namespace rt {

struct SvgImage::Document {
    RsvgHandle* handle = nullptr;
    double width = 0;
    double height = 0;
    /// The box united with what the art paints outside it, found the first time it is asked for.
    mutable std::optional<Rectangle> painted;
    ~Document() {
        if (handle) g_object_unref(handle);
    }
};

SvgImage::SvgImage(std::shared_ptr<const Document> document) : _document(std::move(document)) {}
SvgImage::~SvgImage() = default;

Ptr<SvgImage> SvgImage::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    GError* error = nullptr;
    // No base file: an SVG from a package may not pull in other files by itself.
    RsvgHandle* handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    auto doc = std::make_shared<Document>();
    // The document owns the handle from here on, so the steps below need no release of their own.
    doc->handle = handle;
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        RsvgRectangle ink{}, logical{};
        // Without a size in pixels, the far edge of the art measured from the origin serves: a
        // logical box at x 10 with width 90 gives width 100. When this fails too, the size stays 0
        // x 0.
        if (rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr)) {
            w = logical.x + logical.width;
            h = logical.y + logical.height;
        }
    }
    doc->width = w;
    doc->height = h;
    return make<SvgImage>(std::move(doc));
}

Rectangle SvgImage::contentBounds() const { return {0, 0, _document->width, _document->height}; }

Rectangle SvgImage::paintedBounds() const {
    const Document& d = *_document;
    if (!d.painted) {
        Rectangle box = contentBounds();
        const RsvgRectangle viewport{0, 0, d.width, d.height};
        RsvgRectangle ink{}, logical{};
        if (rsvg_handle_get_geometry_for_layer(d.handle, nullptr, &viewport, &ink, &logical, nullptr))
            box = box.unite({ink.x, ink.y, ink.width, ink.height});
        // Stored even when the measuring failed; the content box is then the lasting answer.
        d.painted = box;
    }
    return *d.painted;
}

void SvgImage::drawContent(DrawContext& context) const {
    cairo_t* cr = context.cr;
    const RsvgRectangle viewport{0, 0, _document->width, _document->height};
    const ColorTransform& ct = context.colorTransform;
    if (ct.isIdentity()) {
        rsvg_handle_render_document(_document->handle, cr, &viewport, nullptr);
        return;
    }
    // Colour transforms act on the pixels the art paints, so it is drawn into a group first.
    cairo_push_group(cr);
    rsvg_handle_render_document(_document->handle, cr, &viewport, nullptr);
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_surface_t* s = nullptr;
    // The surface is borrowed from the pattern, which must outlive its use here.
    if (cairo_pattern_get_surface(group, &s) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
        // Cairo requires a flush before its pixels are touched directly and a dirty mark
        // afterwards. The stride is passed in pixels: 400 bytes become 100.
        cairo_surface_flush(s);
        applyColorTransform({reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)),
                             cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                             cairo_image_surface_get_stride(s) / 4},
                            ct);
        cairo_surface_mark_dirty(s);
    }
    cairo_set_source(cr, group);
    cairo_paint(cr);
    cairo_pattern_destroy(group);
}

}  // namespace rt
