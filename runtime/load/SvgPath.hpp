#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// One drawing step of a path, in absolute coordinates.
struct PathCommand {
    enum class Op { Move, Line, Quad, Cubic, Close };
    Op op = Op::Move;
    /// Move / Line: x y; Quad: cx cy x y; Cubic: c1x c1y c2x c2y x y.
    double v[6] = {0, 0, 0, 0, 0, 0};
};

/// Reads SVG path data (M L H V C S Q T A Z, absolute and relative, implicit repeats) into absolute
/// moves, lines and curves; arcs become cubic curves. Returns "" or what is wrong with the data.
[[nodiscard]] std::string parseSvgPath(std::string_view d, std::vector<PathCommand>& out);

}  // namespace rt
