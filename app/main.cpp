// The lorvane executable: reads the command line, sets up the application and the stage, and runs
// them in a window or headless.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/app/Application.hpp"
#include "runtime/audio/AudioDevice.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/audio/sdl/SdlAudioDevice.hpp"
#include "runtime/app/InputScript.hpp"
#include "runtime/app/LaunchOptions.hpp"
#include "runtime/backend/headless/HeadlessRunner.hpp"
#include "runtime/backend/sdl/SdlWindow.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/TopLevel.hpp"
#include "src/AppSetup.hpp"
#include "src/data/GameStart.hpp"

namespace {

/// Set by a headless run: what a failed load of the top-level package does.
std::function<void(const std::string&)> topLevelFailed;

int runHeadless(const rt::Ptr<rt::Stage>& stage, const rt::LaunchOptions& options) {
    rt::InputScript script;
    if (!options.inputFile.empty()) {
        std::string error;
        auto loaded = rt::InputScript::load(options.inputFile, error);
        if (!loaded) {
            std::fprintf(stderr, "lorvane: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }
    // The virtual device plays as the run's clock passes, into --audio-out, and hears --mic. A write to
    // --audio-out can fail at the open, while the run plays or at the close: each fails the run.
    std::string audioOutError;
    rt::HeadlessRunner* running = nullptr;
    rt::SoundMixer::useDevice(rt::audio::makeVirtualDevice({options.audioOut, options.mic, [&](const std::string& error) {
        if (running) running->reportFailure(error);
        else audioOutError = error;
    }}));
    rt::HeadlessRunner runner(stage, options, std::move(script));
    if (!audioOutError.empty()) runner.reportFailure(audioOutError);
    audioOutError.clear();
    running = &runner;
    topLevelFailed = [&runner](const std::string& text) { runner.fail(text); };
    int status = runner.run();
    topLevelFailed = nullptr;
    running = nullptr;
    rt::SoundMixer::closeDevice();
    if (!audioOutError.empty()) {
        std::fprintf(stderr, "lorvane: %s\n", audioOutError.c_str());
        status = 1;
    }
    return status;
}

int runWindow(const rt::Ptr<rt::Stage>& stage) {
    std::string error;
    auto window = rt::SdlWindow::open(stage, error);
    if (!window) {
        std::fprintf(stderr,
                     "lorvane: no display to open a window on (%s).\n"
                     "Run it headless instead, for example:\n"
                     "  ./run --headless --seconds 5 --screenshot-at 1 shot.png\n",
                     error.c_str());
        return 1;
    }
    rt::SoundMixer::useDevice(rt::audio::openSystemDevice());
    const int status = window->run();
    rt::SoundMixer::closeDevice();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = rt::LaunchOptions::parse(args, error);
    if (!parsed) {
        std::fprintf(stderr, "lorvane: %s\n%s", error.c_str(), rt::LaunchOptions::usage().c_str());
        return 2;
    }
    if (parsed->help) {
        std::fputs(rt::LaunchOptions::usage().c_str(), stdout);
        return 0;
    }
    rt::LaunchOptions::setCurrent(*parsed);
    const rt::LaunchOptions& options = rt::LaunchOptions::current();

    auto& app = rt::Application::current();
    if (options.osName) app.setOsName(*options.osName);
    if (options.touch) app.setTouchscreenType(*options.touch);

    // Sounds loaded by address read through the app folder's files, like every other load.
    rt::Sound::setAddressReader([](const std::string& address, auto onBytes, auto onError) {
        rt::Files::ReadHandlers handlers;
        handlers.onComplete = std::move(onBytes);
        handlers.onIoError = onError;
        handlers.onSecurityError = onError;
        rt::Files::main().read(address, std::move(handlers));
    });

    auto stage = rt::make<rt::Stage>();
    // The top-level package's main object goes on the stage once its package is in: the app's classes
    // are known before that.
    lorvane::installApp();
    const std::string address =
        rt::TopLevel::address(options.appDir, options.module, options.game, options.package, error);
    if (address.empty()) {
        std::fprintf(stderr, "lorvane: %s\n", error.c_str());
        return 2;
    }
    const auto failed = [](const std::string& text) {
        if (topLevelFailed) topLevelFailed(text);
    };
    // A game by itself needs the common packages its symbols nest before its own package loads.
    rt::Ptr<rt::PackageLoader> topLevel;
    rt::Ptr<lorvane::data::GameStart> game;
    if (!options.game.empty()) game = lorvane::data::GameStart::start(stage, options.appDir, address, failed);
    else topLevel = rt::TopLevel::start(stage, options.appDir, address, failed);

    return options.headless ? runHeadless(stage, options) : runWindow(stage);
}
