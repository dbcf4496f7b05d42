// The tap-the-right-item template played on its fixture symbol (tests/fixtures/templates24a): three
// questions with a blank, answer boxes "a" to "c" with their text in "mc_txt", and a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/Error.hpp"
#include "src/data/games/GameChoice.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/media/Audio.hpp"
#include "src/text/TextKaraoke.hpp"
#include "tests/src/data_games/ChoiceTemplateFixture.hpp"
#include "tests/src/media/AudioFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::ChoiceTemplateTest;

// Plays the tap-the-right-item game from start to end and checks the question text, its colours,
// the bouts and the order of sounds. start makes the game and lets two frames pass; the helpers
// then work on the game it stored, so they must not be used before it. Sounds are observed through
// the traces left by missing ones, which needs withAudio to run before start. Most tests alternate
// a tap with a measured advance, because a question ends some time after its answer. TearDown
// undoes the global audio and bank settings.
class GameChoiceTest : public ChoiceTemplateTest {
protected:
    static constexpr const char* CLASS = "com.lorvane.data.games.Choice_G001";
    static constexpr std::uint32_t BLUE = 0x0000FF;

    void SetUp() override {
        ChoiceTemplateTest::SetUp();
        load("Choice.pkg", "Choice.lang", LORVANE_SOURCE_DIR "/tests/fixtures/templates24a");
    }
    void TearDown() override {
        ChoiceTemplateTest::TearDown();
        // Tests that never called withAudio have no player, and for them the audio slot is left
        // untouched.
        if (audio) {
            audio->gc();
            Global::audioSlot().install(nullptr);
            Global::audioSlot().forget();
        }
        // The bank is global as well and would otherwise carry this test's sounds into the next
        // one.
        Global::bank.reset();
    }

    /// An audio player whose bank holds `sounds` (name, milliseconds); other sounds are missing, and
    /// the template traces each one it waited for.
    void withAudio(const std::vector<std::pair<std::string, double>>& sounds = {}) {
        audio = rt::make<media::Audio>();
        // The installed function holds its own reference to the player, so the player lives until
        // the slot is emptied in TearDown.
        Global::audioSlot().install([a = audio] { return rt::Ptr<rt::Object>(a); });
        Global::audioSlot().forget();
        Global::bank = std::make_shared<load::BankTable>();
        auto bank = rt::make<load::Bank>();
        (*Global::bank)[load::BankType::AUDIO] = bank;
        for (const auto& [name, ms] : sounds) bank->setItem(name, rt::Value(testing::toneSound(ms, 0)));
    }
    // The result can be null when the game could not be made, so callers assert on it before they
    // use g.
    rt::Ptr<GameChoice> start(int stars, const std::function<void(GameChoice&)>& fields = {}) {
        g = play<GameChoice>(CLASS, stars, fields);
        h.advanceFrames(2);
        return g;
    }

    [[nodiscard]] rt::Ptr<rt::Clip> answer(const std::string& name) const { return g->answerNamed(name)->clip; }
    [[nodiscard]] rt::Ptr<rt::TextField> answerField(const std::string& name) const {
        return std::static_pointer_cast<rt::TextField>(g->answerNamed(name)->mcTxt->getChildByName("txt"));
    }
    /// A tap on the answer's box, below its text.
    void tapAnswer(const std::string& name) {
        const rt::Point at = answer(name)->localToGlobal({80, 95});
        h.click(at.x, at.y);
        h.advanceFrames(1);
    }
    [[nodiscard]] std::string question() const { return g->questionField()->text(); }
    // The fallback has bits set above the 24 of a colour, so a range whose format carries no
    // colour can never be mistaken for BLUE.
    [[nodiscard]] std::uint32_t questionColour(int from, int to) const {
        return g->questionField()->getTextFormat(from, to).color.value_or(0xFFFFFFFF);
    }
    /// The sounds the template waited for, in order (none is in the bank).
    [[nodiscard]] std::vector<std::string> soundsWaitedFor() const {
        std::vector<std::string> names;
        // The text before the name is 10 characters long, its opening quote included. In a line
        // that starts with no sound "CH_Q1" the name begins at 10 and the closing quote is at 15,
        // which gives 15 - 10 = 5 characters.
        for (const auto& line : h.traces())
            if (const auto at = line.find("no sound \""); at != std::string::npos)
                names.push_back(line.substr(at + 10, line.find('"', at + 10) - at - 10));
        return names;
    }

    rt::Ptr<media::Audio> audio;
    rt::Ptr<GameChoice> g;
};

TEST_F(GameChoiceTest, RightAndWrongTapsToTheEndWithTheBlankFilledInBlue) {
    ASSERT_TRUE(start(3));
    EXPECT_EQ(question(), "1. 2 - 1 = _________");
    EXPECT_EQ(answerField("a")->text(), "1");

    tapAnswer("a");
    // The answer "1" stands in the blank, in blue; the question's number "1" keeps its colour.
    EXPECT_EQ(question(), "1. 2 - 1 = 1");
    // In "1. 2 - 1 = 1" the filled blank is character 11, the question's number is character 0 and
    // "2 - 1" covers 3 to 7. Checking the other two ranges catches a fill that colours the first
    // "1" it finds instead of the one in the blank.
    EXPECT_EQ(questionColour(11, 12), BLUE);
    EXPECT_NE(questionColour(0, 1), BLUE);
    EXPECT_NE(questionColour(3, 8), BLUE);
    EXPECT_TRUE(g->answerNamed("a")->checkMark->visible());
    EXPECT_EQ(answer("a")->currentFrame(), 2);
    EXPECT_EQ(answerField("a")->textColor(), BLUE);
    h.writePng(LORVANE_BINARY_DIR "/game_choice_right.png");
    tapAnswer("b");  // one answer per question
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));

    h.advance(1050);  // the question ends 1000 ms after its star
    EXPECT_EQ(question(), "2. At night the _________ shines.");
    EXPECT_EQ(answerField("b")->text(), "moon");
    EXPECT_EQ(answer("a")->currentFrame(), 1);
    EXPECT_FALSE(g->answerNamed("a")->checkMark->visible());
    h.advance(200);

    tapAnswer("a");  // wrong: the character's animation ends the question
    EXPECT_EQ(std::static_pointer_cast<rt::Clip>(g->getChildByName("people"))->currentFrameLabel(), "wrong");
    h.writePng(LORVANE_BINARY_DIR "/game_choice_wrong.png");
    EXPECT_EQ(panel->bouts.size(), 1u) << "not before the animation has played";
    h.advance(2500);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, false}));
    EXPECT_EQ(std::static_pointer_cast<rt::Clip>(g->getChildByName("people"))->currentFrame(), 1);
    EXPECT_EQ(question(), "2. At night the _________ shines.") << "a wrong tap fills nothing";

    // A wrong answer also leaves its question on show for a while after the bout is recorded, so
    // the third question is looked for after a further wait.
    h.advance(1300);
    EXPECT_EQ(question(), "3. 3 + 0 = _________");
    tapAnswer("c");
    h.advance(1500);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(question(), "3. 3 + 0 = 3") << "the karaoke's removal keeps the filled blank";
    EXPECT_EQ(questionColour(11, 12), BLUE);
    // Answer and operand are the same digit here, at characters 11 and 3, so this again tells a
    // fill by position from a fill by search.
    EXPECT_NE(questionColour(3, 4), BLUE) << "the operand 3 keeps its colour";
    tapAnswer("a");
    EXPECT_EQ(panel->bouts.size(), 3u) << "no taps after the end";
}

TEST_F(GameChoiceTest, FindRightShowsTheRightAnswerInRedForDelayWrongSeconds) {
    ASSERT_TRUE(start(3, [](GameChoice& game) {
        game.findRight = true;
        game.delayWrong = 3;
        // With the character present a wrong answer ends when its animation has played. Removing
        // it leaves delayWrong to decide the time.
        game.removeChild(game.getChildByName("people"));
    }));
    tapAnswer("b");
    EXPECT_EQ(answerField("a")->textColor(), 0xFF0000u);
    // 2900 ms falls just short of the 3 seconds and the 200 ms below go past them, so the two
    // checks enclose the moment the bout is recorded.
    h.advance(2900);
    EXPECT_TRUE(panel->bouts.empty()) << "the right answer stays in red";
    h.advance(200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false}));
    h.advance(1200);
    EXPECT_NE(answerField("a")->textColor(), 0xFF0000u) << "the next question's texts in their own colour";
}

TEST_F(GameChoiceTest, ATapOnTheAnswerTextOnlyReadsIt) {
    withAudio();
    ASSERT_TRUE(start(3));
    // This point lies on the text clip, while tapAnswer aims below it on the box. The first reads
    // the answer aloud, the second chooses it.
    const rt::Point text = g->answerNamed("b")->mcTxt->localToGlobal({70, 20});
    h.click(text.x, text.y);
    h.advanceFrames(2);
    EXPECT_TRUE(panel->bouts.empty());
    EXPECT_EQ(soundsWaitedFor().back(), "CH_N2");
    tapAnswer("a");
    EXPECT_EQ(soundsWaitedFor().back(), "CH_END1");
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
}

TEST_F(GameChoiceTest, ATapOnTheQuestionReplaysItsReadingWithColouring) {
    // CH_Q1 alone has a length, so its reading takes 2000 ms of simulated time. Sounds missing
    // from the bank count as ended and hold nothing up.
    withAudio({{"CH_Q1", 2000}});
    ASSERT_TRUE(start(3));
    h.advance(3000);  // the first reading
    ASSERT_TRUE(g->karaoke());
    const rt::Point box = g->getChildByName("question_txt")->localToGlobal({100, 30});
    h.click(box.x, box.y);
    // 1500 ms is inside the 2000 ms reading, so the colouring is caught under way and the shade is
    // still up for the tap that follows.
    h.advance(1500);
    EXPECT_TRUE(g->karaoke()->tweenObjStart());
    EXPECT_EQ(questionColour(0, 3), BLUE) << "the spoken part is blue";
    h.writePng(LORVANE_BINARY_DIR "/game_choice_karaoke.png");
    tapAnswer("a");
    EXPECT_TRUE(panel->bouts.empty()) << "the shade lies over the answers while it reads";
    h.advance(2000);
    EXPECT_FALSE(g->karaoke()->tweenObjStart());
    EXPECT_EQ(question(), "1. 2 - 1 = _________");
    EXPECT_NE(questionColour(0, 3), BLUE);
    // The same tap that was swallowed during the reading now counts, which shows that the shade
    // has gone.
    tapAnswer("a");
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
}

TEST_F(GameChoiceTest, InDemonstrationModeTheHandAnswersTheFirstQuestion) {
    withAudio();
    Config::gameModelling = true;  // the game copies it when it is made
    ASSERT_TRUE(start(3));
    Config::gameModelling = false;
    h.advance(6000);
    // The game's own copy of the setting is static and would turn later games into demonstrations.
    AbstractGameRoot::gameModelling = false;
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    const auto sounds = soundsWaitedFor();
    // Up to seven names are taken although six are expected, so an unexpected seventh sound fails
    // the comparison. The minimum keeps the range inside the list when fewer were traced.
    const std::vector<std::string> first(sounds.begin(), sounds.begin() + std::min<std::size_t>(sounds.size(), 7));
    EXPECT_EQ(first, (std::vector<std::string>{"CH_Q1", "watchMe", "sfxClickShort", "CH_END1", "nowYouTry", "CH_Q2"}));
}

TEST_F(GameChoiceTest, FewerQuestionsThanTheListEndAfterTheCountAndReadNoMore) {
    withAudio();
    ASSERT_TRUE(start(1));
    tapAnswer("a");
    h.advance(1200);
    EXPECT_EQ(finished, 1);
    const auto sounds = soundsWaitedFor();
    // The list has a second question, but the count of 1 ends the game first, so its reading must
    // never be asked for.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "CH_Q2"), 0);
    tapAnswer("b");
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    g->gc();
    h.advance(1500);  // the question end due after the clean-up finds nothing to show
    EXPECT_EQ(question(), "1. 2 - 1 = 1");
}

TEST_F(GameChoiceTest, AHelpScreenTurnsHelpOnForTheGame) {
    auto screen = rt::make<rt::Clip>();
    ASSERT_TRUE(start(1, [&screen](GameChoice& game) { game.helpMC = rt::Value(screen); }));
    EXPECT_TRUE(g->needHelp);
    EXPECT_TRUE(panel->btnHelp->visible);
    const rt::Value described = panel->get("arrHelpObj");
    ASSERT_TRUE(described.isDict());
    EXPECT_EQ(described.asDict().get("liveTime").toNumber(), 5);
    tapAnswer("a");
    h.advance(1200);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panel->btnHelp->visible) << "hidden at the end";
}

TEST_F(GameChoiceTest, MoreQuestionsThanTheListIsAContentErrorNamingTheSymbol) {
    // The game is made by hand instead of through start, so that init can be called inside the try
    // block and its error examined.
    auto made = std::dynamic_pointer_cast<GameChoice>(rt::ClassDomain::main()->instantiate(CLASS));
    ASSERT_TRUE(made);
    // The error message begins with this name, so it has to be set before init.
    made->setName("Choice_G001");
    root->addChild(made);
    setNumCounter(4);
    try {
        made->init();
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Choice_G001: 4 questions asked for, but only 3 in \"questions\"");
    }
    // Reached after the caught error as well as after a missing one, so gc has to cope with a game
    // whose init stopped halfway.
    made->gc();
}

}  // namespace
}  // namespace lorvane::data::games
