// The single and multiple choice templates played on their fixture symbols
// (tests/fixtures/templates/Choice.pkg) to "Game_Finish", with right and wrong answers.
#include <gtest/gtest.h>

#include "src/data/games/GameMultiChoice.hpp"
#include "src/data/games/GameSingleChoice.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "tests/src/data_games/ChoiceTemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::ChoiceTemplateTest;

// Each test gets the choice symbols and their texts loaded afresh. The helpers look into the
// running game by child and answer name, while the moves themselves are real taps on the stage.
class ChoiceTest : public ChoiceTemplateTest {
protected:
    void SetUp() override {
        ChoiceTemplateTest::SetUp();
        load("Choice.pkg", "Choice.lang");
    }

    [[nodiscard]] bool showing(const GameChoiceClass& g, const char* message) const {
        return g.answerMessage()->getChildByName(message)->visible();
    }
    // Both casts are unchecked, so the symbol must hold a container "question_txt" with a text
    // field "txt" in it.
    [[nodiscard]] static std::string questionText(const GameChoiceClass& g) {
        auto box = std::static_pointer_cast<rt::Container>(g.getChildByName("question_txt"));
        return std::static_pointer_cast<rt::TextField>(box->getChildByName("txt"))->text();
    }
    // The answer found is dereferenced at once, so the name must be one of the current question's
    // answers.
    static const GameChoiceClass::Answer& answer(GameChoiceClass& g, const std::string& name) { return *g.answerNamed(name); }
    void tapAnswer(GameChoiceClass& g, const std::string& name) { tap(g.answerNamed(name)->sprite); }
};

TEST_F(ChoiceTest, SingleChoiceGreysWrongAnswersShowsTheRightOneAndFinishes) {
    auto g = play<GameSingleChoice>("com.lorvane.data.games.SingleChoice_G001", 2);
    ASSERT_TRUE(g);
    EXPECT_EQ(questionText(*g), "1)Which number comes after 3?");

    // The top answer reads "a)", whichever item the shuffle put there.
    std::vector<std::pair<double, std::string>> column;
    // A label counts only if it sits directly in its answer's clip. Otherwise the text is left
    // empty and the comparison below fails.
    for (const auto& a : g->answers()) column.emplace_back(a.clip->y(), a.label->parent().get() == a.clip.get() ? a.label->text() : "");
    // Pairs sort by their first part, the y position, so index 0 is the top answer. Index 1 must
    // then read 'a' + 1, which is "b)".
    std::sort(column.begin(), column.end());
    for (std::size_t p = 0; p < column.size(); ++p) EXPECT_EQ(column[p].second, std::string(1, char('a' + p)) + ")");

    tapAnswer(*g, "answer_a");  // "3": wrong
    EXPECT_TRUE(showing(*g, "tryAgain"));
    h.writePng(LORVANE_BINARY_DIR "/single_choice_try_again.png");
    h.advance(1100);
    EXPECT_FALSE(showing(*g, "tryAgain"));
    EXPECT_EQ(answer(*g, "answer_a").label->textColor(), GameSingleChoice::GREY);
    tapAnswer(*g, "answer_a");
    // The second tap on the greyed answer was ignored, so the count stays at one.
    EXPECT_EQ(g->tries(), 1) << "a tried wrong answer takes no more taps";

    tapAnswer(*g, "answer_c");  // "5": wrong, the last one: the right answer is shown
    EXPECT_TRUE(showing(*g, "correctAnswer"));
    EXPECT_EQ(answer(*g, "answer_b").sprite->alpha(), 1);
    // The wait covers the shown answer and the change to the second question, whose text is
    // checked next.
    h.advance(1000 + 1100 + 100);
    // A star comes even though the question was lost: the bout is recorded once the right answer
    // has been shown.
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    EXPECT_EQ(questionText(*g), "2)What is 2 + 4?");
    // The tries and the grey labels belong to one question and must not carry over.
    EXPECT_EQ(g->tries(), 0);
    EXPECT_NE(answer(*g, "answer_a").label->textColor(), GameSingleChoice::GREY);

    tapAnswer(*g, "answer_c");  // "6": right
    EXPECT_TRUE(answer(*g, "answer_c").tick->visible());
    h.moveTo(20, 580);
    h.advance(1000 + 1100 + 100);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(ChoiceTest, MultiChoiceJudgesTheChosenSetOnDone) {
    auto g = play<GameMultiChoice>("com.lorvane.data.games.MultiChoice_G001", 2);
    ASSERT_TRUE(g);
    auto done = g->getChildByName("done_btn");
    ASSERT_TRUE(done->visible());

    // Done hides as soon as it is tapped, and the wait lets the message go and the button return.
    // Each following check relies on that, since it taps the same button.
    const auto check = [&](const char* message) {
        tap(done);
        EXPECT_TRUE(showing(*g, message)) << message;
        EXPECT_FALSE(done->visible());
        h.advance(1100);
    };
    check("moreTodo");
    check("moreTodo");
    EXPECT_EQ(g->wrongTries(), 0) << "nothing chosen uses up no try";

    tapAnswer(*g, "answer_a");  // one of the two
    check("tryAgain");
    tapAnswer(*g, "answer_b");
    tapAnswer(*g, "answer_c");  // both and a third
    h.writePng(LORVANE_BINARY_DIR "/multi_choice_chosen.png");
    // A set with one answer too many is as wrong as one with an answer missing.
    check("tryAgain");
    EXPECT_EQ(g->wrongTries(), 2);
    EXPECT_TRUE(answer(*g, "answer_b").clicked) << "the choices stay";
    // The choices a, b and c are still set, so tapping Done again judges the same wrong set a
    // third time. check() is not used because this time the question ends instead of offering
    // another try.
    tap(done);  // the third wrong set: the right answers are shown
    EXPECT_TRUE(showing(*g, "correctAnswer"));
    EXPECT_TRUE(answer(*g, "answer_a").correctSprite);
    EXPECT_TRUE(answer(*g, "answer_c").correctSprite);
    // Only the right pair, a and c, is marked, although b was chosen too.
    EXPECT_FALSE(answer(*g, "answer_b").correctSprite);
    h.advance(1000 + 1100 + 100);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    EXPECT_EQ(g->wrongTries(), 0);

    // Here c is tapped before b, so the verdict must compare sets and not the order of the taps.
    tapAnswer(*g, "answer_c");
    tapAnswer(*g, "answer_b");  // the right pair, in another order
    tap(done);
    EXPECT_TRUE(answer(*g, "answer_b").tick->visible());
    EXPECT_FALSE(answer(*g, "answer_a").tick->visible());
    h.advance(1000 + 1100 + 100);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(ChoiceTest, MultiChoiceWithChoiceShowsTheRightAnswersAtTheFirstWrongSet) {
    auto g = play<GameMultiChoice>("com.lorvane.data.games.MultiChoice_G001", 1);
    ASSERT_TRUE(g);
    // Set after play() has already started the game, so the flag has to be read when the answers
    // are judged, not during the set-up.
    g->choice = true;
    tapAnswer(*g, "answer_b");
    tap(g->getChildByName("done_btn"));
    // Neither message appears: the first wrong set leads straight to the right answers.
    EXPECT_FALSE(showing(*g, "tryAgain") || showing(*g, "correctAnswer"));
    EXPECT_TRUE(answer(*g, "answer_a").correctSprite);
    h.advance(1000 + 1100 + 100);
    EXPECT_EQ(finished, 1);
}

TEST_F(ChoiceTest, MoreQuestionsThanTheSymbolHoldsIsAContentErrorNamingIt) {
    // Made by hand because play() would go on to start the game, while here init() itself is
    // expected to throw.
    auto made = std::dynamic_pointer_cast<GameSingleChoice>(
        rt::ClassDomain::main()->instantiate("com.lorvane.data.games.SingleChoice_G001"));
    ASSERT_TRUE(made);
    made->setName("SingleChoice_G001");
    root->addChild(made);
    setNumCounter(3);
    try {
        made->init();
        ADD_FAILURE() << "three questions asked of two";
    } catch (const rt::Error& e) {
        EXPECT_EQ(std::string(e.what()), "SingleChoice_G001: 3 questions asked for, but only 2 in \"questions\"");
    }
    // The fixture's `game` was never set, so its TearDown would not clean this one up.
    made->gc();
}

TEST_F(ChoiceTest, TheQuestionBoxesInputBlockersLeaveTheModuleWithTheGame) {
    // Counted before the game is made, so the end of the test can ask for exactly the same number
    // of children.
    const int before = root->numChildren();
    auto g = play<GameSingleChoice>("com.lorvane.data.games.SingleChoice_G001", 2);
    ASSERT_TRUE(g);
    tapAnswer(*g, "answer_b");
    h.moveTo(20, 580);
    h.advance(1000 + 1100 + 100);
    EXPECT_GT(root->numChildren(), before + 1) << "the game and a blocker per question";
    root->removeChild(g);
    g->gc();
    // The game has been cleaned up already; clearing the pointer keeps TearDown from calling gc()
    // a second time.
    game = nullptr;
    utils::Func::removeShade();
    EXPECT_EQ(root->numChildren(), before);
}

}  // namespace
}  // namespace lorvane::data::games
