#pragma once
#include <string>
#include <string_view>

namespace lorvane::data::games::gameComponent {

/// Number and text helpers of the games. `pickRangeValue` is the one rule by which games pick a number
/// in a range by a step.
class FuncLib {
public:
    FuncLib() = delete;

    /// `text` without every character that occurs in `chars` (UTF-8 characters, compared with case).
    [[nodiscard]] static std::string stripChar(std::string_view chars, std::string_view text);
    /// low + k x step, k drawn uniformly from 0 to round((high - low) / step); note the upper bound
    /// comes first. pickRangeValue(9, 1) gives 1 to 9; a step of 0 gives low.
    [[nodiscard]] static double pickRangeValue(double high, double low, double step = 1);
    /// The amount with two decimals and a point: 0.5 -> "0.50", 250 -> "250.00". Throws an rt::Error
    /// naming the amount when it is not finite (or its cents are not).
    [[nodiscard]] static std::string formatMoney(double amount);
    /// The distance between (x1, y1) and (x2, y2), rounded to two decimals.
    [[nodiscard]] static double radius(double x1, double y1, double x2, double y2);
};

}  // namespace lorvane::data::games::gameComponent
