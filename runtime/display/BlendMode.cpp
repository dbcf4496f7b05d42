/*
 * Maps blend modes to names and back by linear search through one table.
 */
#include "runtime/display/BlendMode.hpp"

#include <array>
#include <utility>

namespace rt {
namespace {

// The count is fixed at 14: a mode added to the enum needs a pair here too, or it would be written
// as "normal".
constexpr std::array<std::pair<BlendMode, const char*>, 14> NAMES{{
    {BlendMode::Normal, "normal"},     {BlendMode::Layer, "layer"},       {BlendMode::Multiply, "multiply"},
    {BlendMode::Screen, "screen"},     {BlendMode::Lighten, "lighten"},   {BlendMode::Darken, "darken"},
    {BlendMode::Difference, "difference"}, {BlendMode::Add, "add"},       {BlendMode::Subtract, "subtract"},
    {BlendMode::Invert, "invert"},     {BlendMode::Alpha, "alpha"},       {BlendMode::Erase, "erase"},
    {BlendMode::Overlay, "overlay"},   {BlendMode::Hardlight, "hardlight"},
}};

}  // namespace

// The match is exact and case-sensitive, so "Multiply" gives Normal.
BlendMode blendModeFromName(std::string_view name) {
    for (const auto& [mode, n] : NAMES)
        if (name == n) return mode;
    return BlendMode::Normal;
}

std::string blendModeName(BlendMode mode) {
    for (const auto& [m, n] : NAMES)
        if (m == mode) return n;
    return "normal";
}

}  // namespace rt
