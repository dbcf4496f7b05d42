/*
 * Loads a game's package into a class domain for each test, makes the game for a named screen and
 * records what it says and signals. SetUp fills the domain, which makeGame then needs to
 * instantiate the class; init comes last there, once the screen name and listeners are set. Speech
 * requests go through a global hook into speeches, and those with sound call back after a virtual
 * second, so a test moves on by advancing the clock. TearDown releases the game and removes the
 * hook.
 */
#pragma once
// A module game on its own art from content/Data/Games, on the game harness: the package loaded into a
// class domain, the game made for one screen, and every speech "read" in one second so that the tests
// see the ids in order ("(silent)" for one only shown).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "src/activities/ActivityRoot.hpp"
#include "src/data/DataLoadBase.hpp"
#include "src/data/games/Games.hpp"
#include "src/events/GameEvent.hpp"
#include "src/data/games/DraggableClip.hpp"
#include "src/utils/BlinkEyes.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::testing::games {

template <class Game>
class ModuleGameTest : public GameTest {
protected:
    static constexpr double SPEECH_SECONDS = 1;

    void SetUp() override {
        GameTest::SetUp();
        data::games::registerClasses(rt::ClassRegistry::main());
        rt::ClassRegistry::main().add<data::DataLoadBase>("com.lorvane.data.DataLoadBase");
        // The package also holds its module's root, blinking eyes, and art of the app folder.
        rt::ClassRegistry::main().add<activities::ActivityRoot>("com.lorvane.activities.ActivityRoot");
        rt::ClassRegistry::main().add<utils::BlinkEyes>("com.lorvane.utils.BlinkEyes");
        rt::Files::main().setAppFolder(LORVANE_SOURCE_DIR "/content");
        domain = rt::make<rt::ClassDomain>();
        loader = rt::make<rt::PackageLoader>();
        std::string failure;
        loader->loadInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::Callback([&failure](const rt::Args& a) {
            auto e = a.empty() ? nullptr : a[0].as<rt::IOErrorEvent>();
            failure = e ? e->text : "io";
            return rt::Value();
        }));
        // The package file bears the class name without its prefix, so a CLASS ending in
        // ME_04_03_G001 loads Data/Games/ME_04_03_G001.pkg.
        const std::string id = std::string(Game::CLASS).substr(std::string("com.lorvane.data.games.").size());
        loader->load("Data/Games/" + id + ".pkg", domain);
        h.advance(200);
        ASSERT_TRUE(domain->hasDefinition(Game::CLASS)) << failure;
        Global::speechKaraObjHook = [this](const rt::Value& settings) {
            const rt::Dict& s = settings.asDict();
            // A missing isReplay counts as sound. With isReplay false the ids are only noted and
            // func is not called.
            const bool sound = !s.has("isReplay") || s.get("isReplay").toBool();
            std::string ids;
            // Ids of one request are joined with $, so two spoken together make one entry, such as
            // ME_04_08_008$clickBtnDone.
            for (const auto& one : s.get("arr").asList()) ids += (ids.empty() ? "" : "$") + one.toString();
            speeches.push_back(ids + (sound ? "" : " (silent)"));
            if (sound && s.get("func").isCallback()) utils::Tween::delayedCall(SPEECH_SECONDS, s.get("func").asCallback());
        };
    }
    void TearDown() override {
        if (game) game->gc();
        data::games::DraggableClip::gc();
        // The hook holds this fixture's pointer, so it is cleared before the fixture goes away.
        Global::speechKaraObjHook = nullptr;
        GameTest::TearDown();
    }

    void makeGame(const std::string& screen, int numCounter = 5) {
        setNumCounter(numCounter);
        game = std::dynamic_pointer_cast<Game>(domain->instantiate(Game::CLASS));
        ASSERT_TRUE(game);
        game->setName(std::string(Game::CLASS).substr(std::string("com.lorvane.data.games.").size()));
        game->setScreenName(screen);
        root->addChild(game);
        game->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        game->addEventListener(events::GameEvent::GAME_PAUSE, rt::Callback::from([this] { ++paused; }));
        game->init();
    }
    [[nodiscard]] static bool shadeUp() { return utils::Func::addShadeFlag; }

    rt::Ptr<rt::ClassDomain> domain;
    rt::Ptr<rt::PackageLoader> loader;
    rt::Ptr<Game> game;
    std::vector<std::string> speeches;
    // Both counts run over all games made in one test; makeGame does not reset them.
    int finished = 0;
    int paused = 0;
};

}  // namespace lorvane::testing::games
