/*
 * Checks the random helpers in two ways. Scripted draws pin a formula to exact results, while
 * seeded draws are tested for properties that hold whatever comes out, such as distinct elements,
 * a fixed sum or a permutation. The generator and its seed are set through static calls and so are
 * shared by the tests, which is why the fixture seeds before each test and clears the generator
 * after it. The last tests cover spreading a number of questions over categories, including
 * requests that must throw.
 */
#include "src/utils/Random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "runtime/core/Error.hpp"

namespace lorvane::utils {
namespace {

// The defaults are the strict case: neither the largest nor the smallest count may be shared by
// two categories, and returnMode 0 returns the list of draws. Mode 1 returns the count per
// category, mode 2 a pair of draws and counts.
Random::TopicSettings limits(std::optional<int> maxCount, bool maxEqual = false, bool minEqual = false,
                             int minCount = 0, int returnMode = 0) {
    Random::TopicSettings s;
    s.maxCount = maxCount;
    s.maxEqual = maxEqual;
    s.minEqual = minEqual;
    s.minCount = minCount;
    s.returnMode = returnMode;
    return s;
}

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::seed(20261227); }
    void TearDown() override { Random::setGenerator(nullptr); }

    /// Draws exactly these values, in order.
    static void script(std::vector<double> draws) {
        // The position sits behind a shared pointer so that copies of the callback advance
        // together, and so that the non-mutable lambda can change it. The modulo starts the script
        // again when it runs out; an empty script would divide by zero.
        auto at = std::make_shared<std::size_t>(0);
        Random::setGenerator([draws, at] { return draws.at((*at)++ % draws.size()); });
    }
};

TEST_F(RandomTest, SingleValuesFollowTheirFormulas) {
    // Row 0.49 traced: integer(10) cuts 4.9 down to 4, getInt(0, 2) rounds 0.98 to 1, and
    // character picks index 1 (1.96 cut down), which is 'b'. boolean and wave both switch at 0.5.
    struct Case {
        double u;
        bool boolean;
        int wave, integer10, getInt02;
        std::uint32_t color;
    } cases[] = {
        {0.0, true, -1, 0, 0, 0},
        {0.49, true, -1, 4, 1, static_cast<std::uint32_t>(0.49 * 16777216)},
        {0.5, false, 1, 5, 1, 8388608},  // getInt: 1.0 rounds to 1
        {0.75, false, 1, 7, 2, 12582912},  // 1.5 rounds up
        {0.999, false, 1, 9, 2, static_cast<std::uint32_t>(0.999 * 16777216)},
    };
    for (const auto& c : cases) {
        // A script of one value repeats, so each helper below sees the same u however many draws
        // came before it.
        script({c.u});
        EXPECT_EQ(Random::boolean(), c.boolean) << c.u;
        EXPECT_EQ(Random::wave(), c.wave) << c.u;
        EXPECT_EQ(Random::integer(10), c.integer10) << c.u;
        EXPECT_EQ(Random::getInt(0, 2), c.getInt02) << c.u;
        EXPECT_EQ(Random::color(), c.color) << c.u;
        EXPECT_EQ(Random::character({'a', 'b', 'c', 'd'}), "abcd"[static_cast<int>(c.u * 4)]) << c.u;
    }
    EXPECT_THROW((void)Random::character<char>({}), rt::Error);
}

TEST_F(RandomTest, GetIntGivesTheEndsHalfTheChanceOfInnerValues) {
    int counts[3] = {};
    // getInt(0, 2) rounds 2u: 0 needs u below 0.25, 1 takes the half from 0.25 to 0.75, and 2 the
    // rest. With 40000 draws the standard deviation of a share is at most 0.0025, so the 0.015
    // tolerance is six times that.
    const int n = 40000;
    for (int i = 0; i < n; ++i) ++counts[Random::getInt(0, 2)];
    EXPECT_NEAR(counts[0] / double(n), 0.25, 0.015);
    EXPECT_NEAR(counts[1] / double(n), 0.5, 0.015);
    EXPECT_NEAR(counts[2] / double(n), 0.25, 0.015);
}

TEST_F(RandomTest, ShufflesKeepTheElementsAndLeaveTheCallerAloneUnlessInPlace) {
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    const auto original = list;
    auto copy = Random::disorder(list);
    EXPECT_EQ(list, original);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), original.begin()));
    Random::disorder(list, true);
    EXPECT_NE(list, original);
    std::vector<int> empty;
    EXPECT_TRUE(Random::disorder(empty).empty());

    auto some = Random::find(original, 5);
    EXPECT_EQ(some.size(), 5u);
    EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 5u);
    // Asking for more elements than there are returns what the list has.
    EXPECT_EQ(Random::find(std::vector<int>{1, 2}, 5).size(), 2u);

    std::vector<int> ranged = original;
    // The range is half-open: indices 5 to 14 are shuffled, while 0 to 4 and 15 to 19 stay put.
    Random::hasRangeOfDisorder(ranged, 5, 15);
    EXPECT_TRUE(std::equal(ranged.begin(), ranged.begin() + 5, original.begin()));
    EXPECT_TRUE(std::equal(ranged.begin() + 15, ranged.end(), original.begin() + 15));
    EXPECT_TRUE(std::is_permutation(ranged.begin() + 5, ranged.begin() + 15, original.begin() + 5));
    // An empty range, a negative start and an end past the 20 elements each leave the list as it
    // was.
    for (auto [from, to] : {std::pair{5, 5}, {-1, 3}, {0, 21}}) {
        std::vector<int> same = original;
        EXPECT_EQ(Random::hasRangeOfDisorder(same, from, to), original) << from << ".." << to;
    }
}

TEST_F(RandomTest, IntegerArrays) {
    EXPECT_FALSE(Random::integerArray(0));
    EXPECT_EQ(*Random::integerArray(4, 1, false), (std::vector<int>{1, 2, 3, 4}));
    // A negative start counts as 0: with step 2 the result is 0, 2, 4, not -3, -1, 1.
    EXPECT_EQ(*Random::integerArray(3, -3, false, 2), (std::vector<int>{0, 2, 4}));
    auto shuffled = *Random::integerArray(10, 5);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, *Random::integerArray(10, 5, false));
}

TEST_F(RandomTest, LetterSets) {
    EXPECT_FALSE(Random::alphabetArray(0));
    EXPECT_FALSE(Random::alphabetArray(27));
    for (int i = 0; i < 50; ++i) {
        // The required letter is passed in upper case but must come out in the case of the set,
        // here lower case.
        auto letters = *Random::alphabetArray(5, "Q");
        EXPECT_EQ(letters.size(), 5u);
        EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()).size(), 5u);
        EXPECT_NE(std::find(letters.begin(), letters.end(), "q"), letters.end());
        for (const auto& l : letters) EXPECT_TRUE(l.size() == 1 && std::islower(l[0]));
    }
    auto upper = *Random::alphabetArray(26, "", Random::UPPERCASE);
    std::sort(upper.begin(), upper.end());
    EXPECT_EQ(upper.front(), "A");
    EXPECT_EQ(upper.back(), "Z");

    std::vector<std::string> consonants{"b", "c", "d", "f"};
    // Growing from four entries to six adds two slots, and z can fill at most one of them, so an
    // empty one remains.
    auto& same = Random::consonantsArray(6, consonants, "z");
    EXPECT_EQ(&same, &consonants);  // the caller's list, changed
    EXPECT_EQ(consonants.size(), 6u);
    EXPECT_NE(std::find(consonants.begin(), consonants.end(), "z"), consonants.end());
    EXPECT_GE(std::count(consonants.begin(), consonants.end(), ""), 1);  // padded with empty slots

    std::vector<std::string> none{"b", "c"};
    for (double u : {0.0, 0.4, 0.6, 0.99}) {  // every draw of the must-have slot
        script({u});
        Random::consonantsArray(0, none, "x");
        EXPECT_TRUE(none.empty()) << u;  // nothing written before the start of the list
    }
}

TEST_F(RandomTest, RandomTopicSpreadsWithinTheLimits) {
    for (int round = 0; round < 200; ++round) {
        auto settings = limits(5, true, true, 0, 1);
        // Three categories holding 1 to 5 each can take 3 to 15 questions, so a total from 6 to 14
        // can always be spread.
        const int total = Random::getInt(6, 14);
        auto counts = Random::randomTopic(3, total, settings).asList();
        ASSERT_EQ(counts.size(), 3u);
        int sum = 0;
        for (const auto& c : counts) {
            // Counts must exceed minCount, so a minCount of 0 still gives each category at least
            // one question.
            EXPECT_GE(c.toInt(), 1);
            EXPECT_LE(c.toInt(), 5);
            sum += c.toInt();
        }
        EXPECT_EQ(sum, total);
    }

    auto strict = limits(std::nullopt, false, false, 0, 2);  // one largest and one smallest count
    auto both = Random::randomTopic(3, 9, strict);
    EXPECT_EQ(strict.maxCount, 9);  // the default written back
    auto draw = both.asList()[0].asList();
    auto counts = both.asList()[1].asList();
    EXPECT_EQ(draw.size(), 9u);
    std::vector<int> c;
    for (const auto& v : counts) c.push_back(v.toInt());
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(std::count_if(draw.begin(), draw.end(), [&](const rt::Value& v) { return v.toInt() == int(k); }), c[k]);
    std::sort(c.begin(), c.end());
    // Once sorted, a unique smallest and a unique largest count make all three differ, as in 2, 3,
    // 4.
    EXPECT_NE(c[0], c[1]);
    EXPECT_NE(c[1], c[2]);
}

TEST_F(RandomTest, RandomTopicRefusesRequestsNoDrawCanMeet) {
    // Three categories of at most 5 hold 15, one short of the 16 asked for.
    auto small = limits(5);
    try {
        Random::randomTopic(3, 16, small);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "最大值太小");
    }
    struct Case {
        int options, total;
        Random::TopicSettings settings;
    } cases[] = {
        {3, 2, limits(std::nullopt)},                                 // fewer questions than categories
        {3, 6, limits(2)},                    // every count 2: the largest is shared
        {2, 4, limits(2, true)},     // 2 and 2: the smallest is shared
        {3, 6, limits(std::nullopt, false, false, 2)},                     // each needs 3 or more
        {0, 3, limits(std::nullopt)},
    };
    // The loop variable is a non-const reference because randomTopic may write a default back into
    // the settings.
    for (auto& c : cases) EXPECT_THROW(Random::randomTopic(c.options, c.total, c.settings), rt::Error) << c.total;
    auto equal = limits(2, true, true);
    EXPECT_EQ(Random::randomTopic(3, 6, equal).asList().size(), 6u);  // the one spread that is allowed
    // A lone category is both the largest and the smallest, and that does not count as sharing,
    // even under the strict defaults.
    auto one = limits(4);
    EXPECT_EQ(Random::randomTopic(1, 4, one).asList().size(), 4u);
}

}  // namespace
}  // namespace lorvane::utils
