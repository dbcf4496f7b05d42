#pragma once
#include "runtime/display/DisplayObject.hpp"
#include "runtime/display/Graphics.hpp"

namespace rt {

/// A display object that is only a vector drawing (no children).
///
///     auto dot = rt::make<rt::Shape>();
///     dot->graphics().beginFill(0xff0000);
///     dot->graphics().drawCircle(0, 0, 10);
///     stage->addChild(dot);
class Shape : public DisplayObject {
    RT_OBJECT(Shape, DisplayObject)

public:
    Shape() : _graphics(this) {}
    /// A shape showing `drawing` (its commands shared until one of the two draws).
    explicit Shape(const Graphics& drawing) : _graphics(this, drawing) {}

    [[nodiscard]] Graphics& graphics() { return _graphics; }
    [[nodiscard]] const Graphics& graphics() const { return _graphics; }

    [[nodiscard]] Rectangle contentBounds() const override { return _graphics.bounds(); }
    [[nodiscard]] Rectangle paintedBounds() const override { return _graphics.paintedBounds(); }
    [[nodiscard]] bool hitContent(const Point& local) const override { return _graphics.hit(local); }
    /// Its hits count for its parent.
    [[nodiscard]] bool interactive() const override { return false; }
    void drawContent(DrawContext& context) const override { _graphics.draw(context); }

private:
    Graphics _graphics;
};

}  // namespace rt
