/*
 * Records vector drawing calls as a list of commands and replays the list through cairo, either to
 * paint it or to test whether a point lies on it. Recording also grows a box around the bare
 * geometry, so bounds and the first rejection of a hit need no replay. A drawing may be shared and
 * is copied before it is written to, so a change goes through edit() first and calls changed()
 * last to invalidate the owner. The order of commands matters: a fill or line style applies to the
 * path commands after it.
 */
#include "runtime/display/Graphics.hpp"

#include <algorithm>
#include <cmath>
#include <new>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/display/DrawContext.hpp"

namespace rt {
namespace {

// Control-point distance of a quarter ellipse drawn as one cubic curve.
constexpr double KAPPA = 0.5522847498307936;
// Half the side of the square a gradient is defined on.
constexpr double GRADIENT_HALF = 819.2;

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Point cubicAt(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The parameters in (0, 1) where one coordinate of a cubic curve turns.
template <class F>
void cubicTurns(double p0, double p1, double p2, double p3, F&& each) {
    // The curve lies in the hull of its points: with the control points between the ends, so is it.
    const double lo = std::min(p0, p3), hi = std::max(p0, p3);
    if (p1 >= lo && p1 <= hi && p2 >= lo && p2 <= hi) return;
    // Coefficients of a third of the curve's derivative, a * t * t + b * t + c; its roots are the
    // turns.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    auto take = [&](double t) {
        // The ends are left out because segment() adds them to the box anyway.
        if (t > 0 && t < 1) each(t);
    };
    // Without a square term the quadratic formula would divide by zero. Points 0, 100, 100, 0 give
    // a = 0, b = -200 and c = 100, so the one turn is at t = 0.5, where the curve reaches 75.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) take(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    // No real root: the coordinate runs one way from end to end, and the end points bound it.
    if (disc < 0) return;
    const double s = std::sqrt(disc);
    take((-b + s) / (2 * a));
    take((-b - s) / (2 * a));
}

// One colour channel (0-255) through a colour transform, as cairo's 0-1.
double channel(double v, double multiplier, double offset) {
    // The offset is on the 0-255 scale, so it is added before the division: 200 with multiplier
    // 0.5 and offset 30 gives 130, about 0.51 for cairo.
    return std::clamp(v * multiplier + offset, 0.0, 255.0) / 255.0;
}

// Alpha arrives as 0-1 and is raised to 0-255 first, so that its offset counts on the same scale
// as those of the colours.
void setColor(cairo_t* cr, std::uint32_t rgb, double alpha, const ColorTransform& ct) {
    cairo_set_source_rgba(cr, channel((rgb >> 16) & 0xff, ct.redMultiplier, ct.redOffset),
                          channel((rgb >> 8) & 0xff, ct.greenMultiplier, ct.greenOffset),
                          channel(rgb & 0xff, ct.blueMultiplier, ct.blueOffset),
                          channel(alpha * 255, ct.alphaMultiplier, ct.alphaOffset));
}

void setFill(cairo_t* cr, const GraphicsFill& fill, const ColorTransform& ct) {
    if (fill.kind == GraphicsFill::Kind::Solid) {
        setColor(cr, fill.color, fill.alpha, ct);
        return;
    }
    // The gradient is laid out on a fixed square around the origin: linear from its left to its
    // right edge, radial from the centre out to the middle of its sides. Size, place and rotation
    // come from fill.matrix alone.
    cairo_pattern_t* pattern = fill.kind == GraphicsFill::Kind::Linear
                                   ? cairo_pattern_create_linear(-GRADIENT_HALF, 0, GRADIENT_HALF, 0)
                                   : cairo_pattern_create_radial(0, 0, 0, 0, 0, GRADIENT_HALF);
    for (const auto& s : fill.stops)
        cairo_pattern_add_color_stop_rgba(pattern, std::clamp(s.ratio, 0.0, 255.0) / 255.0,
                                          channel((s.color >> 16) & 0xff, ct.redMultiplier, ct.redOffset),
                                          channel((s.color >> 8) & 0xff, ct.greenMultiplier, ct.greenOffset),
                                          channel(s.color & 0xff, ct.blueMultiplier, ct.blueOffset),
                                          channel(s.alpha * 255, ct.alphaMultiplier, ct.alphaOffset));
    // A cairo pattern matrix maps user space to pattern space: the inverse of the gradient's layout.
    const Matrix inv = fill.matrix.inverted();
    cairo_matrix_t m{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
    cairo_pattern_set_matrix(pattern, &m);
    // Beyond the ends of the gradient the first and last colours continue, so a shape larger than
    // the gradient box is still filled.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the source, so this gives up only the one from
    // creation.
    cairo_pattern_destroy(pattern);
}

// A solid colour a Fill or Line command holds (from `at` on in its values: colour, alpha).
void setSolid(cairo_t* cr, const Graphics::Command& c, std::size_t at, const ColorTransform& ct) {
    // A Fill has its colour at 0; a Line has it at 1, after the thickness.
    setColor(cr, static_cast<std::uint32_t>(c.v[at]), c.v[at + 1], ct);
}

// Replays the commands into `cr`: Draw paints them, Hit asks whether (hx, hy) lies on a fill or line.
class Replay {
public:
    enum class Mode { Draw, Hit };
    Replay(const Graphics& g, cairo_t* cr, Mode mode, const ColorTransform& ct, double hx = 0, double hy = 0)
        : _g(g), _cr(cr), _mode(mode), _ct(ct), _hx(hx), _hy(hy) {}

    // Only tracks the pen and notes where fills and line runs begin and end; the cairo paths are
    // built later by emit() from those index ranges. With Line, Fill, MoveTo, LineTo, LineTo,
    // EndFill at 0 to 5, the flush at 5 fills commands [2, 5) and then strokes the same range.
    bool run() {
        const auto& cmds = _g.commands();
        for (std::size_t i = 0; i < cmds.size() && !_hit; ++i) {
            _cursor = i;
            const auto& c = cmds[i];
            switch (c.op) {
                case Graphics::Op::Fill:
                    flush();
                    _fill = &c;
                    _fillFrom = i + 1;
                    break;
                case Graphics::Op::EndFill:
                    flush();
                    _fill = nullptr;
                    break;
                case Graphics::Op::Line:
                case Graphics::Op::NoLine:
                    // A change of line style closes the run but does not flush: the fill in force
                    // goes on across it, and its lines wait in _runs so that they are painted over
                    // the finished fill. The run must end before _line changes, or it would get
                    // the new style.
                    endRun(i);
                    _line = c.op == Graphics::Op::Line ? &c : nullptr;
                    _runPen = _pen;
                    break;
                case Graphics::Op::MoveTo:
                case Graphics::Op::LineTo:
                case Graphics::Op::Close:
                    // Close stores the point it returns to, so the pen is read from it as from a
                    // move or a line.
                    _pen = {c.v[0], c.v[1]};
                    break;
                case Graphics::Op::CurveTo:
                    _pen = {c.v[2], c.v[3]};
                    break;
                case Graphics::Op::CubicTo:
                    _pen = {c.v[4], c.v[5]};
                    break;
            }
        }
        _cursor = cmds.size();
        // A fill still open at the end of the list is painted or tested too, without an EndFill.
        if (!_hit) flush();
        return _hit;
    }

private:
    struct Run {
        /// The Line command of its style.
        const Graphics::Command* line;
        // The pen where the run begins: its first command may be a LineTo or a curve that
        // continues an earlier path.
        Point start;
        // Half-open range of indices into the commands; the path itself is not copied.
        std::size_t from, to;
    };

    // Emits commands [from, to) as a path starting at `start`, path commands only.
    void emit(const Point& start, std::size_t from, std::size_t to) {
        const auto& cmds = _g.commands();
        // A hit test leaves its path in the context, unlike cairo_fill and cairo_stroke, so the
        // old one has to be dropped here.
        cairo_new_path(_cr);
        cairo_move_to(_cr, start.x, start.y);
        Point pen = start;
        for (std::size_t i = from; i < to; ++i) {
            const auto& c = cmds[i];
            switch (c.op) {
                case Graphics::Op::MoveTo:
                    cairo_move_to(_cr, c.v[0], c.v[1]);
                    pen = {c.v[0], c.v[1]};
                    break;
                case Graphics::Op::LineTo:
                    cairo_line_to(_cr, c.v[0], c.v[1]);
                    pen = {c.v[0], c.v[1]};
                    break;
                case Graphics::Op::Close:
                    cairo_close_path(_cr);
                    // The next segment starts at the point stored in the command. Cairo's own
                    // start of the subpath can be another one when the range begins in the middle
                    // of a figure.
                    cairo_move_to(_cr, c.v[0], c.v[1]);
                    pen = {c.v[0], c.v[1]};
                    break;
                case Graphics::Op::CurveTo: {
                    const Point ctrl{c.v[0], c.v[1]}, to2{c.v[2], c.v[3]};
                    // Cairo has no quadratic curves, so this builds the equal cubic, with control
                    // points two thirds of the way from each end to ctrl. From (0, 0) over (30,
                    // 60) to (60, 0) they are (20, 40) and (40, 40).
                    cairo_curve_to(_cr, pen.x + 2.0 / 3 * (ctrl.x - pen.x),
                                   pen.y + 2.0 / 3 * (ctrl.y - pen.y), to2.x + 2.0 / 3 * (ctrl.x - to2.x),
                                   to2.y + 2.0 / 3 * (ctrl.y - to2.y), to2.x, to2.y);
                    pen = to2;
                    break;
                }
                case Graphics::Op::CubicTo:
                    cairo_curve_to(_cr, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
                    pen = {c.v[4], c.v[5]};
                    break;
                // A fill's range can contain Line and NoLine commands, which add nothing to its
                // path.
                default:
                    break;
            }
        }
    }

    // Stores [_runFrom, at) if a line style is in force and the range is not empty. The next run
    // starts behind `at`, because the command there is a style change and not part of a path.
    void endRun(std::size_t at) {
        if (_line && at > _runFrom) _runs.push_back({_line, _runPen, _runFrom, at});
        _runFrom = at + 1;
    }

    // Paints the fill and lines drawn up to the command being handled (a fill change or the end).
    void flush() {
        const std::size_t end = _cursor;
        // The run in progress must be stored first, or the last lines of this fill would be
        // missing from the loop below.
        endRun(end);
        if (_fill) {
            emit(_fillStart, _fillFrom, end);
            // Overlapping figures of one fill cut holes: a rectangle drawn inside another leaves
            // its area empty.
            cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (_mode == Mode::Draw) {
                // A negative style means the colour is in the command itself; otherwise it is an
                // index into the drawing's gradient fills.
                if (_fill->style < 0) setSolid(_cr, *_fill, 0, _ct);
                else setFill(_cr, _g.fills()[static_cast<std::size_t>(_fill->style)], _ct);
                cairo_fill(_cr);
            } else if (cairo_in_fill(_cr, _hx, _hy)) {
                _hit = true;
            }
        }
        for (const auto& r : _runs) {
            emit(r.start, r.from, r.to);
            const GraphicsLine* style = r.line->style < 0 ? nullptr : &_g.lines()[static_cast<std::size_t>(r.line->style)];
            double width = style ? style->thickness : r.line->v[0];
            // Thickness 0 is a hairline, one device pixel wide at any scale: at scale 2 the width
            // becomes 0.5 units. The hypot keeps that length right under rotation, where one
            // device pixel has both an x and a y part.
            if (width <= 0) {
                double dx = 1, dy = 0;
                cairo_device_to_user_distance(_cr, &dx, &dy);
                width = std::hypot(dx, dy);
            }
            cairo_set_line_width(_cr, width);
            cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
            if (_mode == Mode::Draw) {
                if (!style) setSolid(_cr, *r.line, 1, _ct);
                else if (style->gradient.kind == GraphicsFill::Kind::Solid) setColor(_cr, style->color, style->alpha, _ct);
                else setFill(_cr, style->gradient, _ct);
                cairo_stroke(_cr);
            } else if (cairo_in_stroke(_cr, _hx, _hy)) {
                _hit = true;
            }
        }
        _runs.clear();
        // Whatever comes next continues from the current pen, so a fill begun without a MoveTo
        // starts where the last path ended.
        _fillStart = _pen;
        _fillFrom = end + 1;
        _runPen = _pen;
    }

    // Held by reference, and _fill, _line and the runs point into its commands, so the drawing
    // must not change during a replay.
    const Graphics& _g;
    cairo_t* _cr;
    Mode _mode;
    ColorTransform _ct;
    double _hx, _hy;
    /// The Fill and Line commands of the fill and line style in force (null: none).
    const Graphics::Command* _fill = nullptr;
    const Graphics::Command* _line = nullptr;
    // The current pen, and the pen as it was when the current fill and the current line run began.
    Point _pen, _fillStart, _runPen;
    std::size_t _fillFrom = 0, _runFrom = 0;
    std::vector<Run> _runs;
    /// The command being handled.
    std::size_t _cursor = 0;
    bool _hit = false;
};

}  // namespace

// The drawing of every new Graphics until it draws: shapes that never draw allocate nothing.
const std::shared_ptr<Graphics::Drawing>& Graphics::emptyDrawing() {
    // This static keeps a reference of its own, so a Graphics that uses the empty drawing sees a
    // count of at least 2 and edit() copies it instead of drawing into the shared one.
    static const auto empty = std::make_shared<Drawing>();
    return empty;
}

Graphics::Graphics(DisplayObject* owner) : _owner(owner), _d(emptyDrawing()) {}

inline Graphics::Drawing& Graphics::edit() {
    // The count is 0 for a drawing from a store before keep(), which is written in place. After
    // keep() it is the keeper's count, so other holders of the keeper also cause a copy.
    if (_d.use_count() > 1) _d = std::make_shared<Drawing>(*_d);
    return *_d;
}

inline void Graphics::changed() {
    if (_owner) _owner->invalidate();
}

void Graphics::copyFrom(const Graphics& other) {
    if (&other == this) return;
    // The assignment would take over the other's owner as well; the own one is put back before
    // changed() notifies it.
    DisplayObject* owner = _owner;
    *this = other;
    _owner = owner;
    changed();
}

void Graphics::clear() {
    // Swaps the drawing instead of emptying it, because others may share it. Room reserved earlier
    // is given up with it.
    _d = emptyDrawing();
    changed();
}

// A drawing of a store, linked to the one made before it.
struct Graphics::Store::Node {
    Drawing drawing;
    Node* before;
};

Graphics::Store::~Store() {
    for (Node* n = _last; n;) {
        // Read before the node is destroyed. Nodes are built by placement new, so each needs an
        // explicit destructor call and then a deallocation with the size and alignment it was
        // allocated with.
        Node* before = n->before;
        n->~Node();
        _memory->deallocate(n, sizeof(Node), alignof(Node));
        n = before;
    }
}

// Covers one drawing and its link, not the commands that the drawing allocates separately.
std::size_t Graphics::drawingBytes() { return sizeof(Store::Node); }

// Starts a new drawing in the store's memory and drops the current one, unlike the overload below,
// which makes room in the drawing at hand.
void Graphics::reserve(std::size_t commands, Store& store) {
    auto* node = new (store._memory->allocate(sizeof(Store::Node), alignof(Store::Node))) Store::Node{Drawing(store._memory), store._last};
    // Linked before room for the commands is requested, so the store still frees the node if that
    // request throws.
    store._last = node;
    node->drawing.commands.reserve(commands);
    // Owned by no one until `keep`: drawn into in place (edit copies only a drawing others share).
    _d = std::shared_ptr<Drawing>(std::shared_ptr<Drawing>(), &node->drawing);
    changed();
}

// Points at the same drawing but shares ownership of the keeper, which therefore has to keep the
// store alive. Meant for a drawing made by reserve with a store: one that only this Graphics owns
// would be freed by the assignment.
void Graphics::keep(const std::shared_ptr<const void>& keeper) { _d = std::shared_ptr<Drawing>(keeper, _d.get()); }

void Graphics::reserve(std::size_t commands) {
    Drawing& d = edit();
    // The count is in addition to the commands already there. Nothing visible changes, so the
    // owner is not invalidated.
    d.commands.reserve(d.commands.size() + commands);
}

// Inline: every drawing call pushes, most of them several times.
inline void Graphics::push(Drawing& d, Op op, std::initializer_list<double> v, int style) {
    Command& c = d.commands.emplace_back(Command{op, style, {}});
    // The copy does not check the size of c.v; the longest list pushed here is the six values of
    // CubicTo.
    std::copy(v.begin(), v.end(), c.v);
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    Drawing& d = edit();
    // A double holds a 32-bit colour exactly, so it can share the value array with alpha.
    push(d, Op::Fill, {static_cast<double>(color), alpha});
    d.subpathStart = d.pen;
    changed();
}

void Graphics::beginGradientFill(bool radial, std::vector<GradientStop> stops, const Matrix& matrix) {
    Drawing& d = edit();
    d.fills.push_back(
        {radial ? GraphicsFill::Kind::Radial : GraphicsFill::Kind::Linear, 0, 1, std::move(stops), matrix});
    // An index stays right when the list of fills grows or the drawing is copied; a pointer would
    // not.
    push(d, Op::Fill, {}, static_cast<int>(d.fills.size()) - 1);
    d.subpathStart = d.pen;
    changed();
}

void Graphics::beginGradientFill(std::string_view type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const Matrix& matrix) {
    std::vector<GradientStop> stops;
    // Lists of unequal length are cut to the shortest: 3 colours, 2 alphas and 3 ratios give 2
    // stops.
    const std::size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (std::size_t i = 0; i < n; ++i) stops.push_back({colors[i], alphas[i], ratios[i]});
    // A type other than "radial" gives a linear gradient.
    beginGradientFill(type == "radial", std::move(stops), matrix);
}

void Graphics::endFill() {
    push(edit(), Op::EndFill, {});
    changed();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    // Written as a negation so that NaN, like a negative thickness, turns the line off; 0 passes
    // and becomes a hairline.
    if (!(thickness >= 0)) {
        lineStyle();
        return;
    }
    Drawing& d = edit();
    // Keeps the widest line of the whole drawing, so the bounds may be too large for parts with
    // thinner lines but not too small.
    d.maxLine = std::max(d.maxLine, thickness);
    push(d, Op::Line, {thickness, static_cast<double>(color), alpha});
    changed();
}

void Graphics::lineStyle() {
    push(edit(), Op::NoLine, {});
    changed();
}

void Graphics::lineGradientStyle(bool radial, std::vector<GradientStop> stops, const Matrix& matrix) {
    Drawing& d = edit();
    // Finds the line style in force by searching backwards. If that is NoLine, or none was set,
    // the gradient is ignored.
    const auto style = std::find_if(d.commands.rbegin(), d.commands.rend(),
                                    [](const Command& c) { return c.op == Op::Line || c.op == Op::NoLine; });
    if (style == d.commands.rend() || style->op != Op::Line) return;
    // The first gradient moves thickness, colour and alpha from the command into an entry of its
    // own, and a later one replaces the gradient there. The Line command itself is changed, so
    // segments already drawn since that lineStyle get the gradient too.
    if (style->style < 0) {
        d.lines.push_back({style->v[0], static_cast<std::uint32_t>(style->v[1]), style->v[2]});
        style->style = static_cast<int>(d.lines.size()) - 1;
    }
    d.lines[static_cast<std::size_t>(style->style)].gradient = {
        radial ? GraphicsFill::Kind::Radial : GraphicsFill::Kind::Linear, 0, 1, std::move(stops), matrix};
    changed();
}

inline void Graphics::include(Drawing& d, const Point& p) {
    // The first point has to replace the default box, or the origin would count as part of the
    // drawing.
    if (!d.hasBounds) {
        d.bounds = {p.x, p.y, 0, 0};
        d.hasBounds = true;
        return;
    }
    const double l = std::min(d.bounds.x, p.x), t = std::min(d.bounds.y, p.y);
    const double r = std::max(d.bounds.right(), p.x), b = std::max(d.bounds.bottom(), p.y);
    d.bounds = {l, t, r - l, b - t};
}

inline void Graphics::segment(Drawing& d, const Point& to) {
    // The pen is added here and not in moveTo, so a move that draws nothing does not enlarge the
    // bounds.
    include(d, d.pen);
    include(d, to);
    d.pen = to;
}

inline void Graphics::moveTo(Drawing& d, double x, double y) {
    push(d, Op::MoveTo, {x, y});
    d.pen = d.subpathStart = {x, y};
}

inline void Graphics::lineTo(Drawing& d, double x, double y) {
    push(d, Op::LineTo, {x, y});
    segment(d, {x, y});
}

inline void Graphics::cubicCurveTo(Drawing& d, double c1x, double c1y, double c2x, double c2y, double x, double y) {
    push(d, Op::CubicTo, {c1x, c1y, c2x, c2y, x, y});
    // Copied before segment() moves the pen. Only points on the curve enter the box, not the
    // control points, which can lie well outside it.
    const Point p0 = d.pen, c1{c1x, c1y}, c2{c2x, c2y}, to{x, y};
    auto at = [&](double t) { include(d, cubicAt(p0, c1, c2, to, t)); };
    cubicTurns(p0.x, c1.x, c2.x, to.x, at);
    cubicTurns(p0.y, c1.y, c2.y, to.y, at);
    segment(d, to);
}

void Graphics::drawRect(Drawing& d, double x, double y, double w, double h) {
    moveTo(d, x, y);
    lineTo(d, x + w, y);
    lineTo(d, x + w, y + h);
    lineTo(d, x, y + h);
    lineTo(d, x, y);
    // The last side is already drawn; closing joins its end to the start, so that a stroke has a
    // corner there instead of two caps.
    push(d, Op::Close, {x, y});
}

void Graphics::moveTo(double x, double y) {
    moveTo(edit(), x, y);
    changed();
}

void Graphics::lineTo(double x, double y) {
    lineTo(edit(), x, y);
    changed();
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    Drawing& d = edit();
    push(d, Op::CurveTo, {cx, cy, x, y});
    // A quadratic curve is the cubic with these control points; its box is found the same way.
    const Point p0 = d.pen, to{x, y};
    const Point c1{p0.x + 2.0 / 3 * (cx - p0.x), p0.y + 2.0 / 3 * (cy - p0.y)};
    const Point c2{x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y)};
    auto at = [&](double t) { include(d, cubicAt(p0, c1, c2, to, t)); };
    cubicTurns(p0.x, c1.x, c2.x, to.x, at);
    cubicTurns(p0.y, c1.y, c2.y, to.y, at);
    segment(d, to);
    changed();
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    cubicCurveTo(edit(), c1x, c1y, c2x, c2y, x, y);
    changed();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    drawRect(edit(), x, y, w, h);
    changed();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseWidth,
                             double ellipseHeight) {
    // A negative height means the same as the width, for circular corners.
    if (ellipseHeight < 0) ellipseHeight = ellipseWidth;
    // A radius is at most half its side, so that opposite corners do not overlap: with w 100, h 20
    // and both ellipse sizes 40, rx is 20 and ry is 10.
    const double rx = std::clamp(ellipseWidth / 2, 0.0, std::abs(w) / 2);
    const double ry = std::clamp(ellipseHeight / 2, 0.0, std::abs(h) / 2);
    Drawing& d = edit();
    if (rx <= 0 || ry <= 0) {
        drawRect(d, x, y, w, h);
        changed();
        return;
    }
    const double kx = rx * KAPPA, ky = ry * KAPPA, r = x + w, b = y + h;
    moveTo(d, x + rx, y);
    lineTo(d, r - rx, y);
    cubicCurveTo(d, r - rx + kx, y, r, y + ry - ky, r, y + ry);
    lineTo(d, r, b - ry);
    cubicCurveTo(d, r, b - ry + ky, r - rx + kx, b, r - rx, b);
    lineTo(d, x + rx, b);
    cubicCurveTo(d, x + rx - kx, b, x, b - ry + ky, x, b - ry);
    lineTo(d, x, y + ry);
    cubicCurveTo(d, x, y + ry - ky, x + rx - kx, y, x + rx, y);
    push(d, Op::Close, {x + rx, y});
    changed();
}

void Graphics::drawCircle(double x, double y, double radius) {
    drawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * KAPPA, ky = ry * KAPPA;
    Drawing& d = edit();
    // Starts at the rightmost point and goes round in four quarter curves. A circle of radius 10
    // at (50, 50) starts at (60, 50), with its first control point at about (60, 55.52).
    moveTo(d, cx + rx, cy);
    cubicCurveTo(d, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubicCurveTo(d, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubicCurveTo(d, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubicCurveTo(d, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    push(d, Op::Close, {cx + rx, cy});
    changed();
}

Matrix Graphics::gradientBox(double w, double h, double rotation, double x, double y) {
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    // Scales the fixed gradient square to w by h: its side is 1638.4, so a width of 163.84 gives
    // 0.1. The translation puts the origin, the middle of the square, at the centre of the box.
    const double sx = w / (2 * GRADIENT_HALF), sy = h / (2 * GRADIENT_HALF);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x + w / 2, y + h / 2};
}

void Graphics::draw(DrawContext& context) const {
    const Drawing& d = *_d;
    if (d.commands.empty()) return;
    // The replay changes source, fill rule and line settings, which must not leak into what is
    // drawn next.
    cairo_save(context.cr);
    Replay(*this, context.cr, Replay::Mode::Draw, context.colorTransform).run();
    cairo_restore(context.cr);
}

Rectangle Graphics::paintedBounds() const {
    const Drawing& d = *_d;
    if (!d.hasBounds) return {};
    Rectangle box = d.bounds;
    // A stroke reaches half its width to either side. This holds because Replay uses round caps
    // and joins; mitred joins could reach further.
    box.inflate(d.maxLine / 2, d.maxLine / 2);
    return box;
}

bool Graphics::hit(const Point& p) const {
    const Drawing& d = *_d;
    if (!d.hasBounds) return false;
    Rectangle box = d.bounds;
    // The extra unit makes room for hairlines, which add nothing to maxLine but are one unit wide
    // in the untransformed context below.
    box.inflate(d.maxLine / 2 + 1, d.maxLine / 2 + 1);
    // The negated form also rejects a point with a NaN coordinate.
    if (!(p.x >= box.x && p.x <= box.right() && p.y >= box.y && p.y <= box.bottom())) return false;
    // One pixel is enough and can be kept for later calls: the tests are purely geometric and
    // nothing is painted on it.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // Colour plays no part in a hit, so the transform is a default one and a fill with alpha 0 can
    // be hit as well.
    const bool on = Replay(*this, cr, Replay::Mode::Hit, ColorTransform{}, p.x, p.y).run();
    cairo_destroy(cr);
    return on;
}

}  // namespace rt
