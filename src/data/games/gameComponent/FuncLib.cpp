#include "src/data/games/gameComponent/FuncLib.hpp"

#include <cmath>

#include "src/utils/Random.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

/// Nearest integer, halves upward.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

}  // namespace

std::string FuncLib::stripChar(std::string_view chars, std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (chars.find(c) == std::string_view::npos) kept += c;
    return kept;
}

double FuncLib::pickRangeValue(double high, double low, double step) {
    const double count = roundHalfUp((high - low) / step) + 1;
    return low + std::floor(utils::Random::uniform() * count) * step;
}

std::string FuncLib::formatMoney(double amount) {
    const double cents = roundHalfUp(amount * 100);
    std::string digits = std::to_string(static_cast<long long>(std::fabs(cents)));
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    digits.insert(digits.size() - 2, ".");
    return cents < 0 ? "-" + digits : digits;
}

double FuncLib::radius(double x1, double y1, double x2, double y2) {
    return roundHalfUp(std::hypot(x2 - x1, y2 - y1) * 100) / 100;
}

}  // namespace lorvane::data::games::gameComponent
