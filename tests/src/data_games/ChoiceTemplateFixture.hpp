#pragma once
// The template fixtures of tests/fixtures/templates loaded into a fresh main domain, with their
// language texts, on the game stage of GameFixture: a template game is made from its symbol as a
// lesson makes it, set up, started and then played by pointer input at stage points.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "src/AppSetup.hpp"
#include "src/data/games/AbstractGameRoot.hpp"
#include "src/events/GameEvent.hpp"
#include "src/load/XmlNode.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Random.hpp"
#include "tests/src/data_games/GameFixture.hpp"

namespace lorvane::testing::games {

class ChoiceTemplateTest : public GameTest {
protected:
    static constexpr const char* FOLDER = LORVANE_SOURCE_DIR "/tests/fixtures/templates";

    void SetUp() override {
        installApp();
        GameTest::SetUp();
        utils::Random::seed(24);
    }

    void TearDown() override {
        if (auto played = std::dynamic_pointer_cast<data::games::AbstractGameRoot>(game)) played->gc();
        text::FillText::textList = load::XmlNode();
        rt::ClassDomain::resetMain();
        GameTest::TearDown();
        if (audio) {
            audio->gc();
            Global::audioSlot().install(nullptr);
            Global::audioSlot().forget();
        }
    }

    /// An audio player with no sounds in its bank: a sound a game waits for ends at once, a spoken
    /// message 500 ms after it starts.
    void installAudio() {
        audio = rt::make<media::Audio>();
        Global::audioSlot().install([a = audio] { return rt::Ptr<rt::Object>(a); });
        Global::audioSlot().forget();
    }

    /// Loads `package` and `lang` of the fixture folder `folder`.
    void load(const std::string& package, const std::string& lang, const std::string& folder = FOLDER) {
        rt::Files::main().setAppFolder(folder);
        rt::ClassDomain::resetMain();
        auto loader = rt::make<rt::PackageLoader>();
        bool loaded = false;
        loader->loadInfo()->addEventListener(rt::Event::COMPLETE, rt::Callback::from([&loaded] { loaded = true; }));
        loader->load(package, rt::ClassDomain::main());
        for (int turn = 0; turn < 10 && !loaded; ++turn) h.advance(0);
        ASSERT_TRUE(loaded) << package << " loads";
        std::string error;
        text::FillText::textList = load::XmlNode::parse(readFile(folder + "/" + lang), error);
        ASSERT_TRUE(error.empty()) << error;
    }

    /// Makes the game of `className` on the module root with `stars` questions, sets it up (after
    /// `fields`, as the symbol sets its fields) and starts it.
    template <class T>
    rt::Ptr<T> play(const std::string& className, int stars, const std::function<void(T&)>& fields = {}) {
        auto made = std::dynamic_pointer_cast<T>(rt::ClassDomain::main()->instantiate(className));
        if (!made) return nullptr;
        if (fields) fields(*made);
        game = made;
        made->setName(className.substr(className.rfind('.') + 1));
        root->addChild(made);
        setNumCounter(stars);
        made->addEventListener(events::GameEvent::GAME_FINISH, rt::Callback::from([this] { ++finished; }));
        made->init();
        made->isStart();
        h.advanceFrames(1);
        return made;
    }

    /// Taps the middle of `object` on the stage.
    void tap(const rt::Ptr<rt::DisplayObject>& object) {
        ASSERT_TRUE(object);
        const rt::Rectangle b = object->getBounds(nullptr);
        const rt::Point middle = object->localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
        h.click(middle.x, middle.y);
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    rt::Ptr<rt::Object> game;
    int finished = 0;
    rt::Ptr<media::Audio> audio;
};

}  // namespace lorvane::testing::games
