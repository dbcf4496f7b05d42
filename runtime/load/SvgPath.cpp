/*
 * Turns SVG path text into drawing steps in absolute coordinates, appended to the caller's vector.
 * The loop in parseSvgPath settles which command is in force, has Reader consume its numbers, and
 * adds the current point to them when the letter is lower case. Between commands it carries the
 * current point, the start of the subpath, the last control point and the previous letter, which
 * closing and the smooth curves depend on. Arcs go through arcToCubics, which may add several
 * steps or none. The first fault ends the reading with a message, and steps already appended stay
 * in the vector.
 */
#include "runtime/load/SvgPath.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "runtime/load/NumberText.hpp"

namespace rt {

namespace {

// The separators of path data: white space (as isspace has it in the C locale) and commas.
bool isSeparator(char c) { return c == ' ' || c == ',' || (c >= '\t' && c <= '\r'); }

// The command letters, and the NUL, taken as a command that draws nothing.
bool isCommand(char c) {
    switch (c) {
        case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v': case 'C': case 'c':
        case 'S': case 's': case 'Q': case 'q': case 'T': case 't': case 'A': case 'a': case 'Z': case 'z':
        case '\0':
            return true;
        default:
            return false;
    }
}

// A cursor over text it does not own, so the text must outlive it. The text needs no terminating
// NUL, as the end is kept as a pointer.
class Reader {
public:
    explicit Reader(std::string_view d) : _begin(d.data()), _p(d.data()), _end(d.data() + d.size()) {}

    void skipSeparators() {
        while (_p < _end && isSeparator(*_p)) ++_p;
    }
    // Moves past separators before testing, so trailing blanks or commas count as the end of the
    // data.
    [[nodiscard]] bool done() {
        skipSeparators();
        return _p >= _end;
    }
    // After done(): whether a number comes next.
    [[nodiscard]] bool atNumber() const {
        const char c = *_p;
        // A character below '0' gives a negative difference, which wraps to a huge unsigned value,
        // so one comparison tests both ends of the digit range.
        return static_cast<unsigned>(c - '0') < 10 || c == '-' || c == '+' || c == '.';
    }
    // Reads without a bounds check: call it only after done() has returned false.
    [[nodiscard]] char command() { return *_p++; }
    bool number(double& v) {
        skipSeparators();
        const char* start = _p;
        // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
        if (start < _end && *start == '+') _p = ++start;
        auto [ptr, ec] = readNumber(start, _end, v);
        if (ec != std::errc()) return false;
        // from_chars also reads "nan" and "inf", which path data has no place for.
        if (!std::isfinite(v)) return refuse(start, ptr);
        _p = ptr;
        return true;
    }
    [[gnu::cold, gnu::noinline]] bool refuse(const char* start, const char* end) {
        _notFinite.assign(start, end);
        return false;
    }
    /// The text of a number that was refused for not being finite, or "".
    [[nodiscard]] const std::string& notFinite() const { return _notFinite; }
    // Arc flags may be written without separators ("a1 1 0 00 1 1").
    bool flag(double& v) {
        // Takes exactly one digit, where number() would read the "00" of the example as a single
        // zero.
        skipSeparators();
        if (_p >= _end || (*_p != '0' && *_p != '1')) return false;
        v = *_p++ - '0';
        return true;
    }
    [[nodiscard]] std::size_t at() const { return static_cast<std::size_t>(_p - _begin); }

private:
    const char* _begin;
    const char* _p;
    const char* _end;
    std::string _notFinite;
};

// An elliptical arc from (x0, y0) as cubic curves (the endpoint form of the SVG arc, turned into the
// centre form, cut into pieces of at most a quarter turn).
void arcToCubics(double x0, double y0, double rx, double ry, double angleDeg, bool large, bool sweep, double x, double y,
                 std::vector<PathCommand>& out) {
    // Without this, a zero chord would make the centre computation below divide zero by zero.
    if (x0 == x && y0 == y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        out.push_back({PathCommand::Op::Line, {x, y}});
        return;
    }
    const double phi = angleDeg * std::numbers::pi / 180, cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
    // Half the chord from end to start, turned by -phi so that the ellipse's axes lie along x and
    // y.
    const double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
    // Above 1 the radii are too short to span the chord, and both grow by the same factor until
    // they just do. From (0, 0) to (4, 0) with radii 1, lambda is 4, so the radii become 2 and the
    // centre (2, 0).
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After such scaling the numerator is zero in theory, and rounding can push it below, hence
    // the clamp before the root.
    double k = std::sqrt(std::max(0.0, num / den));
    // Two ellipses fit the chord, and the sign of k picks the centre. From (1, 0) to (0, 1) with
    // radii 1, small and swept, k stays 1 and the centre is (0, 0); with sweep off it is (1, 1).
    if (large == sweep) k = -k;
    const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
    const double cx = cp * cx1 - sp * cy1 + (x0 + x) / 2, cy = sp * cx1 + cp * cy1 + (y0 + y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) { return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy); };
    const double t1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double dt = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // atan2 gives at most half a turn either way, so a full turn is added or taken until the sign
    // agrees with sweep: -90 degrees becomes 270 when swept.
    if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
    if (sweep && dt < 0) dt += 2 * std::numbers::pi;
    // Radii so small or large that the centre form overflows leave no ellipse: a line.
    if (!std::isfinite(dt) || !std::isfinite(t1) || !std::isfinite(cx) || !std::isfinite(cy)) {
        out.push_back({PathCommand::Op::Line, {x, y}});
        return;
    }
    // The checks above make dt finite, which the conversion to int needs. The small subtraction
    // keeps an exact quarter turn, rounded slightly up, from being cut in two.
    const int pieces = static_cast<int>(std::ceil(std::fabs(dt) / (std::numbers::pi / 2) - 1e-9));
    // Scales the tangents to control point distances, about 0.5523 for a quarter turn. It is
    // negative when step is, so the control points still lie along the direction of travel.
    const double step = dt / pieces, alpha = 4.0 / 3 * std::tan(step / 4);
    auto point = [&](double t, double& px, double& py, double& tx, double& ty) {
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        px = cp * ex - sp * ey + cx;
        py = sp * ex + cp * ey + cy;
        const double dex = -rx * std::sin(t), dey = ry * std::cos(t);
        tx = cp * dex - sp * dey;
        ty = sp * dex + cp * dey;
    };
    double t = t1, px, py, tx, ty;
    point(t, px, py, tx, ty);
    for (int i = 0; i < pieces; ++i) {
        double qx, qy, ux, uy;
        point(t + step, qx, qy, ux, uy);
        // The last piece ends on the given point itself, not a computed one, so rounding leaves no
        // gap before the next step.
        if (i == pieces - 1) {
            qx = x;
            qy = y;
        }
        out.push_back({PathCommand::Op::Cubic, {px + alpha * tx, py + alpha * ty, qx - alpha * ux, qy - alpha * uy, qx, qy}});
        t += step;
        px = qx;
        py = qy;
        tx = ux;
        ty = uy;
    }
}

}  // namespace

std::string parseSvgPath(std::string_view d, std::vector<PathCommand>& out) {
    Reader r(d);
    // About one step for every few characters of the data.
    out.reserve(out.size() + d.size() / 6 + 1);
    double x = 0, y = 0, startX = 0, startY = 0;
    // The last control point, for the smooth curves S and T.
    double lastCx = 0, lastCy = 0;
    char last = 0;
    char cmd = 0;
    while (!r.done()) {
        if (!r.atNumber()) {
            cmd = r.command();
            if (!isCommand(cmd)) return "unknown path command '" + std::string(1, cmd) + "'";
        } else if (cmd == 0) {
            return "path data must start with a command";
        }
        // Commands are ASCII letters (or the NUL).
        const bool rel = cmd >= 'a' && cmd <= 'z';
        const char up = rel ? static_cast<char>(cmd - 'a' + 'A') : cmd;
        // Taken before x and y change, so every pair of a relative curve counts from the point
        // where the command began, not from the pair before it.
        const double ox = rel ? x : 0, oy = rel ? y : 0;
        double v[7];
        auto read = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!r.number(v[i])) return false;
            return true;
        };
        // Just past the command letter, or at the first number of an implicit repeat; error
        // messages report this offset.
        const std::size_t at = r.at();
        bool ok = true;
        switch (up) {
            case 'Z':
                out.push_back({PathCommand::Op::Close, {}});
                // Closing returns the current point to the subpath's start, from which a following
                // relative command then counts.
                x = startX;
                y = startY;
                break;
            case 'M':
                if ((ok = read(2))) {
                    x = ox + v[0];
                    y = oy + v[1];
                    startX = x;
                    startY = y;
                    out.push_back({PathCommand::Op::Move, {x, y}});
                    // "M0 0 10 0" thus gives a move to (0, 0) and a line to (10, 0).
                    cmd = rel ? 'l' : 'L';  // further pairs are lines
                }
                break;
            case 'L':
                if ((ok = read(2))) {
                    x = ox + v[0];
                    y = oy + v[1];
                    out.push_back({PathCommand::Op::Line, {x, y}});
                }
                break;
            case 'H':
                if ((ok = read(1))) {
                    x = ox + v[0];
                    out.push_back({PathCommand::Op::Line, {x, y}});
                }
                break;
            case 'V':
                if ((ok = read(1))) {
                    y = oy + v[0];
                    out.push_back({PathCommand::Op::Line, {x, y}});
                }
                break;
            case 'C':
            case 'S': {
                double c1x, c1y;
                if (up == 'C') {
                    if (!(ok = read(6))) break;
                    c1x = ox + v[0];
                    c1y = oy + v[1];
                    // Shifts the second control point and the end to where S has them, so both
                    // letters share the code below.
                    v[0] = v[2], v[1] = v[3], v[2] = v[4], v[3] = v[5];
                } else {
                    if (!(ok = read(4))) break;
                    const bool smooth = last == 'C' || last == 'S';
                    // Mirrors the previous curve's second control point about the current point:
                    // with control (8, 0) and end (10, 0) this gives (12, 0). It must come before
                    // lastCx and lastCy are overwritten. After anything but C or S the current
                    // point serves instead.
                    c1x = smooth ? 2 * x - lastCx : x;
                    c1y = smooth ? 2 * y - lastCy : y;
                }
                lastCx = ox + v[0];
                lastCy = oy + v[1];
                x = ox + v[2];
                y = oy + v[3];
                out.push_back({PathCommand::Op::Cubic, {c1x, c1y, lastCx, lastCy, x, y}});
                break;
            }
            case 'Q':
            case 'T':
                if (up == 'Q') {
                    if (!(ok = read(4))) break;
                    lastCx = ox + v[0];
                    lastCy = oy + v[1];
                    v[0] = v[2], v[1] = v[3];
                } else {
                    if (!(ok = read(2))) break;
                    const bool smooth = last == 'Q' || last == 'T';
                    // The mirrored point becomes the last control point itself, so a run of T
                    // keeps alternating: after "Q5 10 10 0", "T20 0" gets (15, -10) and a further
                    // T (25, 10).
                    lastCx = smooth ? 2 * x - lastCx : x;
                    lastCy = smooth ? 2 * y - lastCy : y;
                }
                x = ox + v[0];
                y = oy + v[1];
                out.push_back({PathCommand::Op::Quad, {lastCx, lastCy, x, y}});
                break;
            case 'A':
                // The order of the calls is the order in the text, and the first failure skips the
                // rest.
                ok = r.number(v[0]) && r.number(v[1]) && r.number(v[2]) && r.flag(v[3]) && r.flag(v[4]) && r.number(v[5]) &&
                     r.number(v[6]);
                if (ok) {
                    const double tx = ox + v[5], ty = oy + v[6];
                    arcToCubics(x, y, v[0], v[1], v[2], v[3] != 0, v[4] != 0, tx, ty, out);
                    x = tx;
                    y = ty;
                }
                break;
        }
        // A refused number ends the parse at once, so the text kept in the reader belongs to this
        // command.
        if (!ok && !r.notFinite().empty())
            return "\"" + r.notFinite() + "\" is no number, for path command '" + std::string(1, cmd) + "' at " +
                   std::to_string(at);
        if (!ok) return "bad numbers for path command '" + std::string(1, cmd) + "' at " + std::to_string(at);
        last = up;
        // Z takes no numbers, so a number after it must not repeat it: the loop would close again
        // and again without advancing. With no command in force, such a number is reported as an
        // error.
        if (up == 'Z') cmd = 0;
    }
    return {};
}

}  // namespace rt
