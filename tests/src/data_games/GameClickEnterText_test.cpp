// The tap-and-type template on its fixture symbol (tests/fixtures/templates27/TapType.pkg): three words
// to rewrite, the last one two lines long, and the input dialog the game makes at dialogPoint.
#include "src/data/games/GameClickEnterText.hpp"

#include <gtest/gtest.h>

#include <string>

#include "src/data/games/TextClick.hpp"
#include "src/display/CancelButton.hpp"
#include "src/display/OKButton.hpp"
#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

// Tests rewriting linked words in a text through an input dialog. The markup here supplies three
// links, pet, animal and food, which the game names s1, s2 and s3 in that order. A test makes the
// game, opens the dialog with tapWord, and lets answer type and confirm or cancel. The result is
// then read in three places: the text field, the store kept by the root, and the link positions in
// the game's arrays. Because the store belongs to the root, an entry outlasts the game that wrote
// it.
constexpr const char* TAP_TYPE_TEXTS = R"(<lang>
  <item id="LS_01_01_T01">My [event=pet]pet[/event] is a [event=animal]animal[/event] that likes to eat [event=food]ice cream with hot chocolate sauce[/event] every day.</item>
</lang>)";

class ClickEnterTextTest : public testing::games::TemplateTest<GameClickEnterText> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("TapType.pkg", "com.lorvane.data.games.Fixture_G114", "templates27", TAP_TYPE_TEXTS);
    }
    [[nodiscard]] rt::Ptr<rt::TextField> field() const { return TextLinkGame::fieldOf(*clip("t1")); }
    /// A learner's tap on the middle of link `i`'s tap area (its first rectangle).
    void tapWord(std::size_t i) {
        // The tap areas are held in the game's own coordinates, so the point is converted before
        // the click. Half the width and 10 down lands inside the first line of a link, even one
        // that wraps.
        const rt::Point at = game->localToGlobal({game->pointarr.at(i).x + game->widearr.at(i) / 2, game->pointarr.at(i).y + 10});
        h.click(at.x, at.y);
    }
    /// Typing into the open dialog (its field has the focus), then OK or Cancel.
    void answer(const std::string& typed, bool ok = true) {
        // A failed assertion leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(game->dialog()->visible());
        // The dialog opens with the earlier entry in its field, so the field is emptied first and
        // the stored text is exactly what was typed.
        game->dialog()->input()->setText("");
        h.type(typed);
        // The two buttons have different types, and the conditional needs both cast to a common
        // base.
        const auto& button = ok ? std::static_pointer_cast<rt::DisplayObject>(game->dialog()->btOK())
                                : std::static_pointer_cast<rt::DisplayObject>(game->dialog()->btCancel());
        const auto box = button->getBounds(&h.stage());
        h.click(box.x + box.width / 2, box.y + box.height / 2);
    }
    // Entries are kept under the game's name followed by the link's name, for example
    // "Fixture_G001s1". A link without an entry reads as an empty string.
    [[nodiscard]] std::string stored(const std::string& key) const {
        return root->call("getModuleData", {rt::Value("Fixture_G001" + key)}).toString();
    }
};

TEST_F(ClickEnterTextTest, TheLinksAreNumberedAndTheGameFinishesAsItStarts) {
    makeGame(1);
    EXPECT_EQ(finished, 1) << "Game_Finish as the game starts, before any entry";
    EXPECT_EQ(game->wordarr, (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(field()->text(), "My pet is a animal that likes to eat ice cream with hot chocolate sauce every day.")
        << "the text after the last link stays";
    EXPECT_EQ(panel->btnNext->calls, std::vector<std::string>{"show"});
    ASSERT_TRUE(game->dialog());
    EXPECT_FALSE(game->dialog()->visible());
    EXPECT_EQ(game->dialog()->x(), 240);
    EXPECT_EQ(game->dialog()->y(), 280);

    // The third link wraps: a rectangle on each line, the second from the start of the next line.
    const auto& food = game->picarr.at(2);
    const auto first = field()->getCharBoundaries(field()->text().find("ice"));
    // Adding 4 moves from the "s" of "sauce" to its final "e", the last character of the link.
    const auto last = field()->getCharBoundaries(field()->text().find("sauce") + 4);
    ASSERT_TRUE(first && last);
    ASSERT_GT(last->y, first->y) << "the fixture's link must wrap";
    const auto box = food->getBounds(game.get());
    // The tap area reaches 2 beyond the characters on its outer edges, so its top is the first
    // line's top minus 2 and its bottom the last line's bottom plus 2.
    EXPECT_NEAR(box.y, clip("t1")->y() + first->y - 2, 0.01);
    EXPECT_NEAR(box.y + box.height, clip("t1")->y() + last->y + last->height + 2, 1);
    // The two lines of the link end at different places, so the right edge of the whole area is
    // the farther of the two.
    EXPECT_NEAR(box.x + box.width, std::max(game->pointarr[2].x + game->widearr[2], clip("t1")->x() + last->x + last->width + 2), 0.01);
    const rt::Point after = game->localToGlobal({clip("t1")->x() + last->x + last->width + 20, clip("t1")->y() + last->y + 10});
    // The last argument asks for a test against the drawn shape. The bounding box covers both
    // lines and could contain this point even where no rectangle is drawn.
    EXPECT_FALSE(food->hitTestPoint(after.x, after.y, true))
        << "nothing after the last character on the second line";
}

TEST_F(ClickEnterTextTest, OkWritesTheEntryInPlaceOfTheWordAndTheStoreBringsItBack) {
    makeGame(1);
    tapWord(0);
    EXPECT_EQ(game->dialog()->text(), "") << "nothing typed before";
    EXPECT_EQ(game->getChildAt(game->numChildren() - 1), game->dialog()) << "on top";
    EXPECT_FALSE(game->picarr[1]->mouseEnabled()) << "one link at a time";
    answer("dog");
    screenshot("tap_type_dialog_closed.png");
    EXPECT_FALSE(game->dialog()->visible());
    EXPECT_EQ(field()->text(), "My dog is a animal that likes to eat ice cream with hot chocolate sauce every day.");
    EXPECT_EQ(stored("s1"), "dog");
    EXPECT_TRUE(game->picarr[1]->mouseEnabled());

    // The first pass types "cat" and cancels, the second confirms an empty field. Both must leave
    // the word, the store and the other links as they were.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK with nothing" : "Cancel");
        tapWord(1);
        answer(ok ? "" : "cat", ok);
        EXPECT_EQ(field()->text(), "My dog is a animal that likes to eat ice cream with hot chocolate sauce every day.");
        EXPECT_EQ(stored("s2"), "");
        EXPECT_TRUE(game->picarr[0]->mouseEnabled());
    }

    // The game made anew, as when the learner comes back to the slide.
    game->gc();
    // The root is kept while the game is replaced, so the new game finds the entry under the same
    // key and shows "dog" from the start.
    root->removeChild(game);
    makeGame(1);
    EXPECT_EQ(field()->text(), "My dog is a animal that likes to eat ice cream with hot chocolate sauce every day.");
    tapWord(0);
    EXPECT_EQ(game->dialog()->text(), "dog");
    screenshot("tap_type_dialog_open.png");
}

TEST_F(ClickEnterTextTest, TypedMarkupIsShownAsTypedAndStoredRaw) {
    makeGame(1);
    tapWord(0);
    // The entry contains characters that markup would interpret. They have to appear literally in
    // the field and reach the store unescaped.
    answer("a <b>&c");
    EXPECT_EQ(field()->text(), "My a <b>&c is a animal that likes to eat ice cream with hot chocolate sauce every day.");
    EXPECT_EQ(stored("s1"), "a <b>&c");
    EXPECT_EQ(game->wordarr, (std::vector<std::string>{"s1", "s2", "s3"})) << "no link made or lost";
    const int animal = static_cast<int>(field()->text().find("animal"));
    // The entry is 7 characters against 3 for "pet", so "animal" moves from position 12 to 16. The
    // link's recorded start must move with it, or later taps and replacements would hit the wrong
    // characters.
    EXPECT_EQ(game->arrClick.asList()[1].asList()[6].toInt(), animal) << "the later link keeps its place";
    EXPECT_EQ(game->arrClick.asList()[0].asList()[5].toInt(), 7) << "the entry's own length";
    // Opening the dialog again shows that the raw entry comes back, not an escaped form of it.
    tapWord(0);
    EXPECT_EQ(game->dialog()->text(), "a <b>&c");
}

}  // namespace
}  // namespace lorvane::data::games
