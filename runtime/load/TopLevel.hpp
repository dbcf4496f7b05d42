#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/core/Ptr.hpp"

namespace rt {

class PackageLoader;
class Stage;

/// The one package the executable starts as the top-level movie: the menu app's package by default,
/// a lesson module's (`--module ID`), a game package run by itself (`--game ID`) or any package by its
/// path. Its main object is on the stage while it is constructed; relative addresses resolve against
/// its folder from then on; `LoadInfo::topLevel()->url()` tells its address.
///
///     std::string error;
///     auto address = rt::TopLevel::address(appDir, module, game, path, error);
///     auto loader = rt::TopLevel::start(stage, appDir, address);   // keep it for the run
class TopLevel {
public:
    /// The menu app's package at the app folder's root.
    static constexpr const char* MENU_PACKAGE = "MobileLoader.pkg";

    /// The top-level package's address inside `appFolder`: "ID.pkg" for a module, "Data/Games/ID.pkg"
    /// for a game, `path` (absolute or from the working folder) made relative to the app folder, else
    /// the menu app. "" with `error` set when the path lies outside the app folder or an id is not a
    /// plain name.
    [[nodiscard]] static std::string address(const std::filesystem::path& appFolder, const std::string& module,
                                             const std::string& game, const std::string& path, std::string& error);

    /// Makes `appFolder` the app folder and starts loading `address` onto `stage` (the stage takes the
    /// package's frame rate). A failed load is traced, and its error text handed to `onFailure` when
    /// given. Keep the loader for the run.
    [[nodiscard]] static Ptr<PackageLoader> start(const Ptr<Stage>& stage, const std::filesystem::path& appFolder,
                                                  const std::string& address,
                                                  std::function<void(const std::string&)> onFailure = {});
};

}  // namespace rt
