#pragma once
#include <string>
#include <string_view>

namespace rt {

/// How a display object's pixels combine with what lies below it.
enum class BlendMode {
    Normal, Layer, Multiply, Screen, Lighten, Darken, Difference, Add, Subtract, Invert, Alpha, Erase,
    Overlay, Hardlight
};

/// The mode's name as code and packages write it ("normal", "multiply", ...); unknown names give Normal.
[[nodiscard]] BlendMode blendModeFromName(std::string_view name);
[[nodiscard]] std::string blendModeName(BlendMode mode);

}  // namespace rt
