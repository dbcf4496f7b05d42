// The free-text page on its fixture symbol (tests/fixtures/templates25/TextInput.pkg): a question
// label, a required field "a1", a kept field "k1" whose input field the page makes, and "P_G001k1".
#include "src/data/games/TextInput.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/src/data_games/TemplateFixture.hpp"

namespace lorvane::data::games {
namespace {

class TextInputTest : public testing::games::TemplateTest<TextInput> {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        load("TextInput.pkg", "com.lorvane.data.games.Page_G001");
    }
    [[nodiscard]] rt::Ptr<rt::TextField> field(const std::string& name) const { return TextInput::fieldOf(rt::Value(clip(name))); }
    void write(const std::string& name, const std::string& text) {
        field(name)->setText(text);
        field(name)->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
    }
};

TEST_F(TextInputTest, ThePageEndsWhenEveryRequiredFieldHoldsTextAndKeepsItsField) {
    setNumCounter(1);
    game = std::dynamic_pointer_cast<TextInput>(domain->instantiate("com.lorvane.data.games.Page_G001"));
    game->setName("P_G001");
    root->addChild(game);
    game->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
    game->init();
    game->isStart();
    h.advanceFrames(2);
    EXPECT_EQ(text("word_sun"), "sun");
    ASSERT_TRUE(field("k1")) << "the page made the kept field its input field";
    EXPECT_EQ(field("k1")->width(), 300);
    write("a1", "a cat");
    EXPECT_EQ(finished, 0) << "k1 is still empty";
    write("k1", "my dog");
    screenshot("text_input_filled.png");
    EXPECT_EQ(finished, 1);
    write("k1", "my dog!");
    EXPECT_EQ(finished, 2) << "a change while all are filled ends the page again";
    EXPECT_TRUE(panel->bouts.empty()) << "no stars";
    game->gc();
    EXPECT_EQ(root->call("getModuleData", {rt::Value("P_G001k1")}).toString(), "my dog!");
    EXPECT_EQ(root->call("getModuleData", {rt::Value("P_G001index")}).toString(), "") << "no question index kept";

    // Back on the page: the kept text fills k1 again, and P_G001k1 of a page shows it.
    finished = 0;
    makeGame(1);
    h.advanceFrames(2);
    EXPECT_EQ(field("P_G001k1")->text(), "my dog!");
}

TEST_F(TextInputTest, DoneEndKeepsThePageOpen) {
    makeGame(1, [](TextInput& g) { g.doneEnd = true; });
    write("a1", "x");
    write("k1", "y");
    EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace lorvane::data::games
