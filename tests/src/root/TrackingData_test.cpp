/*
 * Checks the contract of a lesson record: an ordered set of typed items, one of which is a
 * dictionary of screens with counters and a duration for each. A test makes its own record,
 * changes it through set, increment or reset calls, and judges the result by reading items back.
 * Durations come from the shared main loop, which the fixture resets before each test and which
 * the tests move by hand, so elapsed times are exact numbers. Reading is part of the behaviour
 * under test, because a read also credits the running screen.
 */
#include "src/TrackingData.hpp"

#include <gtest/gtest.h>

#include "runtime/core/ByteArray.hpp"
#include "runtime/time/Loop.hpp"
#include "src/TrackingDataItem.hpp"

namespace lorvane {
namespace {

using I = TrackingDataItem;

class TrackingDataTest : public ::testing::Test {
protected:
    // The loop is shared between tests, so it has to start afresh here; otherwise time and
    // scheduled work from one test would reach the next.
    void SetUp() override { rt::Loop::main().reset(); }
    // Goes through getTrackingItem, so calling this while a screen's clock runs first brings that
    // screen's duration up to date. The label and key are expected to exist already.
    static double screenValue(TrackingData& record, const char* label, const char* key) {
        return record.getTrackingItem(I::SCREEN_DATA)->value.asDict().get(label).asDict().get(key).toNumber();
    }
};

TEST_F(TrackingDataTest, ItemsAreRegisteredInTheirOrderWithTheirFirstValues) {
    TrackingData record;
    // The list is taken before "extra" is added below, so it holds just the items a new record
    // starts with.
    const auto all = record.getAllTrackingItems();
    const char* names[] = {I::LANGUAGE_CODE, I::TEACHER_MODE, I::MODULE_NAME, I::PRACTICE_STAR_GET,
                           I::PRACTICE_STAR_TOTAL, I::TEST_STAR_GET, I::TEST_STAR_TOTAL, I::TEST_REWARD_TYPE,
                           I::BTN_TRY_AGAIN_PRESSED, I::BTN_START_AGAIN_PRESSED, I::SELF_REFLECTION_TYPE,
                           I::SELF_REFLECTION_TEXT, I::SELF_REFLECTION_AUDIO, I::TOTAL_DURATION, I::SCREEN_DATA};
    // Must stop the test on a mismatch: the loop below uses the same index for both arrays and
    // would read past the end of names.
    ASSERT_EQ(all.size(), std::size(names));
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].name, names[i]);
    // Position 7 is TEST_REWARD_TYPE, whose first value is the text "none" and not an empty
    // string; position 12 is SELF_REFLECTION_AUDIO, which starts as null.
    EXPECT_EQ(all[7].value.toString(), "none");
    EXPECT_TRUE(all[12].value.isNull());
    // An unknown name gives an empty result, and adding a name that is already registered is
    // refused.
    EXPECT_FALSE(record.getTrackingItem("nothing"));
    EXPECT_FALSE(record.addTrackingItem(I::MODULE_NAME, TrackingType::Text, "x"));
    EXPECT_TRUE(record.addTrackingItem("extra", TrackingType::Number, 1));
    EXPECT_EQ(record.getAllTrackingItems().back().name, "extra");
    EXPECT_TRUE(record.removeTrackingItem("extra"));
    // The second removal reports false because the name is already gone.
    EXPECT_FALSE(record.removeTrackingItem("extra"));
}

TEST_F(TrackingDataTest, ValuesOfAnotherTypeAreRefused) {
    auto wav = rt::make<rt::ByteArray>(std::vector<std::uint8_t>{1, 2});
    // Nothing is converted to fit: the text "3" is no number and "true" is no flag, while both 3
    // and 2.5 pass as numbers. Null is refused for the audio item even though that is the value it
    // starts with, so a set call cannot put it back to null. Screen data takes a dictionary but
    // not a list.
    struct Case {
        const char* name;
        rt::Value value;
        bool accepted;
    } cases[] = {
        {I::TEST_STAR_GET, "3", false},           {I::TEST_STAR_GET, 3, true},
        {I::TEST_STAR_GET, 2.5, true},            {I::TEACHER_MODE, "true", false},
        {I::TEACHER_MODE, true, true},            {I::LANGUAGE_CODE, 1, false},
        {I::LANGUAGE_CODE, "FR", true},           {I::SELF_REFLECTION_AUDIO, "bytes", false},
        {I::SELF_REFLECTION_AUDIO, wav, true},    {I::SELF_REFLECTION_AUDIO, rt::Value::null, false},
        {I::SCREEN_DATA, rt::Value::list(), false}, {I::SCREEN_DATA, rt::Value::dict(), true},
        {"unregistered", 1, false},
    };
    for (const auto& c : cases) {
        // A new record for each case, so that an accepted value cannot influence the comparison in
        // a later one.
        TrackingData record;
        const auto before = record.getTrackingItem(c.name);
        EXPECT_EQ(record.setTrackingItem(c.name, c.value), c.accepted) << c.name << " " << c.value.debugString();
        // A refused value must leave the old one in place. For "unregistered" there is no item to
        // compare, so before is empty and the check is skipped.
        if (!c.accepted && before) {
            EXPECT_EQ(record.getTrackingItem(c.name)->value.debugString(), before->value.debugString()) << c.name;
        }
    }

    // Numbers add up and texts are appended. The default step is 1, so 1 + 2 gives 3, and the
    // refused text "1" changes nothing; "ab" followed by "c" gives "abc".
    TrackingData record;
    EXPECT_TRUE(record.incrementTrackingItem(I::BTN_TRY_AGAIN_PRESSED));
    EXPECT_TRUE(record.incrementTrackingItem(I::BTN_TRY_AGAIN_PRESSED, 2));
    EXPECT_FALSE(record.incrementTrackingItem(I::BTN_TRY_AGAIN_PRESSED, "1"));
    EXPECT_EQ(record.getTrackingItem(I::BTN_TRY_AGAIN_PRESSED)->value.toNumber(), 3);
    EXPECT_TRUE(record.incrementTrackingItem(I::SELF_REFLECTION_TEXT, "ab"));
    EXPECT_TRUE(record.incrementTrackingItem(I::SELF_REFLECTION_TEXT, "c"));
    EXPECT_EQ(record.getTrackingItem(I::SELF_REFLECTION_TEXT)->value.toString(), "abc");
}

TEST_F(TrackingDataTest, ReadsAreCopies) {
    TrackingData record;
    record.setTrackingItem(I::SELF_REFLECTION_AUDIO, rt::make<rt::ByteArray>(std::vector<std::uint8_t>{1, 2, 3}));
    record.setTrackingScreenItem("A", I::BTN_HELP_PRESSED, 1);

    // Everything changed from here on belongs to the returned copies. The copy has to be deep: the
    // bytes of the audio and the inner dictionary of screen A are altered, not just the outer
    // containers.
    auto audio = record.getTrackingItem(I::SELF_REFLECTION_AUDIO)->value.as<rt::ByteArray>();
    audio->data.clear();
    auto screens = record.getTrackingItem(I::SCREEN_DATA)->value;
    screens.asDict().get("A").asDict().set(I::BTN_HELP_PRESSED, 99);
    screens.asDict().set("B", 1);

    EXPECT_EQ(record.getTrackingItem(I::SELF_REFLECTION_AUDIO)->value.as<rt::ByteArray>()->data.size(), 3u);
    EXPECT_EQ(screenValue(record, "A", I::BTN_HELP_PRESSED), 1);
    EXPECT_FALSE(record.getTrackingItem(I::SCREEN_DATA)->value.asDict().has("B"));
}

TEST_F(TrackingDataTest, ScreenClockCreditsTimeOnTheSameLabelOnly) {
    auto& loop = rt::Loop::main();
    TrackingData record;
    // An empty key with an empty value stores no counter; the call just makes A the current
    // screen.
    EXPECT_TRUE(record.setTrackingScreenItem("A", "", {}));  // starts A's clock
    loop.advance(1500);
    record.setTrackingScreenItem("A", "", {});  // credits 1500
    EXPECT_EQ(screenValue(record, "A", I::SCREEN_DURATION), 1500);

    loop.advance(200);
    record.setTrackingScreenItem("B", "", {});  // switches: the 200 ms go to no screen
    loop.advance(300);
    record.setTrackingScreenItem("A", "", {});  // switches back: only restarts A's clock
    EXPECT_EQ(screenValue(record, "A", I::SCREEN_DURATION), 1500);
    EXPECT_EQ(screenValue(record, "B", I::SCREEN_DURATION), 0);

    loop.advance(400);
    EXPECT_EQ(screenValue(record, "A", I::SCREEN_DURATION), 1900);  // a read credits the running screen
    loop.advance(100);
    EXPECT_EQ(screenValue(record, "A", I::SCREEN_DURATION), 2000);  // and only what ran since

    // The call reports false but still changes the current label, which stops A's clock. The 500
    // ms that follow are credited to no screen, and no entry is made for NO_LABEL.
    EXPECT_FALSE(record.setTrackingScreenItem(I::NO_LABEL, "", {}));
    EXPECT_EQ(record.screenLabel(), I::NO_LABEL);
    loop.advance(500);
    EXPECT_FALSE(record.getTrackingItem(I::SCREEN_DATA)->value.asDict().has(I::NO_LABEL));
    EXPECT_EQ(screenValue(record, "A", I::SCREEN_DURATION), 2000);

    // A counter that does not exist yet counts from zero: 1 and then 2 give 3.
    EXPECT_TRUE(record.incrementTrackingScreenItem("A", I::BTN_REPLAY_PRESSED));
    EXPECT_TRUE(record.incrementTrackingScreenItem("A", I::BTN_REPLAY_PRESSED, 2));
    EXPECT_EQ(screenValue(record, "A", I::BTN_REPLAY_PRESSED), 3);
    // The total runs regardless of screens: 1500 + 200 + 300 + 400 + 100 + 500 = 3000, including
    // the stretches that no screen was credited with.
    EXPECT_EQ(record.getTrackingItem(I::TOTAL_DURATION)->value.toNumber(), 3000);
}

TEST_F(TrackingDataTest, ResetForARestartKeepsTotalsCountsAndScreens) {
    auto& loop = rt::Loop::main();
    TrackingData record;
    // Each item gets a value other than its first one, so that a reset item can be told from a
    // kept one.
    record.setTrackingItem(I::TEST_STAR_TOTAL, 5);
    record.setTrackingItem(I::TEST_STAR_GET, 3);
    record.setTrackingItem(I::BTN_TRY_AGAIN_PRESSED, 2);
    record.setTrackingItem(I::SELF_REFLECTION_TYPE, "happy");
    record.setTrackingItem(I::SELF_REFLECTION_TEXT, "fun");
    record.setTrackingScreenItem("A", "", {});
    loop.advance(700);

    record.resetTrackingItems();
    // After a reset the label is empty text, the state in which no screen's clock runs.
    EXPECT_EQ(record.screenLabel(), "");
    // The stars won and the reflection type return to their first values, 0 and "none"; the star
    // total, the button count and the reflection text survive.
    EXPECT_EQ(record.getTrackingItem(I::TEST_STAR_GET)->value.toNumber(), 0);
    EXPECT_EQ(record.getTrackingItem(I::SELF_REFLECTION_TYPE)->value.toString(), "none");
    EXPECT_EQ(record.getTrackingItem(I::TEST_STAR_TOTAL)->value.toNumber(), 5);
    EXPECT_EQ(record.getTrackingItem(I::BTN_TRY_AGAIN_PRESSED)->value.toNumber(), 2);
    EXPECT_EQ(record.getTrackingItem(I::SELF_REFLECTION_TEXT)->value.toString(), "fun");
    loop.advance(300);
    EXPECT_EQ(screenValue(record, "A", I::SCREEN_DURATION), 700);  // credited at the reset, then stopped
}

}  // namespace
}  // namespace lorvane
