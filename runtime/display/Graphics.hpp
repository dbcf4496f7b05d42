#pragma once
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "runtime/geom/Matrix.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/geom/Rectangle.hpp"

namespace rt {

class DisplayObject;
struct DrawContext;

/// One colour stop of a gradient: ratio 0-255 along the gradient.
struct GradientStop {
    std::uint32_t color = 0;
    double alpha = 1;
    double ratio = 0;
};

/// A fill: a solid colour, or a gradient laid out by `matrix` (which maps the gradient square
/// -819.2..819.2 into the shape's space; see Graphics::gradientBox).
struct GraphicsFill {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    std::uint32_t color = 0;
    double alpha = 1;
    std::vector<GradientStop> stops;
    Matrix matrix;
};

/// A line style; thickness in points, 0 for a hairline of one device pixel.
struct GraphicsLine {
    double thickness = 0;
    std::uint32_t color = 0;
    double alpha = 1;
    /// A gradient stroke when its kind is Linear or Radial; Solid strokes in `color`.
    GraphicsFill gradient = {};
};

/// The vector drawing of a Shape or a container: a list of fill, line and path commands, replayed when
/// drawn. Fills take the path drawn between beginFill and endFill (closed, even-odd); lines stroke each
/// segment with the line style set when it was drawn, above the fill. The pen starts at (0, 0).
/// Copies share their commands until one of them draws (instances of a symbol share its drawings).
///
///     auto& g = shape->graphics();
///     g.lineStyle(2, 0x333333);
///     g.beginFill(0xffcc00);
///     g.drawRoundRect(0, 0, 120, 40, 12);
///     g.endFill();
class Graphics {
public:
    enum class Op : std::uint8_t { Fill, EndFill, Line, NoLine, MoveTo, LineTo, CurveTo, CubicTo, Close };
    struct Command {
        Op op;
        /// The fill or line style, for Fill and Line: its place in fills() / lines(), or -1 for a solid
        /// one, held in `v` (Fill: colour, alpha; Line: thickness, colour, alpha).
        int style = -1;
        double v[6] = {0, 0, 0, 0, 0, 0};
    };

    /// `owner` (may be null) is invalidated on every change; it owns this drawing.
    explicit Graphics(DisplayObject* owner = nullptr);
    /// A copy of `drawing` for `owner` (sharing its commands until one of them draws), as copyFrom makes
    /// it; the owner, being new, is not told.
    Graphics(DisplayObject* owner, const Graphics& drawing) : _owner(owner), _d(drawing._d) {}

    /// Replaces this drawing by a copy of `other` (the owner stays this one's): a drawing made once can
    /// be handed to many shapes without replaying its commands.
    void copyFrom(const Graphics& other);

    void clear();
    void beginFill(std::uint32_t color, double alpha = 1);
    /// A gradient of `stops` ("linear" or "radial" by `radial`), laid out by `matrix`.
    void beginGradientFill(bool radial, std::vector<GradientStop> stops, const Matrix& matrix = {});
    /// The same in the form app code writes it: type "linear" or "radial", then parallel lists of
    /// colours, alphas and ratios (the shortest list decides how many stops there are).
    void beginGradientFill(std::string_view type, const std::vector<std::uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const Matrix& matrix = {});
    void endFill();
    /// A line style for what is drawn from now on; a thickness below 0 (or NaN) turns lines off.
    void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1);
    /// No line from now on.
    void lineStyle();
    /// Strokes with a gradient (laid out like a gradient fill) in place of the colour of the line style
    /// set last; without a line style it does nothing.
    void lineGradientStyle(bool radial, std::vector<GradientStop> stops, const Matrix& matrix = {});
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// A quadratic curve through control point (cx, cy) to (x, y).
    void curveTo(double cx, double cy, double x, double y);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void drawRect(double x, double y, double w, double h);
    /// Corners of `ellipseWidth` by `ellipseHeight` (same as the width when below 0).
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth,
                       double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    /// The ellipse inside the box (x, y, w, h).
    void drawEllipse(double x, double y, double w, double h);
    /// Room for `commands` more drawing commands (a drawing built in one go grows once).
    void reserve(std::size_t commands);
    /// Where many drawings made at once (a package's) live: in the memory of `memory`, until the store goes,
    /// which destroys them. Main thread only.
    class Store {
    public:
        explicit Store(std::pmr::memory_resource* memory) : _memory(memory) {}
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        ~Store();

    private:
        friend class Graphics;
        struct Node;
        std::pmr::memory_resource* _memory;
        /// The drawing made last, which links to the one before.
        Node* _last = nullptr;
    };
    /// Starts this drawing anew, empty, with room for `commands` commands, in `store`: many drawings made
    /// at once take one block, and no memory of their own. It is drawn as any other, then handed to the
    /// store's keeper by `keep`; copy it only after that. Main thread only.
    void reserve(std::size_t commands, Store& store);
    /// The drawing started in a store lives as long as `keeper` (not null), which keeps the store alive;
    /// copies share it from now on until one of them draws.
    void keep(const std::shared_ptr<const void>& keeper);
    /// The bytes a drawing started by that `reserve` takes of its store's memory before its commands.
    [[nodiscard]] static std::size_t drawingBytes();

    /// The box of everything drawn, in the owner's space, lines' width excluded; empty when nothing.
    [[nodiscard]] Rectangle bounds() const { return _d->hasBounds ? _d->bounds : Rectangle{}; }
    /// The bounds grown by half the widest line: the area the drawing may paint (hairlines and
    /// antialiasing reach one device pixel further).
    [[nodiscard]] Rectangle paintedBounds() const;
    [[nodiscard]] bool empty() const { return _d->commands.empty(); }
    /// True when the point lies on a fill or a line.
    [[nodiscard]] bool hit(const Point& p) const;
    /// Draws into the context (its cairo target carries the owner's transform).
    void draw(DrawContext& context) const;

    [[nodiscard]] const std::pmr::vector<Command>& commands() const { return _d->commands; }
    /// The gradient fills and the line styles with a gradient (solid ones are held by their commands).
    [[nodiscard]] const std::pmr::vector<GraphicsFill>& fills() const { return _d->fills; }
    [[nodiscard]] const std::pmr::vector<GraphicsLine>& lines() const { return _d->lines; }

    /// The gradient matrix that spreads a gradient over the box (x, y, w, h), turned by `rotation`
    /// radians.
    [[nodiscard]] static Matrix gradientBox(double w, double h, double rotation = 0, double x = 0,
                                            double y = 0);

private:
    struct Drawing {
        Drawing() = default;
        /// Its lists take their memory from `memory` (a copy's take the heap's).
        explicit Drawing(std::pmr::memory_resource* memory) : commands(memory), fills(memory), lines(memory) {}
        Drawing(const Drawing&) = default;

        std::pmr::vector<Command> commands;
        std::pmr::vector<GraphicsFill> fills;
        std::pmr::vector<GraphicsLine> lines;
        Point pen;
        Point subpathStart;
        Rectangle bounds;
        bool hasBounds = false;
        double maxLine = 0;
    };

    static const std::shared_ptr<Drawing>& emptyDrawing();
    /// The drawing, made this one's own before a change.
    Drawing& edit();
    // The steps of a drawing call, on the drawing made this one's own; the call tells the owner once.
    static void push(Drawing& d, Op op, std::initializer_list<double> v, int style = -1);
    static void segment(Drawing& d, const Point& to);
    static void include(Drawing& d, const Point& p);
    static void moveTo(Drawing& d, double x, double y);
    static void lineTo(Drawing& d, double x, double y);
    static void cubicCurveTo(Drawing& d, double c1x, double c1y, double c2x, double c2y, double x, double y);
    static void drawRect(Drawing& d, double x, double y, double w, double h);
    void changed();

    DisplayObject* _owner;
    /// Shared with copies until one of them changes (never null).
    std::shared_ptr<Drawing> _d;
};

}  // namespace rt
