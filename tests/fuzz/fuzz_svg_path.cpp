// SVG path data: accepted data gives only finite coordinates.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "runtime/load/SvgPath.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<rt::PathCommand> commands;
    if (!rt::parseSvgPath(fuzz::text(data, size), commands).empty()) return 0;
    // A non-finite value aborts because the fuzzer reports a crash and keeps its input, while
    // returning 0 counts as a pass.
    for (const rt::PathCommand& c : commands)
        for (double v : c.v)
            if (!std::isfinite(v)) std::abort();
    return 0;
}
