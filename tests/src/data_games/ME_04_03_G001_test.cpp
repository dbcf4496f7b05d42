// The game of module ME_04_03 on its own art (content/Data/Games/ME_04_03_G001.pkg): the thermometer's
// scale, the judgement within 2 degrees, the scenes and their temperatures, the count cut to the seven
// scenes, the held buttons on the virtual clock, the wrong checks, the demonstration and the intro.
#include <gtest/gtest.h>

#include <set>

#include "runtime/event/MouseEvent.hpp"
#include "src/activities/ActivityRoot.hpp"
#include "src/data/games/ME_04_03_G001.hpp"
#include "src/utils/BlinkEyes.hpp"
#include "tests/src/data_games/ModuleGameFixture.hpp"

namespace lorvane {
namespace {

using data::games::ME_04_03_G001;
using data::games::Thermometer;

// The helpers read the live display tree and the slider instead of the game's own numbers, so a
// test sees what the learner sees. Casts and lookups are not checked: a child missing from the art
// ends the test at the dereference.
class ME_04_03_Test : public testing::games::ModuleGameTest<ME_04_03_G001> {
protected:
    void SetUp() override {
        // The art also carries the module root (for a run of the game package by itself) and blinking eyes.
        rt::ClassRegistry::main().add<activities::ActivityRoot>("com.lorvane.activities.ActivityRoot");
        rt::ClassRegistry::main().add<utils::BlinkEyes>("com.lorvane.utils.BlinkEyes");
        ModuleGameTest::SetUp();
    }
    [[nodiscard]] rt::Ptr<rt::DisplayObject> child(const std::string& name) const { return game->getChildByName(name); }
    // Each speech has its own clip inside goBox, with its own buttons, so a button is looked up
    // through the id of its speech.
    [[nodiscard]] rt::Ptr<rt::Container> speech(const std::string& id) const {
        auto box = std::dynamic_pointer_cast<rt::Container>(child("goBox"));
        return std::dynamic_pointer_cast<rt::Container>(box->getChildByName(id));
    }
    [[nodiscard]] std::string shown() const {
        auto display = std::dynamic_pointer_cast<rt::Container>(child("mcWenben"));
        return std::dynamic_pointer_cast<rt::TextField>(display->getChildByName("txt"))->text();
    }
    // Writes the counter's text field directly and skips the buttons. This is enough to answer a
    // question, since the tests below get their verdicts from the number written here.
    void setShown(int value) const {
        auto display = std::dynamic_pointer_cast<rt::Container>(child("mcWenben"));
        std::dynamic_pointer_cast<rt::TextField>(display->getChildByName("txt"))->setText(std::to_string(value));
    }
    [[nodiscard]] int sceneFrame() const { return std::dynamic_pointer_cast<rt::Clip>(child("mcPic"))->currentFrame(); }
    [[nodiscard]] double column() const { return game->thermometer()->slider()->height(); }
    /// The middle of a child of the game, in stage points.
    [[nodiscard]] rt::Point centre(const rt::Ptr<rt::DisplayObject>& object) {
        const rt::Rectangle r = object->getBounds(&h.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void pressDone() {
        const rt::Point at = centre(speech(ME_04_03_G001::QUESTION)->getChildByName("btnDone"));
        h.click(at.x, at.y);
    }
    /// The go screen started, its first question asked and read.
    void startGo(int numCounter = 5) {
        makeGame("go", numCounter);
        game->isStart();
        // The fixture reads a speech in one second, so two seconds leave the question finished and
        // stored as speeches[0]; a verdict is then speeches[1].
        h.advance(2000);
    }
    // Lets one test make several games: the old one is released, taken off the root and forgotten
    // with its speeches. panel->bouts and the finish and pause counts are kept, so a test that
    // counts stars per game clears the list itself.
    void dropGame() {
        game->gc();
        root->removeChild(game);
        game = nullptr;
        speeches.clear();
    }
};

TEST_F(ME_04_03_Test, TheScaleMapsMinusTwentyOneUnitAboveTheDialsFootAndAHundredOnItsTop) {
    makeGame("intro");
    const auto scale = game->thermometer();
    ASSERT_TRUE(scale);
    // The art: the column 420 points from its foot at y 500, the dial 363 points from y 93.
    EXPECT_EQ(scale->allHeight, 420);
    EXPECT_EQ(scale->topBlank, 13);
    EXPECT_EQ(scale->bottomBlank, 44);
    // 420 - 13 - 44 leaves 363 points for the dial, and at 3 points a degree that is 121 degrees,
    // from one below -20 up to 100.
    EXPECT_DOUBLE_EQ(scale->unitDial, 3);
    struct Case {
        double temperature, height;
    };
    // Within the dial the height is 44 + 3 * (t + 21), so 22 gives 44 + 129 = 173. Below -20 the
    // column shrinks to 1 and above 100 it jumps to the full 420, which is why 101 and 105 look
    // the same.
    for (const Case& c : {Case{-40, 1}, {-21, 1}, {-20, 47}, {0, 107}, {22, 173}, {100, 407}, {101, 420}, {105, 420}}) {
        EXPECT_EQ(scale->getHeightByDial(c.temperature), c.height) << c.temperature;
        EXPECT_EQ(scale->value, c.temperature);
    }
    const auto dial = child("thermometer");
    const rt::Ptr<rt::DisplayObject> bar = std::dynamic_pointer_cast<rt::Container>(dial)->getChildByName("dial");
    // Stage y grows downward, so the foot minus the height is the column's top: 500 - 407 = 93 and
    // 500 - 47 = 453.
    EXPECT_EQ(scale->slider()->y() - scale->getHeightByDial(100), bar->y()) << "100 on the dial's top edge";
    EXPECT_EQ(scale->slider()->y() - scale->getHeightByDial(-20), bar->y() + bar->height() - 3) << "-20 one unit above its foot";
    EXPECT_EQ(column(), 167) << "a fresh screen shows 20";
    // The clip carries the scale and its operations.
    EXPECT_EQ(dial->get("unitDial").toNumber(), 3);
    EXPECT_EQ(dial->call("getHeightByDial", {rt::Value(0)}).toNumber(), 107);
    // A timed change starts from the present height, 167 for 20, and ends at 107 - 30 = 77.
    // Halfway it must lie strictly between; at 2.1 seconds it must have arrived.
    dial->call("setHeightByDial", {rt::Value(-10), rt::Value(2)});
    h.advance(1000);
    EXPECT_GT(column(), 77);
    EXPECT_LT(column(), 167);
    h.advance(1100);
    EXPECT_EQ(column(), 77) << "in the two seconds asked for";
    scale->setHeightByDial(40, 0);
    EXPECT_EQ(column(), 227) << "at once";
}

TEST_F(ME_04_03_Test, TheIntroShowsThePictureAndTheThermometerAndPausesAtOnce) {
    makeGame("intro");
    EXPECT_EQ(sceneFrame(), 1);
    EXPECT_TRUE(child("thermometer")->visible());
    for (const char* hidden : {"mcSpeak", "mcAnimation", "redButton", "blueButton", "mcWenben"}) EXPECT_FALSE(child(hidden)->visible()) << hidden;
    game->introInit();
    // Read before the clock moves, so the pause has to come from introInit itself and not from a
    // later timer.
    EXPECT_EQ(paused, 1);
    h.advance(3000);
    EXPECT_TRUE(speeches.empty());
}

TEST_F(ME_04_03_Test, ValuesWithinTwoDegreesOfTheShownTemperatureAreRight) {
    // One fresh game for each value around both edges: with 22 as the answer, 19 and 25 are three
    // off and wrong, 20 and 24 are two off and right.
    for (int value = 19; value <= 25; ++value) {
        startGo();
        // Set after the start, because starting deals a temperature of its own.
        game->rightIndex = 22;
        setShown(value);
        pressDone();
        h.advance(6000);
        const bool right = value >= 20 && value <= 24;
        ASSERT_GE(speeches.size(), 2u);
        EXPECT_EQ(speeches[1], right ? "fantastic" : ME_04_03_G001::WRONG) << value;
        EXPECT_EQ(panel->bouts.size(), right ? 1u : 0u) << value;
        EXPECT_EQ(game->currentIndex(), right ? 1 : 0) << value;
        if (!right) {
            EXPECT_EQ(shown(), std::to_string(value)) << "the set value stays";
        }
        dropGame();
        // The panel outlives the game, so its stars would count toward the next value.
        panel->bouts.clear();
    }
}

TEST_F(ME_04_03_Test, ACountAboveTheSevenScenesIsCutAndEverySceneComesOnceWithItsTemperatures) {
    startGo(9);
    EXPECT_TRUE(h.traced("ME_04_03_G001: numCounter 9 asks for more questions than the 7 scenes; the game asks 7"));
    EXPECT_EQ(game->count(), 7);
    EXPECT_EQ(panel->starSlots, 7) << "one star slot for each scene asked";
    // Keyed by the frame of mcPic. Frame 1 is the intro's picture, so the seven scenes take frames
    // 2 to 8; equal bounds mean one fixed temperature.
    const std::map<int, std::pair<int, int>> ranges{{2, {40, 40}}, {3, {0, 0}}, {4, {15, 30}}, {5, {20, 25}},
                                                    {6, {-10, -10}}, {7, {0, 10}}, {8, {20, 30}}};
    std::set<int> scenes;
    for (int question = 0; question < 7; ++question) {
        const int scene = sceneFrame();
        scenes.insert(scene);
        const auto [low, high] = ranges.at(scene);
        EXPECT_GE(game->rightIndex, low) << "scene " << scene;
        EXPECT_LE(game->rightIndex, high) << "scene " << scene;
        EXPECT_EQ(column(), game->thermometer()->getHeightByDial(game->rightIndex)) << "the column shows it";
        EXPECT_TRUE(std::dynamic_pointer_cast<rt::Clip>(std::dynamic_pointer_cast<rt::Container>(child("mcPic"))
                                                            ->getChildByName("f" + std::to_string(scene)))
                        ->isPlaying())
            << "the scene's animation plays";
        setShown(game->rightIndex);
        pressDone();
        h.advance(6000);
    }
    EXPECT_EQ(scenes.size(), 7u);
    EXPECT_EQ(panel->bouts, std::vector<bool>(7, true));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(shadeUp()) << "the finished game takes no more input";
}

TEST_F(ME_04_03_Test, HeldButtonsStepByOneToAMultipleOfFiveThenByFiveWithinMinusTwentyAndAHundredAndFive) {
    startGo();
    const rt::Point plus = centre(child("redButton")), minus = centre(child("blueButton"));
    // Holds `at` from the present value, reading the display every half second, a quarter in.
    const auto hold = [&](rt::Point at, int reads) {
        std::vector<std::string> seen;
        h.press(at.x, at.y);
        for (int k = 0; k < reads; ++k) {
            // Steps come at the press and after each half second held, so reads at 0.25, 0.75 and
            // 1.25 seconds fall between steps and do not depend on which runs first at a shared
            // instant.
            h.advance(k == 0 ? 250 : 500);
            seen.push_back(shown());
        }
        h.release(at.x, at.y);
        return seen;
    };
    const auto numbers = [](std::initializer_list<int> values) {
        std::vector<std::string> texts;
        for (int v : values) texts.push_back(std::to_string(v));
        return texts;
    };
    // From 0 the fifth step reaches 5, a multiple of five, and from there the step is five.
    EXPECT_EQ(hold(plus, 8), numbers({1, 2, 3, 4, 5, 10, 15, 20}));
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(child("redButton"))->currentFrame(), 1) << "released";
    h.advance(2000);
    EXPECT_EQ(shown(), "20") << "a release stops the hold";
    // A new hold starts by ones again even from 20, which is itself a multiple of five: 21 and not
    // 25.
    EXPECT_EQ(hold(plus, 20), numbers({21, 22, 23, 24, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
    EXPECT_EQ(hold(plus, 3), numbers({101, 102, 103}));
    EXPECT_EQ(hold(plus, 4), numbers({104, 105, 105, 105})) << "105 is the top";
    h.click(plus.x, plus.y);
    EXPECT_EQ(shown(), "105");

    dropGame();
    startGo();
    EXPECT_EQ(hold(minus, 10), numbers({-1, -2, -3, -4, -5, -10, -15, -20, -20, -20}));
    h.click(minus.x, minus.y);
    EXPECT_EQ(shown(), "-20");
    EXPECT_EQ(hold(plus, 6), numbers({-19, -18, -17, -16, -15, -10}));

    // Sliding off the held button stops it too.
    h.press(minus.x, minus.y);
    // From -10 the press gives -11 and the step at half a second -12. The pointer leaves at 0.75
    // seconds, before the next step, so -12 must stand for the three seconds that follow.
    h.advance(750);
    h.moveTo(minus.x - 200, minus.y);
    h.advance(3000);
    EXPECT_EQ(shown(), "-12");
    h.release(minus.x - 200, minus.y);
}

TEST_F(ME_04_03_Test, FromTheThirdWrongCheckThePointerToTheShowButtonFollowsAndANewQuestionStartsAfresh) {
    startGo();
    const int shownTemperature = game->rightIndex;
    setShown(shownTemperature + 10);
    for (int check = 0; check < 4; ++check) {
        pressDone();
        EXPECT_TRUE(shadeUp());
        h.advance(8000);
        EXPECT_FALSE(shadeUp()) << "the learner tries again";
    }
    const std::string again = std::string(ME_04_03_G001::QUESTION) + " (silent)";
    // Each wrong check adds the wrong speech and the question shown again without sound. The third
    // and fourth put clickBtnShow between the two, so the pointer is not a single reminder.
    EXPECT_EQ(speeches, (std::vector<std::string>{ME_04_03_G001::QUESTION, ME_04_03_G001::WRONG, again, ME_04_03_G001::WRONG, again,
                                                  ME_04_03_G001::WRONG, "clickBtnShow", again, ME_04_03_G001::WRONG, "clickBtnShow", again}));
    EXPECT_EQ(game->wrongNum, 4);
    EXPECT_TRUE(game->avatar()->visible());
    EXPECT_FALSE(child("mcAnimation")->visible());

    // A right answer must clear both the wrong count and the counter, since the next scene starts
    // from 0.
    setShown(shownTemperature);
    pressDone();
    h.advance(6000);
    EXPECT_EQ(game->wrongNum, 0);
    EXPECT_EQ(shown(), "0");
    speeches.clear();
    // The new scene has its own temperature, so the wrong value is built from rightIndex again.
    // One wrong check after the reset brings no clickBtnShow.
    setShown(game->rightIndex + 10);
    pressDone();
    h.advance(8000);
    EXPECT_EQ(speeches, (std::vector<std::string>{ME_04_03_G001::WRONG, again}));
}

TEST_F(ME_04_03_Test, TheDemonstrationReadsMinusTenOnTheSnowySceneAndPressesMinusTenTimes) {
    makeGame("show");
    EXPECT_EQ(sceneFrame(), 6);
    game->showInit();
    h.advance(1200);
    EXPECT_EQ(column(), game->thermometer()->getHeightByDial(-10));
    h.advance(2000);
    EXPECT_EQ(speeches, (std::vector<std::string>{"ME_04_03_003", "ME_04_03_004"}));
    EXPECT_FALSE(child("mcWenben")->visible());
    h.advance(5000);
    EXPECT_EQ(speeches.size(), 2u) << "the demonstration waits for the Continue button";
    const rt::Point next = centre(speech("ME_04_03_004")->getChildByName("btnContinue"));
    h.click(next.x, next.y);
    EXPECT_TRUE(child("mcWenben")->visible());
    std::vector<std::string> counted;
    for (int frame = 0; frame < 30 * 12; ++frame) {
        h.advanceFrames(1);
        // A value is stored only when it differs from the last one, and the starting 0 is left
        // out. A jump of two would leave a gap in the list.
        if (counted.empty() ? shown() != "0" : counted.back() != shown()) counted.push_back(shown());
    }
    EXPECT_EQ(counted, (std::vector<std::string>{"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-10"}));
    EXPECT_EQ(game->tiaodongnum, -10);
    h.advance(6000);
    EXPECT_EQ(speeches, (std::vector<std::string>{"ME_04_03_003", "ME_04_03_004", "ME_04_03_005", "ME_04_03_006", "ME_04_03_007",
                                                  "nowYourTurn"}));
    EXPECT_FALSE(speech("ME_04_03_006")->getChildByName("btnDone")->visible()) << "the hand pressed Done";
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(shadeUp());
    EXPECT_EQ(shown(), "-10");
}

}  // namespace
}  // namespace lorvane
