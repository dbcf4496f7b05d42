/*
 * Plays a plus and minus calculator through mouse clicks on its keys and compares the display
 * after each click. `CalculatorFixture` lays the keys out in a row, and `type()` finds a key's
 * place from the same `KEYS` string, so the two must agree. Tests that need a long entry or a
 * partial keypad call the press methods directly.
 */
#include "src/data/games/gameComponent/PlusMinusCalculator.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/testing/Harness.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::data::games::gameComponent {
namespace {

constexpr double KEY = 40;

/// A calculator on the stage with the editor's children: keys of 40 x 40 in a row at y 0, in the order
/// of `KEYS` ('=' equals, '+' plus, '-' minus, 'C' clear), and the display below them.
struct CalculatorFixture {
    // The index of a character here is its key's column, for building and for clicking alike.
    static constexpr const char* KEYS = "0123456789=+-C";

    // A `maxDigits` of 0 leaves the calculator's own limit in place. With a shorter `keys` the
    // columns shift, so `type()` no longer hits the right keys; use the press methods then.
    explicit CalculatorFixture(int maxDigits = 2, std::string keys = KEYS) {
        calculator = std::make_shared<PlusMinusCalculator>();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto key = rt::make<rt::Container>();
            key->setName(keyName(keys[i]));
            key->setX(static_cast<double>(i) * KEY);
            key->graphics().beginFill(0x336699);
            // The key is 2 smaller than its column, leaving a gap; a click at the column's middle
            // still lands on it.
            key->graphics().drawRect(0, 0, KEY - 2, KEY - 2);
            calculator->addChild(key);
        }
        display = rt::make<rt::TextField>();
        display->setName("txtDisplay");
        display->setY(60);
        calculator->addChild(display);
        // Comes after the children, because `onCreate()` looks for the operation keys and throws
        // when one is missing.
        calculator->onCreate();
        if (maxDigits > 0) calculator->setMaxEntryDigits(maxDigits);
        h.stage().addChild(calculator);
    }

    static std::string keyName(char key) {
        static const std::map<char, std::string> names{
            {'=', "btEquals"}, {'+', "btPlus"}, {'-', "btMinus"}, {'C', "btClear"}};
        return key >= '0' && key <= '9' ? std::string("bt") + key : names.at(key);
    }

    /// Clicks each key of `keys` and notes the display after each.
    std::vector<std::string> type(const std::string& keys) {
        std::vector<std::string> shown;
        const std::string all = KEYS;
        for (char key : keys) {
            // '5' is at index 5, so the click goes to 5 x 40 + 20 = 220. A character that is not
            // in `KEYS` has no place to click.
            h.click(static_cast<double>(all.find(key)) * KEY + KEY / 2, KEY / 2);
            shown.push_back(display->text());
        }
        return shown;
    }

    rt::testing::Harness h;
    rt::Ptr<PlusMinusCalculator> calculator;
    rt::Ptr<rt::TextField> display;
};

TEST(PlusMinusCalculator, KeysShowEntriesAndRunningTotals) {
    struct Case {
        const char* what;
        int decimals;
        const char* keys;
        std::vector<std::string> shown;
    };
    // Decimals just place the point: key 5 with two decimals reads 0.05. After an equals the total
    // stands until an operation is pressed, so in "12+3=4+1=" the 4 is shown but dropped, and the
    // plus goes on from 15 to reach 16.
    const std::vector<Case> cases{
        {"add with a two-digit limit; a third digit is refused", 0, "12+3=", {"1", "12", "12", "3", "15"}},
        {"third digit refused", 0, "129", {"1", "12", "12"}},
        {"leading zero not counted, then plus unlocks", 0, "0579+1=", {"0", "5", "57", "57", "57", "1", "58"}},
        {"subtract below zero", 0, "5-8=", {"5", "5", "8", "-3"}},
        {"shown with two decimals", 2, "5-8=", {"0.05", "0.05", "0.08", "-0.03"}},
        {"equals right after clear", 0, "C=", {"0", "0"}},
        {"an entry after equals adds nothing", 0, "12+3=4=", {"1", "12", "12", "3", "15", "4", "15"}},
        {"an operation after equals goes on from the total", 0, "12+3=4+1=",
         {"1", "12", "12", "3", "15", "4", "15", "1", "16"}},
    };
    for (const Case& c : cases) {
        // A new calculator for each case, so no total or locked key carries over.
        CalculatorFixture f;
        f.calculator->setDecimalPlaces(c.decimals);
        EXPECT_EQ(f.type(c.keys), c.shown) << c.what;
    }
}

TEST(PlusMinusCalculator, DigitKeysLockAtTheLimitUntilAnOperation) {
    CalculatorFixture f;
    f.type("57");
    auto seven = std::dynamic_pointer_cast<rt::Container>(f.calculator->getChildByName("bt7"));
    EXPECT_FALSE(seven->enabled());
    EXPECT_EQ(f.calculator->currentNum(), 57);
    f.type("+");
    EXPECT_TRUE(seven->enabled());
    EXPECT_TRUE(seven->buttonMode());
    EXPECT_FALSE(seven->mouseChildren());

    // With no limit set, one digit is accepted and the 4 is refused.
    CalculatorFixture unset(0);
    EXPECT_EQ(unset.type("34"), (std::vector<std::string>{"3", "3"}));
}

TEST(PlusMinusCalculator, SettingsWrittenByTheScreen) {
    CalculatorFixture f;
    f.type("12+");
    // The shown total of 12 is redrawn at once as 1.2, with no key pressed.
    f.calculator->set("decimalPlaces", 1);
    EXPECT_EQ(f.display->text(), "1.2");
    f.calculator->set("ClearValue", true);
    // Clearing resets the total but keeps the decimal places.
    EXPECT_EQ(f.display->text(), "0.0");
    EXPECT_EQ(f.calculator->currentTotal(), 0);
    EXPECT_EQ(f.calculator->lastOperation(), 1);

    f.calculator->set("maxEntryDigits", 9);
    // Nine digits are the most that fit: ten nines would be beyond a 32-bit integer.
    EXPECT_EQ(f.calculator->maxEntry(), 999999999);
    // A refused limit throws and leaves the earlier 9 in force.
    for (int digits : {0, 10}) EXPECT_THROW(f.calculator->setMaxEntryDigits(digits), rt::Error) << digits;
    EXPECT_EQ(f.calculator->maxDigits(), 9);
}

TEST(PlusMinusCalculator, LargeTotalsDoNotOverflow) {
    CalculatorFixture f(9);
    // Plus adds the entry before it and unlocks the digits for the next nine, and the final equals
    // adds the last entry. Five times 999999999 is 4999999995, more than a 32-bit total could
    // hold.
    for (int i = 0; i < 5; ++i) {
        f.calculator->pressPlus();
        for (int d = 0; d < 9; ++d) f.calculator->pressDigit(9);
    }
    f.calculator->pressEquals();
    EXPECT_EQ(f.display->text(), "4999999995");
}

TEST(PlusMinusCalculator, DigitKeysAreOptionalOperationKeysAreNot) {
    CalculatorFixture onlyOne(2, "1=+-C");
    onlyOne.calculator->pressDigit(1);
    EXPECT_EQ(onlyOne.display->text(), "1");

    // Everything but `btClear` is present, so this one missing key is what makes `onCreate()`
    // throw.
    auto calculator = std::make_shared<PlusMinusCalculator>();
    for (const char* name : {"btEquals", "btPlus", "btMinus"}) {
        auto key = rt::make<rt::Container>();
        key->setName(name);
        calculator->addChild(key);
    }
    EXPECT_THROW(calculator->onCreate(), rt::Error);
}

}  // namespace
}  // namespace lorvane::data::games::gameComponent
