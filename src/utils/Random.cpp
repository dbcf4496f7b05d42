/*
 * Draws numbers, letters and category spreads from one shared source: uniform() asks the injected
 * function when there is one and the Mersenne Twister engine otherwise. The letter functions
 * shuffle a whole list with disorder() and then cut it to length, so no entry is picked twice.
 * randomTopic first proves through spreadPossible that its limits can be met, then redraws until
 * they are. Engine and injected source are function-local statics, so all callers share one
 * sequence.
 */
#include "src/utils/Random.hpp"

#include <algorithm>
#include <cctype>
#include <random>

#include "runtime/core/Error.hpp"

namespace lorvane::utils {
namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

std::function<double()>& injected() {
    static std::function<double()> source;
    return source;
}

// Any `letterCase` other than UPPERCASE lowers the text. The cast to unsigned char is needed
// because toupper and tolower are undefined for negative characters.
std::string inCase(std::string text, std::string_view letterCase) {
    const bool upper = letterCase == Random::UPPERCASE;
    for (auto& c : text)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether some counts, each in [lo, hi], add up to `total` with the equality rules of randomTopic: the
// largest (smallest) count shared by two categories only when maxEqual (minEqual) allows it.
bool spreadPossible(int options, int total, int lo, int hi, bool maxEqual, bool minEqual) {
    if (options < 1 || lo > hi) return false;
    if (options == 1) return total >= lo && total <= hi;
    // With the extremes fixed at a and b, the remaining options - 2 counts can reach any sum
    // between middle * midLo and middle * midHi. For 3 options, total 6, counts from 1 to 6 and no
    // sharing, a = 1 and b = 3 leave rest 2 for one count between 2 and 2: 1 + 2 + 3 works.
    for (int a = lo; a <= hi; ++a) {        // the smallest count
        for (int b = a; b <= hi; ++b) {     // the largest count
            if (a == b) {
                // Every count is equal: both extremes are shared.
                if (maxEqual && minEqual && a * options == total) return true;
                continue;
            }
            const int middle = options - 2;
            const int midLo = minEqual ? a : a + 1;
            const int midHi = maxEqual ? b : b - 1;
            // With two options there is no middle count, so an empty range does not matter and the
            // test below asks only for rest == 0.
            if (middle > 0 && midLo > midHi) continue;
            const int rest = total - a - b;
            if (rest >= middle * midLo && rest <= middle * midHi) return true;
        }
    }
    return false;
}

}  // namespace

double Random::uniform() {
    if (injected()) return injected()();
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine());
}

void Random::seed(std::uint64_t value) {
    // An injected source would otherwise go on answering uniform() and the seed would have no
    // effect.
    injected() = nullptr;
    engine().seed(value);
}

void Random::setGenerator(std::function<double()> source) { injected() = std::move(source); }

std::optional<std::vector<int>> Random::integerArray(int n, int start, bool shuffle, int step) {
    if (n <= 0) return std::nullopt;
    start = std::max(start, 0);
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(start + i * step);
    if (shuffle) disorder(out, true);
    return out;
}

void Random::mustHaveRule(std::vector<std::string>& letters, int count, std::string_view mustHave,
                          std::string_view letterCase) {
    // With no letters to keep there is no slot to give the must-have letter.
    if (mustHave.size() != 1 || count < 1 || letters.empty()) return;
    std::string letter = inCase(std::string(mustHave), letterCase);
    // Compared after the case change, so a must-have "A" counts as present when lower-case letters
    // hold "a".
    if (std::find(letters.begin(), letters.end(), letter) != letters.end()) return;
    // Rounding makes the end slots half as likely: for count 3, u below 0.25 gives slot 0, below
    // 0.75 slot 1, otherwise slot 2.
    const auto at = static_cast<std::size_t>(std::floor(uniform() * (count - 1) + 0.5));
    letters[std::min(at, letters.size() - 1)] = letter;
}

std::optional<std::vector<std::string>> Random::alphabetArray(int count, std::string_view mustHave,
                                                              std::string_view letterCase) {
    if (count < 1 || count > 26) return std::nullopt;
    const char first = letterCase == UPPERCASE ? 'A' : 'a';
    std::vector<std::string> letters;
    for (char c = 0; c < 26; ++c) letters.emplace_back(1, static_cast<char>(first + c));
    disorder(letters, true);
    letters.resize(static_cast<std::size_t>(count));
    mustHaveRule(letters, count, mustHave, letterCase);
    return letters;
}

std::vector<std::string>& Random::consonantsArray(int count, std::vector<std::string>& letters,
                                                  std::string_view mustHave, std::string_view letterCase) {
    disorder(letters, true);
    letters.resize(static_cast<std::size_t>(std::max(count, 0)));
    mustHaveRule(letters, count, mustHave, letterCase);
    return letters;
}

rt::Value Random::randomTopic(int options, int total, TopicSettings& settings) {
    // Tests a limit the caller gave, before the default is filled in: at most 2 each over 3
    // categories covers 6, so a total of 7 throws.
    if (settings.maxCount && *settings.maxCount * options < total) throw rt::Error("最大值太小");
    if (!settings.maxCount) settings.maxCount = total;
    settings.minCount = std::max(settings.minCount, 0);
    const int maxCount = *settings.maxCount;
    const int minCount = settings.minCount;

    // A request no draw can meet would otherwise be drawn again for ever.
    if (!spreadPossible(options, total, minCount + 1, maxCount, settings.maxEqual, settings.minEqual))
        throw rt::Error("randomTopic can not spread " + std::to_string(total) + " questions over " +
                        std::to_string(options) + " categories with at most " + std::to_string(maxCount) +
                        " and more than " + std::to_string(minCount) + " each" +
                        (settings.maxEqual ? "" : ", one largest count") +
                        (settings.minEqual ? "" : ", one smallest count") + ".");

    // Each category appears maxCount times, so no draw can exceed the limit. spreadPossible has
    // shown that options * maxCount reaches the total, so the resize in the loop only cuts.
    std::vector<int> pool;
    for (int k = 0; k < options; ++k) pool.insert(pool.end(), static_cast<std::size_t>(maxCount), k);

    std::vector<int> draw, counts;
    for (;;) {
        draw = disorder(pool);
        draw.resize(static_cast<std::size_t>(total));
        counts.assign(static_cast<std::size_t>(options), 0);
        for (int k : draw) ++counts[static_cast<std::size_t>(k)];
        std::vector<int> sorted = counts;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        // Neighbours at the ends of the sorted counts reveal a shared extreme: 1, 2, 2 fails
        // unless maxEqual is set.
        const bool maxOk = settings.maxEqual || n < 2 || sorted[n - 1] != sorted[n - 2];
        const bool minOk = settings.minEqual || n < 2 || sorted[0] != sorted[1];
        if (maxOk && minOk && sorted[n - 1] <= maxCount && sorted[0] > minCount) break;
    }

    auto toList = [](const std::vector<int>& v) {
        rt::List out(v.begin(), v.end());
        return rt::Value::list(std::move(out));
    };
    switch (settings.returnMode) {
        case 1: return toList(counts);
        case 2: return rt::Value::list({toList(draw), toList(counts)});
        default: return toList(draw);
    }
}

}  // namespace lorvane::utils
