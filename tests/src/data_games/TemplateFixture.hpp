#pragma once
// The game templates played on their fixture symbols (tests/fixtures/templates25 and others): a game test stage
// with the fixture package loaded, a few language texts, the game made from its symbol class, set up
// and started, and a learner's taps on the game's children.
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
#include "src/data/games/Games.hpp"
#include "src/display/InputWidgets.hpp"
#include "src/display/PopUpBoxMc.hpp"
#include "src/events/GameEvent.hpp"
#include "src/text/FillText.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::testing::games {

template <class Game>
class TemplateTest : public GameTest {
protected:
    /// The language texts of the fixtures.
    static constexpr const char* LANG = R"(<lang>
  <item id="card_one">one</item><item id="card_two">two</item><item id="card_three">three</item>
  <item id="num_1">1</item><item id="num_2">2</item><item id="num_3">3</item>
  <item id="word_sun">sun</item><item id="word_moon">moon</item><item id="word_star">star</item>
</lang>)";

    /// Loads `package` of the fixture folder `folder` (under tests/fixtures) with the language texts `lang`.
    void load(const std::string& package, const std::string& symbolClass, const std::string& folder = "templates25",
              const char* lang = LANG) {
        data::games::registerClasses(rt::ClassRegistry::main());
        display::PopUpBoxMc::registerClasses(rt::ClassRegistry::main());
        display::InputWidgets::registerClasses(rt::ClassRegistry::main());
        std::string error;
        text::FillText::textList = load::XmlNode::parse(lang, error);
        ASSERT_TRUE(text::FillText::textList) << error;
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/tests/fixtures/" + folder);
        domain = rt::make<rt::ClassDomain>();
        loader = rt::make<rt::PackageLoader>();
        loader->load(package, domain);
        h.advance(50);
        _class = symbolClass;
        ASSERT_TRUE(domain->hasDefinition(symbolClass)) << (h.traces().empty() ? "" : h.traces().back());
    }
    void TearDown() override {
        if (game) game->gc();
        text::FillText::textList = {};
        GameTest::TearDown();
    }

    /// The fixture game, with `fields` set as the symbol would before `init`, set up and started.
    void makeGame(int numCounter, const std::function<void(Game&)>& fields = {}) {
        setNumCounter(numCounter);
        game = std::dynamic_pointer_cast<Game>(domain->instantiate(_class));
        ASSERT_TRUE(game);
        if (fields) fields(*game);
        game->setName("Fixture_G001");
        root->addChild(game);
        game->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        game->init();
        game->isStart();
    }
    [[nodiscard]] rt::Ptr<rt::Clip> clip(const std::string& name) const {
        return std::dynamic_pointer_cast<rt::Clip>(game->getChildByName(name));
    }
    [[nodiscard]] std::string text(const std::string& name) const {
        return std::dynamic_pointer_cast<rt::TextField>(clip(name)->getChildByName("txt"))->text();
    }
    /// A learner's tap `(dx, dy)` into the child `name`.
    void tap(const std::string& name, double dx = 40, double dy = 30) {
        const rt::Point at = clip(name)->localToGlobal({dx, dy});
        h.click(at.x, at.y);
    }
    /// Takes a look at the stage, as a headless run does, into the build folder.
    void screenshot(const std::string& file) {
        rt::LaunchOptions options;
        options.headless = true;
        options.seconds = 0.2;
        options.screenshots = {{0.1, LORVANE_BINARY_DIR "/" + file}};
        rt::HeadlessRunner runner(h.stagePtr(), options, rt::InputScript{});
        EXPECT_EQ(runner.run(), 0);
    }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<Game> game;
    int finished = 0;

private:
    std::string _class;
};

}  // namespace lorvane::testing::games
