#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/core/Value.hpp"

namespace lorvane::utils {

/// Random functions for the games: shuffles, integers and ranges, letter sets and a constrained spread
/// of questions over categories. Every draw is one uniform real in [0, 1) from the generator, which is
/// unseeded by default (each run differs); tests seed it or inject their own.
///
///     auto answers = Random::disorder(choices);          // a shuffled copy
///     int position = Random::getInt(0, 2);               // 0, 1 or 2
///     Random::seed(7);                                    // tests: a repeatable sequence
class Random {
public:
    Random() = delete;

    static constexpr const char* UPPERCASE = "uppercase";
    static constexpr const char* LOWERCASE = "lowercase";

    // ---- the generator
    /// One uniform draw in [0, 1).
    [[nodiscard]] static double uniform();
    /// Makes the built-in generator repeatable from `value`.
    static void seed(std::uint64_t value);
    /// Draws from `source` (uniform reals in [0, 1)) instead; an empty function restores the built-in
    /// generator.
    static void setGenerator(std::function<double()> source);

    // ---- single values
    /// True when u < 0.5.
    [[nodiscard]] static bool boolean() { return uniform() < 0.5; }
    /// -1 or 1.
    [[nodiscard]] static int wave() { return uniform() < 0.5 ? -1 : 1; }
    /// A colour from 0x000000 to 0xFFFFFF.
    [[nodiscard]] static std::uint32_t color() { return static_cast<std::uint32_t>(uniform() * 16777216.0); }
    /// 0 to n - 1 for a positive n.
    [[nodiscard]] static int integer(int n) { return static_cast<int>(std::trunc(uniform() * n)); }
    /// A real in [0, n) for a positive n.
    [[nodiscard]] static double number(int n) { return uniform() * n; }
    /// One of the values (the app's `char`); throws an rt::Error when there are none.
    template <class T>
    [[nodiscard]] static T character(std::initializer_list<T> values) {
        if (values.size() == 0) throw rt::Error("Random.char needs at least one value");
        return values.begin()[static_cast<std::size_t>(uniform() * static_cast<double>(values.size()))];
    }
    /// round(u * (b - a)) + a with halves rounded up: every integer from a to b, each end half as likely
    /// as each inner value.
    [[nodiscard]] static int getInt(int a, int b) { return static_cast<int>(std::floor(uniform() * (b - a) + 0.5)) + a; }

    // ---- lists
    /// Shuffled in two passes (forward, then backward, each position swapped with a random one). A copy
    /// unless `inPlace`; the result is the shuffled list.
    template <class T>
    static std::vector<T> disorder(std::vector<T>& list, bool inPlace);
    template <class T>
    [[nodiscard]] static std::vector<T> disorder(std::vector<T> list) {
        return disorder(list, true);
    }
    /// The first `count` elements of a shuffled copy (all of them when the list is shorter).
    template <class T>
    [[nodiscard]] static std::vector<T> find(std::vector<T> list, std::size_t count);
    /// The elements at positions from to to - 1 shuffled among themselves, when the list has at least
    /// `to` elements and to > from >= 0; otherwise the list unchanged. Changes and returns the list.
    template <class T>
    static std::vector<T>& hasRangeOfDisorder(std::vector<T>& list, int from, int to);
    /// start, start + step, ... (n of them), shuffled unless `shuffle` is false; none when n <= 0. A
    /// negative start counts as 0.
    [[nodiscard]] static std::optional<std::vector<int>> integerArray(int n, int start = 0, bool shuffle = true,
                                                                      int step = 1);

    // ---- letters
    /// `count` distinct random letters of the case; a one-letter `mustHave` is among them (it replaces a
    /// random one when missing). None unless 1 <= count <= 26.
    [[nodiscard]] static std::optional<std::vector<std::string>> alphabetArray(int count, std::string_view mustHave = {},
                                                                               std::string_view letterCase = LOWERCASE);
    /// Shuffles the caller's letters in place, sets their number to `count` (cutting, or padding with
    /// empty texts) and applies the must-have rule of alphabetArray. Returns the caller's list.
    static std::vector<std::string>& consonantsArray(int count, std::vector<std::string>& letters,
                                                     std::string_view mustHave = {},
                                                     std::string_view letterCase = LOWERCASE);

    // ---- spreading questions over categories
    /// The limits of randomTopic. Defaults are written back into the caller's settings.
    struct TopicSettings {
        /// Whether two categories may share the largest count.
        bool maxEqual = false;
        /// Whether two categories may share the smallest count.
        bool minEqual = false;
        /// The most draws of one category; none: the total.
        std::optional<int> maxCount;
        /// Every category is drawn more than this many times (0 or below counts as 0).
        int minCount = 0;
        /// 0: the draw, 1: the count per category, 2: [draw, counts].
        int returnMode = 0;
    };
    /// Draws `total` category indices from 0 to options - 1 until the limits hold. Throws "最大值太小"
    /// when a given maxCount is too small for the total, and an rt::Error naming the request when no
    /// draw could meet it.
    static rt::Value randomTopic(int options, int total, TopicSettings& settings);
    static rt::Value randomTopic(int options, int total) {
        TopicSettings settings;
        return randomTopic(options, total, settings);
    }

private:
    [[nodiscard]] static std::size_t index(std::size_t n) {
        return static_cast<std::size_t>(uniform() * static_cast<double>(n));
    }
    static void mustHaveRule(std::vector<std::string>& letters, int count, std::string_view mustHave,
                             std::string_view letterCase);
};

// ---- templates

template <class T>
std::vector<T> Random::disorder(std::vector<T>& list, bool inPlace) {
    std::vector<T> copy;
    std::vector<T>& target = inPlace ? list : (copy = list);
    const std::size_t n = target.size();
    for (std::size_t i = 0; i < n; ++i) std::swap(target[i], target[index(n)]);
    for (std::size_t i = n; i-- > 0;) std::swap(target[i], target[index(n)]);
    return target;
}

template <class T>
std::vector<T> Random::find(std::vector<T> list, std::size_t count) {
    disorder(list, true);
    if (list.size() > count) list.resize(count);
    return list;
}

template <class T>
std::vector<T>& Random::hasRangeOfDisorder(std::vector<T>& list, int from, int to) {
    if (list.empty() || static_cast<int>(list.size()) < to || !(to > from && from >= 0)) return list;
    std::vector<T> range(list.begin() + from, list.begin() + to);
    disorder(range, true);
    std::move(range.begin(), range.end(), list.begin() + from);
    return list;
}

}  // namespace lorvane::utils
