// The card-matching template on its fixture symbol (tests/fixtures/templates25/CardMatching.pkg):
// three pairs, top cards at y 100 and bottom cards at y 350, 100 x 80.
#include "src/data/games/GameCardMatching.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/app/InputScript.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/text/TextField.hpp"
#include "src/events/GameEvent.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Delay.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::data::games {
namespace {

constexpr const char* CLASS = "com.lorvane.data.games.Cards_G001";
constexpr const char* LANG = R"(<lang>
  <item id="card_one">one</item><item id="card_two">two</item><item id="card_three">three</item>
  <item id="num_1">1</item><item id="num_2">2</item><item id="num_3">3</item>
</lang>)";

class CardMatchingTest : public testing::games::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rt::ClassRegistry::main().add<GameCardMatching>("com.lorvane.data.games.GameCardMatching");
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/templates25");
        std::string error;
        text::FillText::textList = load::XmlNode::parse(LANG, error);
        domain = rt::make<rt::ClassDomain>();
        loader = rt::make<rt::PackageLoader>();
        loader->load("CardMatching.pkg", domain);
        h.advance(50);
        ASSERT_TRUE(domain->hasDefinition(CLASS));
    }
    void TearDown() override {
        if (game) game->gc();
        text::FillText::textList = {};
        GameTest::TearDown();
    }

    /// The fixture game, with `fields` set as the symbol would before `init`, started.
    void makeGame(int numCounter, const std::function<void(GameCardMatching&)>& fields = {}) {
        setNumCounter(numCounter);
        game = std::dynamic_pointer_cast<GameCardMatching>(domain->instantiate(CLASS));
        ASSERT_TRUE(game);
        if (fields) fields(*game);
        game->setName("Cards_G001");
        root->addChild(game);
        game->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        game->init();
        game->isStart();
    }
    [[nodiscard]] rt::Ptr<rt::Clip> card(const std::string& name) const {
        return std::dynamic_pointer_cast<rt::Clip>(game->getChildByName(name));
    }
    [[nodiscard]] std::string text(const std::string& name) const {
        return std::dynamic_pointer_cast<rt::TextField>(card(name)->getChildByName("txt"))->text();
    }
    /// A learner's tap on the middle of the card.
    void tap(const std::string& name) {
        auto c = card(name);
        h.click(c->x() + 50, c->y() + 40);
    }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<GameCardMatching> game;
    int finished = 0;
};

TEST_F(CardMatchingTest, TheLayoutKeepsPartnersApartAndTheListsFillTheCards) {
    makeGame(3);
    ASSERT_EQ(game->topCards().size(), 3u);
    EXPECT_EQ(game->topCards().front()->name(), "t3") << "the first screen's cards in descending name order";
    bool allInColumn = true;
    for (int k = 1; k <= 3; ++k) {
        auto top = card("t" + std::to_string(k));
        allInColumn = allInColumn && top->x() == card("b" + std::to_string(k))->x();
        EXPECT_EQ(top->currentFrame(), 2) << "resting";
        EXPECT_EQ(top->y(), 100);
    }
    EXPECT_FALSE(allInColumn);
    tap("t2");
    EXPECT_EQ(card("t2")->currentFrame(), 1);
    EXPECT_EQ(text("t2"), "two") << "the list of three applies; the list of two does not";
    tap("b3");
    EXPECT_EQ(text("b3"), "3") << "topicOptions supplies bottom_txt";
    // A look at the table with a wrong pair open.
    rt::LaunchOptions options;
    options.headless = true;
    options.seconds = 0.2;
    options.screenshots = {{0.1, LORVANE_BINARY_DIR "/card_matching_open.png"}};
    rt::HeadlessRunner runner(h.stagePtr(), options, rt::InputScript{});
    EXPECT_EQ(runner.run(), 0);
}

TEST_F(CardMatchingTest, SameCardClosesSameRowSwitchesNeitherCounts) {
    makeGame(3);
    tap("t1");
    tap("t1");
    EXPECT_EQ(card("t1")->currentFrame(), 2);
    EXPECT_EQ(game->openCards(), 0);
    tap("t1");
    tap("t2");
    EXPECT_EQ(card("t1")->currentFrame(), 2);
    EXPECT_EQ(card("t2")->currentFrame(), 1);
    EXPECT_EQ(game->openCards(), 1);
    EXPECT_TRUE(panel->bouts.empty());
}

TEST_F(CardMatchingTest, AWrongPairAndThreeRightPairsFinishWithThreeStars) {
    makeGame(4);
    tap("t1");
    tap("b2");
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false}));
    // The close after the wrong pair waits delayWrong on the game's own timer: another timed request
    // elsewhere does not take it away.
    utils::Delay::timeInterval(rt::Callback::from([] {}), 100);
    h.advance(1500);
    EXPECT_EQ(card("t1")->currentFrame(), 2);
    EXPECT_EQ(game->openCards(), 0);
    for (const char* k : {"1", "2", "3"}) {
        tap(std::string("t") + k);
        tap(std::string("b") + k);
        h.advance(1000 + 1200);  // the flash, then the star's flight
        EXPECT_FALSE(card(std::string("b") + k)->visible()) << k;
    }
    EXPECT_EQ(panel->bouts, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(game->pairsFound(), 3);
}

TEST_F(CardMatchingTest, AnAbsentSoundCountsAsEndedAndIsTraced) {
    media::Audio::install();
    makeGame(3);
    h.clearTraces();
    tap("t1");
    EXPECT_NE(h.traces().size(), 0u);
    bool named = false;
    for (const auto& line : h.traces()) named = named || line.find("no sound \"\"") != std::string::npos;
    EXPECT_TRUE(named);
    tap("b1");  // input is not blocked: the second card counts
    h.advance(3000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true}));
    Global::audioSlot().install(nullptr);
    Global::audioSlot().forget();
}

TEST_F(CardMatchingTest, ASplitGameShowsItsSecondScreenAfterTheFirst) {
    makeGame(3, [](GameCardMatching& g) { g.splitScreen = rt::Value::dict({{"numScreen", 2}, {"s1", 1}}); });
    // The first screen's single pair lies on the first places in child order; the rest wait hidden.
    EXPECT_EQ(card("t1")->x(), 100);
    EXPECT_EQ(card("b1")->x(), 100);
    for (const char* name : {"t2", "t3", "b2", "b3"}) EXPECT_FALSE(card(name)->visible()) << name;
    EXPECT_EQ(game->topCards().front()->name(), "t1");
    tap("t1");
    tap("b1");
    h.advance(2200);
    for (const char* name : {"t2", "t3", "b2", "b3"}) EXPECT_TRUE(card(name)->visible()) << name;
    EXPECT_FALSE(card("t1")->visible());
    EXPECT_NE(card("t2")->x() == card("b2")->x() && card("t3")->x() == card("b3")->x(), true)
        << "the second screen's partners are not all in one column";
}

TEST_F(CardMatchingTest, HelpShowsWhileCardsAreLeftAndTheCharacterAsksForIt) {
    auto help = rt::make<rt::Clip>();
    makeGame(3, [&](GameCardMatching& g) { g.helpMC = help; });
    EXPECT_TRUE(panel->btnHelp->visible);
    EXPECT_TRUE(panel->get("arrHelpObj").isDict());
    for (const char* k : {"1", "2", "3"}) {
        tap(std::string("t") + k);
        tap(std::string("b") + k);
        h.advance(2200);
    }
    EXPECT_FALSE(panel->btnHelp->visible) << "every pair found";
    EXPECT_EQ(finished, 1);
}

TEST_F(CardMatchingTest, TheHandDemonstratesTheFirstPairThenTheLearnerPlays) {
    Config::gameModelling = true;
    auto help = rt::make<rt::Clip>();
    makeGame(3, [&](GameCardMatching& g) { g.helpMC = help; });
    Config::gameModelling = false;
    tap("t1");  // the start blocker takes the learner's taps
    EXPECT_EQ(game->openCards(), 0);
    h.advance(6000);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true})) << "the hand found the first screen's highest pair";
    EXPECT_FALSE(card("t3")->visible());
    EXPECT_TRUE(panel->btnHelp->visible) << "after nowYouTry";
    tap("t1");
    tap("b1");
    h.advance(2200);
    EXPECT_EQ(panel->bouts, (std::vector<bool>{true, true}));
    AbstractGameRoot::gameModelling = false;
}

TEST_F(CardMatchingTest, ASingleScreenPairLaysOutWithoutSpinning) {
    game = rt::make<GameCardMatching>();
    for (const char* name : {"t1", "b1"}) {
        auto c = rt::make<rt::Clip>();
        c->setName(name);
        game->addChild(c);
    }
    setNumCounter(1);
    root->addChild(game);
    game->init();
    EXPECT_EQ(game->topCards().size(), 1u);
}

}  // namespace
}  // namespace lorvane::data::games
