// The proofreading template on its fixture symbol (tests/fixtures/templates27/Proofreading.pkg): five
// errors, one per mark kind ("1", the number 2, "3", "4", and "5", which marks nothing).
#include "src/data/games/GameSelectError.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/data/games/GameTextClick.hpp"
#include "src/data/games/TextClick.hpp"
#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

// In P01 each link wraps one plain word. In P02 the bold tag splits the first link's word into two
// formats, so only its second link gets a tap area.
constexpr const char* PROOF_TEXTS = R"(<lang>
  <item id="LS_01_01_P01">[event=Teh]Teh[/event] [event=dgo]dgo[/event] [event=runned]runned[/event] to [event=hte]hte[/event] park, and it [event=isnt]isnt[/event] far.</item>
  <item id="LS_01_01_P02">[event=Mix][b]M[/b]ix[/event] [event=dgo]dgo[/event] ran.</item>
</lang>)";

// Loads the proofreading symbol once per test; makeGame then builds the game from it with the
// numCounter it is given, so a test can still change the options first.
class SelectErrorTest : public testing::games::TemplateTest<GameSelectError> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("Proofreading.pkg", "com.lorvane.data.games.Fixture_G113", "templates27", PROOF_TEXTS);
    }
    /// A learner's tap on the middle of error `i`'s tap area.
    void tapError(std::size_t i) {
        // The box is taken in stage coordinates because the click is given in them too.
        const auto box = game->picarr.at(i)->getBounds(&h.stage());
        h.click(box.x + box.width / 2, box.y + box.height / 2);
    }
    // Follows topicOptions through t1 and clickText to the entry of error i. The entry is a list
    // whose index 2 turns true once the error is found.
    [[nodiscard]] const rt::List& error(std::size_t i) const {
        return game->topicOptions.asDict().get("t1").asDict().get("clickText").asList().at(i).asList();
    }
    /// The marks drawn so far: the shapes the game added on top of its art.
    [[nodiscard]] std::vector<rt::Ptr<rt::Shape>> marks() const {
        // The background is a shape as well and is left out by its name. The marks come in child
        // order, not in the order of the errors.
        std::vector<rt::Ptr<rt::Shape>> found;
        for (const auto& child : game->children())
            if (auto shape = std::dynamic_pointer_cast<rt::Shape>(child); shape && shape->name() != "background")
                found.push_back(shape);
        return found;
    }
    [[nodiscard]] std::string score() const { return text("mcScore"); }
};

// Covers a whole game: the errors are tapped out of order, one of them twice, and Done is pressed
// after the finish.
TEST_F(SelectErrorTest, EachErrorIsMarkedAndCountedOnceAndTheFifthEndsTheGame) {
    makeGame(5);
    ASSERT_EQ(game->picarr.size(), 5u);
    EXPECT_EQ(text("t1"), "Teh dgo runned to hte park, and it isnt far.");
    for (const char* hidden : {"mcScore", "con_mc", "print_mc"}) EXPECT_FALSE(clip(hidden)->visible()) << hidden;
    // Kept so that the text can be compared once all errors are marked.
    const std::string before = TemplateTest::text("t1");

    tapError(1);
    EXPECT_EQ(game->rightNum, 1);
    ASSERT_EQ(marks().size(), 1u) << "the number 2 draws the ellipse like \"2\"";
    const auto ellipse = marks()[0]->getBounds(game.get());
    // Bounds are taken in the game's own space, where pointarr and widearr are measured. The
    // ellipse starts 6 to the right of the error and is as wide as its word.
    EXPECT_NEAR(ellipse.x, game->pointarr[1].x + 6, 1.5);
    EXPECT_NEAR(ellipse.width, game->widearr[1], 2.5);
    EXPECT_NEAR(ellipse.height, 30, 2.5);
    EXPECT_EQ(error(1).at(2), rt::Value(true));
    screenshot("proofreading_one_marked.png");
    // Time is advanced after a tap so that the bout it ended is over before the next tap comes.
    h.advance(1200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));

    tapError(1);
    h.advance(1200);
    EXPECT_EQ(game->rightNum, 1) << "a second tap on a found error changes nothing";
    EXPECT_EQ(marks().size(), 1u);
    EXPECT_EQ(panel->bouts.size(), 1u);

    // Error 1 is left out because it is already found: 1 and these 4 make the 5 right answers.
    // Error 4 draws nothing, which leaves 4 marks.
    for (std::size_t i : {0u, 2u, 3u, 4u}) {
        tapError(i);
        h.advance(1200);
    }
    EXPECT_EQ(game->rightNum, 5);
    EXPECT_EQ(marks().size(), 4u) << "kind \"5\" counts and draws nothing";
    EXPECT_EQ(panel->bouts, (std::vector<bool>(5, true)));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(TemplateTest::text("t1"), before);
    // All five links still count as unclicked for TextClick, since this game keeps what was found
    // in the clickText entries and rightNum.
    EXPECT_EQ(data::games::TextClick::numUnclicked({TextLinkGame::fieldOf(*clip("t1"))}), 5) << "the text is never recoloured";
    tap("mcDone", 20, 20);
    EXPECT_EQ(score(), "You found 5/5 errors.");
}

// Five errors can end at most five bouts, so a game that kept asking for 6 would not reach its
// finish. The star slots are cut to 5 along with the count.
TEST_F(SelectErrorTest, AModuleAskingMoreThanTheErrorsEndsWithTheLastError) {
    makeGame(6);
    EXPECT_TRUE(h.traced("Fixture_G001: numCounter 6 asks for more questions than the 5 errors; the game asks 5"));
    EXPECT_EQ(panel->starSlots, 5);
    for (std::size_t i = 0; i < 5; ++i) {
        tapError(i);
        h.advance(1200);
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>(5, true)));
    EXPECT_EQ(finished, 1);
}

// Done shows the score and the congratulation and swaps its own button for print_mc. It closes the
// game to taps without sending the finish, so the tap on error 1 leaves both the count and the
// bouts at 2.
TEST_F(SelectErrorTest, DoneAfterTwoOfFiveScoresCongratulatesAndTakesNoMoreTaps) {
    makeGame(5);
    tapError(0);
    h.advance(1200);
    tapError(3);
    h.advance(1200);
    tap("mcDone", 20, 20);
    EXPECT_EQ(score(), "You found 2/5 errors.");
    EXPECT_TRUE(clip("mcScore")->visible());
    EXPECT_FALSE(clip("mcDone")->visible());
    EXPECT_TRUE(clip("print_mc")->visible());
    auto congratulation = clip("con_mc");
    EXPECT_TRUE(congratulation->visible());
    h.advanceFrames(12);
    EXPECT_EQ(congratulation->currentFrame(), congratulation->totalFrames()) << "played once, resting on its last frame";
    screenshot("proofreading_done.png");
    tapError(1);
    h.advance(1200);
    EXPECT_EQ(game->rightNum, 2);
    EXPECT_EQ(panel->bouts.size(), 2u);
    EXPECT_EQ(finished, 0) << "Done does not end the game";
}

// picarr holds only links that were set up, so its index 0 is the second link here. A kind looked
// up by that index would be the first link's "1", whose mark starts 8 to the right; the 6 expected
// below belongs to kind 2, and the tolerance of 1.5 tells the two apart.
TEST_F(SelectErrorTest, AMarkStandsOnItsOwnErrorWhenAnEarlierLinkHasNoTapArea) {
    makeGame(5, [](GameSelectError& g) { g.topicOptions.asDict().get("t1").asDict().set("text", "LS_01_01_P02"); });
    ASSERT_EQ(game->picarr.size(), 1u) << "a link whose word is in two formats is not set up";
    tapError(0);
    ASSERT_EQ(marks().size(), 1u) << "the second link's kind, 2";
    EXPECT_NEAR(marks()[0]->getBounds(game.get()).x, game->pointarr[0].x + 6, 1.5);
}

TEST_F(SelectErrorTest, TheMarkKinds) {
    struct Case {
        const char* kind;
        rt::Rectangle box;  // at (x, y) = (100, 50), w = 60
    };
    // Each box is the offset from (100, 50) plus the mark's size. Kind 1 lies 8 right and 28 down,
    // for example, while kind 2 takes its width from the w of 60.
    const Case cases[] = {{"1", {108, 78, 7, 3}}, {"2", {106, 50, 60, 30}}, {"3", {102, 52, 10, 15}}, {"4", {104, 62, 16, 16}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto shape = GameSelectError::mark(c.kind, 100, 50, 60);
        ASSERT_TRUE(shape);
        const auto box = shape->getBounds(nullptr);
        EXPECT_NEAR(box.x, c.box.x, 1.5);
        EXPECT_NEAR(box.y, c.box.y, 1.5);
        EXPECT_NEAR(box.width, c.box.width, 2.5);
        EXPECT_NEAR(box.height, c.box.height, 2.5);
    }
    // Kinds without a drawing give a null pointer, so the result has to be tested before it is
    // used.
    EXPECT_FALSE(GameSelectError::mark("5", 100, 50, 60));
    EXPECT_FALSE(GameSelectError::mark("", 100, 50, 60));
}

TEST_F(SelectErrorTest, TheFieldsAndTheGameAreFreedAfterClean) {
    makeGame(5);
    // Weak pointers watch the objects without keeping them alive. They are taken before gc, while
    // the field can still be reached through its clip.
    std::weak_ptr<rt::TextField> field = TextLinkGame::fieldOf(*clip("t1"));
    std::weak_ptr<GameSelectError> weakGame = game;
    // The order matters for the test: gc drops the listeners, removeChild drops the stage's hold,
    // and reset drops the last pointer held here.
    game->gc();
    root->removeChild(game);
    game.reset();
    EXPECT_TRUE(weakGame.expired());
    EXPECT_TRUE(field.expired()) << "the links' listeners kept the field list that holds the field";
}

// Built by hand rather than from a package, so that the options can carry a handler of their own
// under "event".
TEST_F(SelectErrorTest, AKeyWordTextWithItsOwnHandlerIsFreedAfterCleanToo) {
    setNumCounter(1);
    auto keyWords = rt::make<GameTextClick>();
    auto text = rt::make<rt::Clip>();
    // The clip has the same name as its key in topicOptions, which ties the options to it.
    text->setName("t1");
    auto field = rt::make<rt::TextField>();
    field->setName("txt");
    text->addChild(field);
    keyWords->addChild(text);
    keyWords->topicOptions = rt::Value::dict(
        {{"t1", rt::Value::dict({{"text", "LS_01_01_P01"}, {"event", rt::Callback([](const rt::Args&) { return rt::Value(); })}})}});
    keyWords->setEveryBoutNumber(1);
    root->addChild(keyWords);
    keyWords->init();
    // Five tap areas prove that the links were really set up; without them the test would pass
    // with nothing to free.
    ASSERT_EQ(keyWords->picarr.size(), 5u);
    std::weak_ptr<rt::TextField> weakField = field;
    std::weak_ptr<GameTextClick> weakGame = keyWords;
    keyWords->gc();
    root->removeChild(keyWords);
    keyWords.reset();
    // These locals hold the clip and the field as well, so they must go before the weak pointers
    // can expire.
    text.reset();
    field.reset();
    EXPECT_TRUE(weakGame.expired());
    EXPECT_TRUE(weakField.expired()) << "the links' listeners kept the field list that holds the field";
}

}  // namespace
}  // namespace lorvane::data::games
