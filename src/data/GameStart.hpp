#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "src/load/XmlNode.hpp"

namespace rt {
class PackageLoader;
class Stage;
}  // namespace rt

namespace lorvane::load {
class Bank;
}  // namespace lorvane::load

namespace lorvane::data {

/// The start of a game package run by itself (`--game ID`). A game's symbols may nest symbols of the
/// config file's data packages (the Common package's Done and Continue buttons), which a lesson has
/// in the main class domain before its games load; a top-level package's nested symbols must be known
/// when it loads. So the config file is read first and applied (`Config::assign`), the packages of its
/// `data` list load into the main class domain (one that fails is traced and skipped), and then the
/// game package starts as the top-level movie. Without a usable config file the game starts at once,
/// and its own load sequence reports the config file.
///
///     auto game = data::GameStart::start(stage, appFolder, "Data/Games/NO_02_01_G001.pkg");   // keep it
class GameStart : public rt::Object {
    RT_OBJECT(GameStart, rt::Object)

public:
    using Failure = std::function<void(const std::string&)>;

    GameStart(rt::Ptr<rt::Stage> stage, std::filesystem::path appFolder, std::string address, Failure onFailure);
    ~GameStart() override;

    /// Makes `appFolder` the app folder and starts: the config's data packages, then `address` as the
    /// top-level package (a failed load of it goes to `onFailure`, as with `rt::TopLevel::start`).
    [[nodiscard]] static rt::Ptr<GameStart> start(const rt::Ptr<rt::Stage>& stage, const std::filesystem::path& appFolder,
                                                  const std::string& address, Failure onFailure = {});

private:
    void readConfig();
    void loadCommonPackages(const load::XmlNode& config);
    void startGame();
    /// A callback that runs `step` while this start is alive.
    rt::Value guarded(std::function<void(GameStart&)> step);
    void trace(const std::string& text) const;

    rt::Ptr<rt::Stage> _stage;
    std::filesystem::path _appFolder;
    std::string _address;
    Failure _onFailure;
    rt::Ptr<load::Bank> _config;
    /// Kept for the run: the common symbols' definitions belong to its packages.
    rt::Ptr<load::Bank> _common;
    rt::Ptr<rt::PackageLoader> _topLevel;
};

}  // namespace lorvane::data
