#include "src/data/games/gameComponent/FuncLib.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/core/Value.hpp"
#include "src/utils/Random.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

/// Nearest integer, halves upward.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

/// The characters of a UTF-8 text, each a byte with the continuation bytes after it.
std::vector<std::string_view> utf8Characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

}  // namespace

std::string FuncLib::stripChar(std::string_view chars, std::string_view text) {
    const std::vector<std::string_view> removed = utf8Characters(chars);
    std::string kept;
    kept.reserve(text.size());
    for (std::string_view c : utf8Characters(text))
        if (std::find(removed.begin(), removed.end(), c) == removed.end()) kept += c;
    return kept;
}

double FuncLib::pickRangeValue(double high, double low, double step) {
    const double draw = utils::Random::uniform();
    // Every value low + k x 0 is low (the count of values would be infinite or NaN).
    if (step == 0) return low;
    const double count = roundHalfUp((high - low) / step) + 1;
    return low + std::floor(draw * count) * step;
}

std::string FuncLib::formatMoney(double amount) {
    const double cents = roundHalfUp(amount * 100);
    if (!std::isfinite(cents)) throw rt::Error("formatMoney: " + rt::Value(amount).toString() + " is no amount");
    // A whole number of cents, written exactly however large it is.
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(cents));
    std::string digits = buffer;
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, ".");
    return cents < 0 ? "-" + digits : digits;
}

double FuncLib::radius(double x1, double y1, double x2, double y2) {
    return roundHalfUp(std::hypot(x2 - x1, y2 - y1) * 100) / 100;
}

}  // namespace lorvane::data::games::gameComponent
