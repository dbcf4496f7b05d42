// The multi-select template played on its fixture symbols (tests/fixtures/templates24b/MultiSelect.pkg):
// ticks, the count text, the score, "mustChoice", to "Game_Finish" with its stars; and its content errors.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/core/Error.hpp"
#include "src/data/games/AnswerMessage.hpp"
#include "src/data/games/ButtonMultiChoice.hpp"
#include "src/data/games/GameMultiChoiceV2.hpp"
#include "tests/src/data_games/ChoiceTemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

using testing::games::ChoiceTemplateTest;

// Plays the multi-select symbols through real taps. The static helpers turn the game's state into
// plain strings and name lists, in the order of answers(), so that a whole question can be
// compared in one line.
class MultiSelectTest : public ChoiceTemplateTest {
protected:
    static constexpr const char* FIXTURES = LORVANE_SOURCE_DIR "/tests/fixtures/templates24b";

    void SetUp() override {
        ChoiceTemplateTest::SetUp();
        load("MultiSelect.pkg", "MultiSelect.lang", FIXTURES);
        installAudio();  // the "mustChoice" message is spoken for 500 ms
    }

    // The box is a container child of the game whose text field is named "txt". The static casts
    // do not check this, so a box has to be built that way.
    static std::string textOf(const GameMultiChoiceV2& g, const char* box) {
        auto clip = std::static_pointer_cast<rt::Container>(g.getChildByName(box));
        return std::static_pointer_cast<rt::TextField>(clip->getChildByName("txt"))->text();
    }
    // The result of answerNamed is dereferenced at once, so the name must belong to an answer of
    // this game.
    static const GameMultiChoiceV2::Answer& answer(GameMultiChoiceV2& g, const std::string& name) { return *g.answerNamed(name); }
    void tapAnswer(GameMultiChoiceV2& g, const std::string& name) { tap(answer(g, name).txt); }
    static std::vector<std::string> tickedNames(GameMultiChoiceV2& g) {
        std::vector<std::string> names;
        for (const auto& a : g.answers())
            if (a.ticked()) names.push_back(a.name());
        return names;
    }
    // An answer counts as highlighted when its sprite "sprite_<name>" is the bottom child of its
    // clip. Without such a sprite the lookup does not match the bottom child and the answer is
    // left out.
    static std::vector<std::string> highlighted(GameMultiChoiceV2& g) {
        std::vector<std::string> names;
        for (const auto& a : g.answers())
            if (a.clip->getChildByName("sprite_" + a.name()).get() == a.clip->getChildAt(0).get()) names.push_back(a.name());
        return names;
    }
};

TEST_F(MultiSelectTest, TicksAreCountedScoredOnDoneAndEveryQuestionFillsItsStar) {
    auto g = play<GameMultiChoiceV2>("com.lorvane.data.games.MultiSelect_G001", 2);
    ASSERT_TRUE(g);
    EXPECT_EQ(textOf(*g, "question_txt"), "1)Which numbers are even?");
    EXPECT_FALSE(g->getChildByName("choice_txt")->visible());
    EXPECT_FALSE(g->getChildByName("score_txt")->visible());

    // The two-line answer laid out at set-up spaces the whole column at the start: 12 + 2 x 29.1.
    const auto column = g->column();
    ASSERT_EQ(column.size(), 5u);
    // 12 + 2 x 29.1 = 70.2, the same step between all five answers and not only below the two-line
    // one.
    for (std::size_t p = 1; p < column.size(); ++p) EXPECT_NEAR(column[p]->clip->y() - column[p - 1]->clip->y(), 70.2, 1e-9) << p;
    const auto& first = answer(*g, "answer_a");
    EXPECT_EQ(first.check->name(), "click_answer_a");
    EXPECT_NEAR(first.check->x(), first.clip->x() - 30, 1e-9);
    EXPECT_NEAR(first.check->y(), first.clip->y() + 6.2, 1e-9);
    EXPECT_EQ(first.tick->parent().get(), first.check.get());

    // Ticking, unticking and ticking by the answer, then a second answer by its check box.
    for (const char* count : {"one", "zero", "one"}) {
        // Each tap on the same answer toggles it, so three taps leave it ticked for the steps
        // below.
        tapAnswer(*g, "answer_a");
        EXPECT_EQ(textOf(*g, "choice_txt"), std::string("- ") + count + " jot note(s) selected");
    }
    // The check box is a second way to tick, and feeds the same count as the answer's text.
    tap(answer(*g, "answer_b").check);
    EXPECT_EQ(textOf(*g, "choice_txt"), "- two jot note(s) selected");
    EXPECT_EQ(tickedNames(*g), (std::vector<std::string>{"answer_a", "answer_b"}));
    h.writePng(LORVANE_BINARY_DIR "/multiselect_ticks.png");

    // One right and one wrong ticked: the ticked right answer and the two unticked wrong ones score.
    auto done = g->getChildByName("done_btn");
    tap(done);
    EXPECT_FALSE(done->visible());
    EXPECT_TRUE(g->getChildByName("score_txt")->visible());
    // The right answers are a and c, while a and b are ticked. Ticked a and unticked d and e
    // score, ticked b and unticked c do not: 3 of 5.
    EXPECT_EQ(textOf(*g, "score_txt"), "Your score: 3/5");
    // The highlight marks the right answers whether ticked or not: c shows although it was missed.
    EXPECT_EQ(highlighted(*g), (std::vector<std::string>{"answer_a", "answer_c"}));
    h.writePng(LORVANE_BINARY_DIR "/multiselect_score.png");
    // One tap by text and one by check box, so both ways of ticking are shown to be closed after
    // Done.
    tapAnswer(*g, "answer_d");
    tap(answer(*g, "answer_e").check);
    EXPECT_EQ(tickedNames(*g).size(), 2u) << "nothing is ticked after Done";

    // 1000 ms until the question ends, 1100 ms for the panel's counter, and 100 ms to spare.
    h.advance(1000 + 1100 + 100);  // the question ends, the star flies
    // The bout is won although the score was 3/5: the star is for finishing the question, not for
    // a full score.
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    EXPECT_EQ(textOf(*g, "question_txt"), "2)Which numbers are more than 5?");
    EXPECT_TRUE(done->visible());
    EXPECT_FALSE(g->getChildByName("score_txt")->visible());
    EXPECT_TRUE(tickedNames(*g).empty()) << "a new question starts unticked";
    EXPECT_TRUE(highlighted(*g).empty());

    // One tick where two are asked for: "mustChoice", then Done again with the tick kept.
    tapAnswer(*g, "answer_b");
    tap(done);
    auto message = std::static_pointer_cast<AnswerMessage>(g->getChildByName("answer_message"));
    EXPECT_TRUE(message->getChildByName("mustChoice")->visible());
    EXPECT_FALSE(done->visible());
    // While the message is up, input is blocked and Done is hidden; both come back once it is
    // over.
    EXPECT_TRUE(utils::Func::addShadeFlag);
    h.writePng(LORVANE_BINARY_DIR "/multiselect_must_choice.png");
    // 600 ms outlasts the 500 ms the message is spoken for.
    h.advance(600);
    EXPECT_FALSE(message->getChildByName("mustChoice")->visible());
    EXPECT_TRUE(done->visible());
    EXPECT_FALSE(utils::Func::addShadeFlag);
    EXPECT_EQ(tickedNames(*g), (std::vector<std::string>{"answer_b"}));
    // The refused Done reported no bout; only the first question's is there.
    EXPECT_EQ(panel->bouts.size(), 1u);

    tapAnswer(*g, "answer_d");
    tap(done);
    // With b and d ticked, both right answers and the three unticked wrong ones score, 5 of 5.
    EXPECT_EQ(textOf(*g, "score_txt"), "Your score: 5/5");
    h.advance(1000 + 1100 + 100);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(textOf(*g, "score_txt"), "Your score: 5/5") << "the last score stays";

    // Every question shown laid a blocker over the question box; none stays on the module root.
    g->gc();
    // The shared shade is taken off first, so the count below sees only what the game itself left
    // on the root.
    utils::Func::removeShade();
    ASSERT_EQ(root->numChildren(), 1);
    EXPECT_EQ(root->getChildAt(0).get(), g.get());
}

// This symbol has no "answer_message" panel. That is allowed as long as mustChoiceAnsNum is off;
// the error test below turns it on for the same symbol.
TEST_F(MultiSelectTest, ASymbolWithoutFeedbackPanelPlaysToTheEnd) {
    auto g = play<GameMultiChoiceV2>("com.lorvane.data.games.MultiSelect_G002", 1);
    ASSERT_TRUE(g);
    tap(g->getChildByName("done_btn"));  // no ticks asked for: the unticked wrong answers score
    EXPECT_EQ(highlighted(*g), (std::vector<std::string>{"answer_c"}));
    const auto& right = answer(*g, "answer_c");
    auto sprite = right.clip->getChildAt(0);
    // The highlight sprite is placed relative to the answer's text field, 2 to the left and 4
    // down.
    EXPECT_NEAR(sprite->x(), right.txt->x() - 2, 1e-9);
    EXPECT_NEAR(sprite->y(), right.txt->y() + 4, 1e-9);
    h.advance(1000 + 1100 + 100);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    EXPECT_EQ(finished, 1);
}

TEST_F(MultiSelectTest, ContentErrorsNameTheSymbol) {
    const auto addAnswers = [](GameMultiChoiceV2& g) {
        // The letters d to p add 13 answers to the symbol's own three, making 16, one more than
        // the 15 the count text can read.
        for (char c = 'd'; c <= 'p'; ++c) {
            auto item = rt::make<rt::Clip>();
            item->setName(std::string("answer_") + c);
            auto field = rt::make<rt::TextField>();
            field->setName("txt");
            item->addChild(field);
            g.addChild(item);
        }
    };
    struct Case {
        const char* symbol;
        int stars;
        std::function<void(GameMultiChoiceV2&)> prepare;
        const char* message;
    };
    // Each case gives a symbol, the number of questions asked for, an optional change to the game
    // and the exact error text. A null prepare leaves the symbol as it was loaded.
    const Case cases[] = {
        {"MultiSelect_G001", 3, nullptr, "MultiSelect_G001: 3 questions asked for, but only 2 in \"questions\""},
        {"MultiSelect_G002", 1, [](GameMultiChoiceV2& g) { g.mustChoiceAnsNum = true; },
         "MultiSelect_G002: with \"mustChoiceAnsNum\" the multi-select game needs its feedback panel \"answer_message\""},
        {"MultiSelect_G002", 1, addAnswers, "MultiSelect_G002: 16 answers, but the count of ticks reads at most 15"},
    };
    for (const auto& c : cases) {
        auto g = std::dynamic_pointer_cast<GameMultiChoiceV2>(
            rt::ClassDomain::main()->instantiate(std::string("com.lorvane.data.games.") + c.symbol));
        ASSERT_TRUE(g) << c.symbol;
        g->setName(c.symbol);
        root->addChild(g);
        setNumCounter(c.stars);
        // The change has to come before init(), which is where the content is checked and the
        // error thrown.
        if (c.prepare) c.prepare(*g);
        try {
            g->init();
            // Reached only when init() did not throw. The failure does not end the test, so the
            // game is still removed and the remaining cases run.
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const rt::Error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The game is released and taken off the root even after a failed init(), so the next case
        // starts with an empty root.
        g->gc();
        root->removeChild(g);
    }
}

}  // namespace
}  // namespace lorvane::data::games
