#pragma once
// The fixture key-word game's code (tests/fixtures/templates27/TextClickGame.pkg): one text with the
// key words ten, ten|2 and five; "ten" and "ten|2" have sounds, "five" has none.
#include "runtime/load/ClassRegistry.hpp"
#include "src/data/games/GameTextClick.hpp"

namespace lorvane::testing::games {

class FixtureTextClickGame : public data::games::GameTextClick {
    RT_OBJECT(FixtureTextClickGame, data::games::GameTextClick)

public:
    static constexpr const char* CODE = "test.FixtureTextClickGame";
    static constexpr const char* CLASS = "com.lorvane.data.games.Fixture_G027";
    static constexpr const char* TEXT_ID = "LS_01_01_K01";
    static constexpr const char* TEXT = "Find [event=ten]ten[/event], [event=ten|2]ten[/event] and [event=five]five[/event].";
    static void registerCode() { rt::ClassRegistry::main().add<FixtureTextClickGame>(CODE); }

    void init() override {
        setEveryBoutNumber(1);
        const auto pair = [](const char* key, const char* sound) { return rt::Value::list({key, sound}); };
        topicOptions = rt::Value::dict(
            {{"t1", rt::Value::dict({{"text", TEXT_ID},
                                     {"clickText", rt::Value::list({pair("ten", "LS_01_01_001"),
                                                                    pair("ten|2", "LS_01_01_002"), pair("five", "")})}})}});
        GameTextClick::init();
    }
};

}  // namespace lorvane::testing::games
