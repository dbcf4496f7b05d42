#pragma once
// The fixture app folder tests/fixtures/modules with its sounds, and a fresh run of the hub for loading
// it. Shared by the load tests and the chain benchmark.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/audio/Sound.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::testkit {

/// A fresh run of the app for the load tests: the hub's and the configuration's run-long state back
/// to their defaults, the main class domain new, the loading symbols' classes registered and sounds
/// read through the app folder.
inline void freshRun() {
    Global::resetVar();
    Global::bankCommon.reset();
    Global::isLoadCommonAnimation = false;
    Global::runStandalone = true;
    Global::multiLang = Global::multiLangCommon = false;
    Global::loadingScreenSlot().install(nullptr);
    Global::loadingScreenSlot().forget();
    Global::fillTextHook = nullptr;
    Global::fillTextInitializeHook = nullptr;
    utils::Func::exitHooks = {};
    utils::Func::gc();
    Config::bank.reset();
    Config::debug = std::make_shared<ConfigDebug>();
    Config::asynchronousLoading = false;
    Config::sameLoadingScreen = Config::sameSummaryScreen = true;
    Config::pathSeparator = Config::languageCode = Config::audioExtension = Config::dataExtension = "";
    Config::setLanguageSeparator("");
    rt::ClassDomain::resetMain();
    Global::setMainDomain(rt::ClassDomain::main());
    display::LoadingScreen::registerClasses(rt::ClassRegistry::main());
    rt::Sound::setAddressReader([](const std::string& address, std::function<void(std::vector<std::uint8_t>)> onBytes,
                                   std::function<void(const std::string&)> onError) {
        rt::Files::main().read(address, {.onOpen = {}, .onProgress = {}, .onComplete = std::move(onBytes),
                                         .onIoError = onError, .onSecurityError = onError});
    });
}

/// A copy of tests/fixtures/modules under the build tree, made the app folder, with the sounds that
/// the scripts name written as short files. Removed at the end.
class ModuleFolder {
public:
    explicit ModuleFolder(const std::string& name) {
        // One folder per process: ctest runs the tests of a suite in parallel processes.
        _root = std::filesystem::path(LORVANE_BINARY_DIR) / "test-app-folders" / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        std::filesystem::copy(std::filesystem::path(LORVANE_SOURCE_DIR) / "tests/fixtures/modules", _root,
                              std::filesystem::copy_options::recursive);
        for (const char* sound : {"Common/click", "Common/star", "M1/m1_001", "M2/m2_001", "M5/m5_001",
                                  "M5/m5_002", "M5/click"})
            writeSound(sound);
        for (int i = 1; i <= 80; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "M12/m12_%03d", i);
            writeSound(name);
        }
        rt::Files::main().setAppFolder(_root);
        rt::Files::main().clearFaults();
    }
    ~ModuleFolder() {
        rt::Files::main().clearFaults();
        std::filesystem::remove_all(_root);
    }
    /// Replaces the app-relative file `path` with `text`.
    void write(const std::string& path, const std::string& text) const {
        std::ofstream(_root / path, std::ios::binary) << text;
    }

private:
    /// A twentieth of a second of a quiet tone, as WAV bytes (the decoder tells the kind by content).
    void writeSound(const std::string& name) const {
        auto path = _root / "Audio" / (name + ".mp3");
        std::filesystem::create_directories(path.parent_path());
        const std::uint32_t rate = 44100, samples = rate / 20, dataBytes = samples * 2;
        std::string wav = "RIFF";
        auto put = [&wav](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        put(36 + dataBytes, 4);
        wav += "WAVEfmt ";
        put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
        wav += "data";
        put(dataBytes, 4);
        for (std::uint32_t i = 0; i < samples; ++i) put(static_cast<std::uint16_t>(i % 64 < 32 ? 800 : -800), 2);
        std::ofstream(path, std::ios::binary) << wav;
    }
    std::filesystem::path _root;
};

}  // namespace lorvane::testkit
