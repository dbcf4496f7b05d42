/*
 * Turns the launch choices into one package address and starts that package on the stage. The
 * address step takes the first choice given, in the order module, game, path, and answers a bad
 * one with an error text and an empty address. The start step sets the app folder, attaches the
 * failure and frame rate listeners and only then begins the load, so the listeners are in place
 * before the loader has anything to report.
 */
#include "runtime/load/TopLevel.hpp"

#include <cctype>

#include "runtime/core/Trace.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/load/LoadEvents.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/Package.hpp"
#include "runtime/load/PackageLoader.hpp"

namespace rt {

namespace {
// Ids name files: letters, digits, "_" and "-" only, so an id can not lead out of its folder.
bool plainName(const std::string& id) {
    if (id.empty()) return false;
    // The cast keeps bytes above 0x7F from reaching isalnum as negative values, for which it is
    // not defined.
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}
}  // namespace

std::string TopLevel::address(const std::filesystem::path& appFolder, const std::string& module, const std::string& game,
                              const std::string& path, std::string& error) {
    if (!module.empty()) {
        if (plainName(module)) return module + ".pkg";
        error = "--module takes a module id such as NO_02_01, not \"" + module + "\"";
        return {};
    }
    if (!game.empty()) {
        if (plainName(game)) return "Data/Games/" + game + ".pkg";
        error = "--game takes a game id such as NO_02_01_G001, not \"" + game + "\"";
        return {};
    }
    if (path.empty()) return MENU_PACKAGE;
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(appFolder, ec);
    const auto file = std::filesystem::weakly_canonical(path, ec);
    // With the app folder /app, /app/Data/a.pkg becomes Data/a.pkg, while /other/a.pkg becomes
    // ../other/a.pkg and is refused for its first part.
    const auto relative = file.lexically_relative(root);
    if (ec || relative.empty() || *relative.begin() == "..") {
        error = "the package " + path + " is not inside the app folder " + appFolder.string();
        return {};
    }
    return relative.generic_string();
}

Ptr<PackageLoader> TopLevel::start(const Ptr<Stage>& stage, const std::filesystem::path& appFolder, const std::string& address,
                                   std::function<void(const std::string&)> onFailure) {
    Files::main().setAppFolder(appFolder);
    auto loader = make<PackageLoader>();
    // Held weakly, so the INIT listener does not keep the stage alive; once the stage is gone the
    // frame rate step is skipped.
    std::weak_ptr<Stage> weakStage = stage;
    auto& info = *loader->loadInfo();
    auto failed = [onFailure = std::move(onFailure)](const std::string& text) {
        trace(text);
        if (onFailure) onFailure(text);
    };
    info.addEventListener(IOErrorEvent::IO_ERROR, listener<IOErrorEvent>([failed](IOErrorEvent& e) { failed(e.text); }));
    info.addEventListener(SecurityErrorEvent::SECURITY_ERROR,
                          listener<SecurityErrorEvent>([failed](SecurityErrorEvent& e) { failed(e.text); }));
    // The stage runs at the top-level package's frame rate.
    info.addEventListener(Event::INIT, listener<Event>([weakStage](Event& e) {
        auto stage = weakStage.lock();
        auto target = e.target();
        auto* loadInfo = dynamic_cast<LoadInfo*>(target.get());
        if (stage && loadInfo && loadInfo->package()) stage->setFrameRate(loadInfo->package()->frameRate);
    }));
    loader->loadTopLevel(address, stage);
    return loader;
}

}  // namespace rt
