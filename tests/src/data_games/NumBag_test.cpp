/*
 * Exercises the number bag and the range, money, distance and text helpers of `FuncLib`. Random
 * results are pinned in two ways: a seeded generator where the test sorts what it drew, and
 * `ScriptedRandom` where the exact pick matters. A `ScriptedRandom` takes over the shared
 * generator until its scope ends, so it has to stay alive while the draws are made.
 */
#include "src/data/games/gameComponent/NumBag.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "runtime/core/Error.hpp"
#include "src/data/games/gameComponent/FuncLib.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/data_games/ScriptedRandom.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

TEST(NumBag, NineDrawsYieldEachNumberOnceThenMinusOne) {
    // The order drawn is not checked, since the results are sorted below; the seed just makes the
    // run repeatable.
    utils::Random::seed(3);
    NumBag bag;
    bag.fillBag(1, 9);
    std::vector<int> drawn;
    for (int i = 0; i < 9; ++i) {
        drawn.push_back(bag.getRandomItem());
        EXPECT_EQ(bag.size(), static_cast<std::size_t>(8 - i));
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // An empty bag answers -1 and stays at size 0. Negative numbers can be in a bag too, so
    // `size()` tells an empty bag better than the result does.
    EXPECT_EQ(bag.getRandomItem(), -1);
    EXPECT_EQ(bag.getRandomItem(), -1);
    EXPECT_EQ(bag.size(), 0u);
}

TEST(NumBag, DrawTakesTheItemAtTheDrawnPositionAndKeepsTheOrder) {
    NumBag bag;
    bag.fillBagArray({10, 20.7, -3.5, 40});
    // A draw u picks position floor(u x size): 0.3 x 4 = 1.2 gives position 1. Closing the gap in
    // order matters for the second draw: had the last item moved into it, position 1 would hold 40
    // and not -3.5.
    ScriptedRandom random({0.3, 0.5, 0.0, 0.99});
    EXPECT_EQ(bag.getRandomItem(), 20);  // position 1 of 4
    EXPECT_EQ(bag.getRandomItem(), -3);  // position 1 of 10, -3.5, 40: cut toward zero
    EXPECT_EQ(bag.getRandomItem(), 10);
    EXPECT_EQ(bag.getRandomItem(), 40);
}

TEST(NumBag, FillingAppendsBothEndsIncluded) {
    NumBag bag;
    bag.fillBag(3, 3);
    EXPECT_EQ(bag.size(), 1u);
    // A low bound above the high one is an empty range, not an error.
    bag.fillBag(5, 4);
    EXPECT_EQ(bag.size(), 1u);
    bag.emptyBag();
    bag.fillBag(1, 3);
    bag.fillBag(1, 3);
    // A second fill adds to the first and keeps duplicates: 3 + 3 numbers.
    ASSERT_EQ(bag.size(), 6u);
    std::vector<int> drawn;
    utils::Random::seed(11);
    while (bag.size() > 0) drawn.push_back(bag.getRandomItem());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 1, 2, 2, 3, 3}));
}

TEST(NumBag, RangesAtTheEndsOfIntAndNumbersWithoutAnInt) {
    NumBag bag;
    // Both ends are included, so the count is 3 + 2. An `int` counter stepping past `INT_MAX`
    // would overflow here.
    bag.fillBag(INT_MAX - 2, INT_MAX);
    bag.fillBag(INT_MIN, INT_MIN + 1);
    EXPECT_EQ(bag.size(), 5u);

    bag.emptyBag();
    // The fraction is cut before the range matters: 2147483647.9 lies above `INT_MAX` but still
    // becomes it.
    bag.fillBagArray({2147483647.9, -2147483648.9});
    ScriptedRandom random({0.0, 0.0});
    EXPECT_EQ(bag.getRandomItem(), INT_MAX);
    EXPECT_EQ(bag.getRandomItem(), INT_MIN);

    struct Case {
        double number;
        const char* message;
    };
    const Case refused[] = {
        {5e9, "NumBag: the number 5000000000 is outside the bag's integers"},
        {-2147483649.0, "NumBag: the number -2147483649 is outside the bag's integers"},
        {NAN, "NumBag: the number NaN is outside the bag's integers"},
        {INFINITY, "NumBag: the number Infinity is outside the bag's integers"},
    };
    for (const Case& c : refused) {
        try {
            // The valid 1 stands before the refused number, so a size of 0 afterwards shows that a
            // refused array adds nothing, not even its good part.
            bag.fillBagArray({1, c.number});
            ADD_FAILURE() << c.message;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(bag.size(), 0u) << c.message;
    }
}

TEST(FuncLib, RangePickCoversEveryStepEvenly) {
    {
        // The high bound comes first. Nine values are possible: 0.999 x 9 = 8.991 picks step 8, so
        // 1 + 8 = 9.
        ScriptedRandom random({0.0, 0.999, 0.5});
        EXPECT_EQ(FuncLib::pickRangeValue(9, 1), 1);
        EXPECT_EQ(FuncLib::pickRangeValue(9, 1), 9);
        EXPECT_EQ(FuncLib::pickRangeValue(5, 5), 5);
    }
    {
        // A step of 2.5 gives five values from 0 to 10: 0.5 x 5 = 2.5 picks step 2, so 2 x 2.5 =
        // 5.
        ScriptedRandom random({0.0, 0.999, 0.5});
        EXPECT_EQ(FuncLib::pickRangeValue(10, 0, 2.5), 0);
        EXPECT_EQ(FuncLib::pickRangeValue(10, 0, 2.5), 10);
        EXPECT_EQ(FuncLib::pickRangeValue(10, 0, 2.5), 5);
    }
    std::vector<double> draws;
    // These are the middles of 18 equal slices of 0 to 1, so an even pick gives each number from 1
    // to 18 once, nine of them even.
    for (int i = 0; i < 18; ++i) draws.push_back((i + 0.5) / 18);
    ScriptedRandom random(draws);
    int even = 0;
    for (int i = 0; i < 18; ++i) even += static_cast<int>(FuncLib::pickRangeValue(18, 1)) % 2 == 0;
    EXPECT_EQ(even, 9);
}

// A step of 0 leaves one value of the form low + k x step: low itself, whatever is drawn.
TEST(FuncLib, RangePickWithAZeroStepGivesTheLowBound) {
    struct Case {
        double high, low, step;
    };
    for (const Case& c : {Case{9, 1, 0}, Case{5, 5, 0}, Case{1, 9, 0}, Case{-3, -7.5, -0.0}}) {
        ScriptedRandom random({0.0, 0.5, 0.999});
        for (int draw = 0; draw < 3; ++draw)
            EXPECT_EQ(FuncLib::pickRangeValue(c.high, c.low, c.step), c.low) << c.high << " " << c.low;
    }
}

TEST(FuncLib, MoneyDistanceAndStrip) {
    struct Money {
        double amount;
        const char* text;
    };
    // The last two amounts are beyond a 64-bit integer, so the text cannot be made by way of one.
    for (const Money& m : {Money{0, "0.00"}, Money{0.5, "0.50"}, Money{5, "5.00"}, Money{250, "250.00"},
                           Money{0.07, "0.07"}, Money{-0.5, "-0.50"}, Money{1e20, "100000000000000000000.00"},
                           Money{-9.3e18, "-9300000000000000000.00"}})
        EXPECT_EQ(FuncLib::formatMoney(m.amount), m.text) << m.amount;
    // 1e307 is finite, but a hundred times it is more than a double can hold.
    for (double amount : {double(NAN), double(INFINITY), -double(INFINITY), 1e307}) EXPECT_THROW((void)FuncLib::formatMoney(amount), rt::Error) << amount;

    EXPECT_EQ(FuncLib::radius(0, 0, 3, 4), 5);
    // The distance is cut to two decimals: the root of 2 is 1.41421.
    EXPECT_EQ(FuncLib::radius(0, 0, 1, 1), 1.41);

    EXPECT_EQ(FuncLib::stripChar("", "1-2-3"), "1-2-3");
    EXPECT_EQ(FuncLib::stripChar("-", "1-2-3"), "123");
    // The first argument is a set of characters, matched by case: "a" and "B" go, "A" and "b"
    // stay.
    EXPECT_EQ(FuncLib::stripChar("aB", "AabBc"), "Abc");
    // Characters, not bytes: "è" and "é" share their first byte.
    EXPECT_EQ(FuncLib::stripChar("é", "café crème"), "caf crème");
    EXPECT_EQ(FuncLib::stripChar("e", "éte"), "ét");
    EXPECT_EQ(FuncLib::stripChar("→€", "1→2€3"), "123");
}

}  // namespace
}  // namespace lorvane::data::games::gameComponent
