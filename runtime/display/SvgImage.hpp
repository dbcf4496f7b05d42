#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "runtime/display/DisplayObject.hpp"

namespace rt {

/// Vector art from an SVG document, drawn as vectors at whatever scale it is shown (crisp at any
/// window size), its top-left corner at the origin and its size the document's own. Hits count for its
/// parent where the bounds are.
class SvgImage : public DisplayObject {
    RT_OBJECT(SvgImage, DisplayObject)

public:
    struct Document;
    explicit SvgImage(std::shared_ptr<const Document> document);
    ~SvgImage() override;

    /// The art of an SVG document, or null when `bytes` are not one the decoder reads.
    [[nodiscard]] static Ptr<SvgImage> decode(std::span<const std::uint8_t> bytes);
    /// A new image showing the same document.
    [[nodiscard]] Ptr<SvgImage> duplicate() const { return make<SvgImage>(_document); }

    [[nodiscard]] Rectangle contentBounds() const override;
    [[nodiscard]] Rectangle paintedBounds() const override;
    [[nodiscard]] bool interactive() const override { return false; }
    void drawContent(DrawContext& context) const override;

private:
    std::shared_ptr<const Document> _document;
};

}  // namespace rt
