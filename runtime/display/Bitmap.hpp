#pragma once
#include <vector>

#include "runtime/display/BitmapData.hpp"
#include "runtime/display/DisplayObject.hpp"

namespace rt {

/// Shows a BitmapData (shared: several bitmaps may show the same pixels) with its top-left corner at
/// the origin. The pointer hits it where its pixels are not fully transparent; hits count for its
/// parent, as for shapes.
class Bitmap : public DisplayObject {
    RT_OBJECT(Bitmap, DisplayObject)

public:
    explicit Bitmap(Ptr<BitmapData> data = nullptr, bool smoothing = false)
        : _bitmapData(std::move(data)), _smoothing(smoothing) {}
    static void describe(ClassBuilder<Bitmap>& b);

    [[nodiscard]] const Ptr<BitmapData>& bitmapData() const { return _bitmapData; }
    void setBitmapData(Ptr<BitmapData> data) {
        _bitmapData = std::move(data);
        invalidate();
    }
    /// Scaled bitmaps are drawn smoothed (else nearest pixel).
    [[nodiscard]] bool smoothing() const { return _smoothing; }
    void setSmoothing(bool v) {
        _smoothing = v;
        invalidate();
    }

    [[nodiscard]] Rectangle contentBounds() const override;
    [[nodiscard]] bool hitContent(const Point& local) const override;
    [[nodiscard]] bool interactive() const override { return false; }
    void drawContent(DrawContext& context) const override;
    /// The pixels shown, with their revision.
    [[nodiscard]] ContentSource contentSource() const override {
        if (!_bitmapData) return {};
        return {_bitmapData.get(), _bitmapData->revision()};
    }

private:
    /// The pixels through a colour transform, kept while the transform and the pixels stay the same
    /// (a tinted picture is transformed once, not every frame).
    struct Tinted {
        const BitmapData* data = nullptr;
        std::uint64_t revision = 0;
        ColorTransform ct;
        std::vector<std::uint32_t> pixels;
    };
    [[nodiscard]] const std::vector<std::uint32_t>& tinted(const ColorTransform& ct) const;

    Ptr<BitmapData> _bitmapData;
    bool _smoothing;
    mutable Tinted _tinted;
};

}  // namespace rt
