/*
 * Chains three asynchronous steps: read the config file, load the common packages it lists, start
 * the game as the top-level movie. Each step starts the next from its bank's completion callback,
 * and an unusable config jumps straight to the last. The callbacks hold the object weakly, so the
 * caller must keep the returned pointer or the chain stops.
 */
#include "src/data/GameStart.hpp"

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/TopLevel.hpp"
#include "src/Config.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/utils/Debug.hpp"

namespace lorvane::data {

GameStart::GameStart(rt::Ptr<rt::Stage> stage, std::filesystem::path appFolder, std::string address, Failure onFailure)
    : _stage(std::move(stage)), _appFolder(std::move(appFolder)), _address(std::move(address)), _onFailure(std::move(onFailure)) {}

GameStart::~GameStart() = default;

rt::Ptr<GameStart> GameStart::start(const rt::Ptr<rt::Stage>& stage, const std::filesystem::path& appFolder,
                                    const std::string& address, Failure onFailure) {
    // Set before `readConfig`, so that the files are looked up in the right folder.
    rt::Files::main().setAppFolder(appFolder);
    auto game = rt::make<GameStart>(stage, appFolder, address, std::move(onFailure));
    // Called here and not in the constructor, because `guarded` uses `shared_from_this`, which
    // needs an owning pointer to exist already.
    game->readConfig();
    return game;
}

rt::Value GameStart::guarded(std::function<void(GameStart&)> step) {
    std::weak_ptr<GameStart> self = std::static_pointer_cast<GameStart>(shared_from_this());
    return rt::Value(rt::Callback::from([self, step = std::move(step)] {
        if (auto game = self.lock()) step(*game);
    }));
}

void GameStart::trace(const std::string& text) const { utils::Debug::traceX("[GameStart] -- " + text); }

void GameStart::readConfig() {
    // Read as the lesson reads it; a failure is the game's own load sequence's to report.
    _config = rt::make<load::Bank>(load::BankLoadType::DATA, Config::CONFIG_FILE_EXTENSION);
    _config->setName("GameStart");
    // A failed file must not stop the chain; the callback checks for itself whether any text
    // arrived.
    _config->setIgnoreErr(true);
    _config->load(rt::Value(Config::CONFIG_FILE_NAME), guarded([](GameStart& game) {
        const rt::Value text = game._config->getItem(Config::CONFIG_FILE_NAME);
        std::string error;
        // Missing text and text that does not parse both end as an empty node, so one test below
        // covers both.
        const load::XmlNode config = text.isString() ? load::XmlNode::parse(text.asString(), error) : load::XmlNode();
        if (!config) {
            game.trace("No usable config file: the game starts without the common packages.");
            game.startGame();
            return;
        }
        // Must precede the package load, which takes `dataExtension` and `dataPath` from `Config`.
        Config::assign(config);
        game.loadCommonPackages(config);
    }));
}

void GameStart::loadCommonPackages(const load::XmlNode& config) {
    _common = rt::make<load::Bank>(load::BankLoadType::DISPLAY_OBJECT, Config::dataExtension, Config::dataPath);
    _common->setName("GameStart");
    _common->setApplicationDomain(rt::ClassDomain::main());
    _common->setIgnoreErr(true);
    _common->load(config.child("data"), guarded([](GameStart& game) { game.startGame(); }));
}

void GameStart::startGame() {
    // The game is started at most once, however often this is reached.
    if (_topLevel) return;
    _topLevel = rt::TopLevel::start(_stage, _appFolder, _address, _onFailure);
}

}  // namespace lorvane::data
