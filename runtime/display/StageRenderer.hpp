#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/ColorTransform.hpp"
#include "runtime/geom/Matrix.hpp"

namespace rt {

class ChangeTracker;
class DisplayObject;
class Stage;
class UnderCache;

/// Draws the display list into a pixel surface of its own: the 1067 x 600 visible area centred on the
/// 800 x 600 stage, scaled to the surface with its aspect kept (black bars where the aspects differ).
/// Pixels are 32-bit premultiplied ARGB in native byte order, row by row. Main thread only.
///
///     rt::StageRenderer renderer(1067, 600);
///     renderer.render(*stage);
///     renderer.writePng("shot.png");
class StageRenderer {
public:
    explicit StageRenderer(int widthPx, int heightPx);
    ~StageRenderer();
    StageRenderer(const StageRenderer&) = delete;
    StageRenderer& operator=(const StageRenderer&) = delete;

    /// Draws the whole stage afresh.
    void render(const Stage& stage);
    /// Draws again only the pixels that may have changed since the last rendering (all of them the first
    /// time and after render()), with the same pixels as drawing the whole stage. Gives the pixel
    /// rectangles drawn: none when nothing drawn changed.
    std::vector<Rectangle> renderChanges(const Stage& stage);
    /// Draws the stage when anything drawn changed since the last rendering; true when it drew.
    bool renderIfChanged(const Stage& stage) {
        if (_renderedRevision == displayRevision()) return false;
        render(stage);
        return true;
    }
    /// Writes the last rendering as a PNG file; false when it can not be written.
    [[nodiscard]] bool writePng(const std::string& path) const;

    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] const unsigned char* pixels() const;
    /// Bytes from one row to the next.
    [[nodiscard]] int stride() const;
    /// The pixel at (x, y) as 0xAARRGGBB (premultiplied); 0 outside the surface.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;
    /// From stage points to surface pixels.
    [[nodiscard]] const Matrix& stageToSurface() const { return _stageToSurface; }

private:
    struct Surface;
    /// Draws the stage inside the pixel rectangle `area`, the rest of the picture untouched.
    void draw(const Stage& stage, const Rectangle& area);

    std::unique_ptr<Surface> _surface;
    std::unique_ptr<ChangeTracker> _tracker;
    std::unique_ptr<UnderCache> _under;
    Matrix _stageToSurface;
    std::uint64_t _renderedRevision = 0;
    bool _wholeDrawn = false;
};

}  // namespace rt
