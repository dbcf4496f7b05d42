#include "src/utils/Debug.hpp"

#include "runtime/core/Failures.hpp"
#include "runtime/core/Trace.hpp"
#include "src/ConfigDebug.hpp"
#include "src/Config.hpp"

namespace lorvane::utils {

std::string Debug::milestone(const std::string& message) {
    static const std::string frame = "\n----------------\n";
    return frame + message + frame;
}

void Debug::write(std::initializer_list<rt::Value> values) {
    // The switch is read by every trace but changes nothing: traces always go to the one output.
    [[maybe_unused]] bool toScreen = Config::debug && Config::debug->traceToScreen;
    std::string line;
    bool first = true;
    for (const auto& v : values) {
        if (!first) line += ' ';
        first = false;
        line += v.toString();
    }
    rt::trace(line);
}

void Debug::traceError(const std::string& text) {
    rt::traceError(text);
}

}  // namespace lorvane::utils
