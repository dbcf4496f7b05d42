#pragma once
// A fresh run of the app on a copy of the fixture app folder tests/fixtures/lesson: a headless stage on
// the virtual clock, the hub, the configuration and the class domains as at start-up, the app's
// classes installed. Tests start the top-level package of a hosting mode and advance the clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "runtime/load/Files.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/load/TopLevel.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/AppSetup.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/WorkFlow.hpp"
#include "src/data/GameStart.hpp"
#include "src/utils/SlideControl.hpp"
#include "tests/src/HubFixture.hpp"
#include "tests/src/load/ModuleFixture.hpp"

namespace lorvane::testing {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = std::filesystem::path(LORVANE_BINARY_DIR) / "test-app-folders" /
                ("lesson-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        std::filesystem::copy(std::filesystem::path(LORVANE_SOURCE_DIR) / "tests/fixtures/lesson", _root,
                              std::filesystem::copy_options::recursive);
        emptyHubSlots();
        testkit::freshRun();
        Global::clearLoadPattern();
        Global::disableTime = 0;
        Global::enterFrameList.clear();
        Global::transitions.reset();
        Global::avatar.clear();
        Config::sameIntroScreen = true;
        rt::Files::main().setAppFolder(_root);
        rt::Files::main().clearFaults();
        installApp();
    }

    void TearDown() override {
        _loader.reset();
        _game.reset();
        Global::resetVar();
        utils::Func::gc();
        rt::Files::main().clearFaults();
        std::filesystem::remove_all(_root);
    }

    /// Starts `address` as the top-level package, as the executable does.
    void startTopLevel(const std::string& address) { _loader = rt::TopLevel::start(harness.stagePtr(), _root, address); }
    /// Starts the game package `address` by itself, as the executable's `--game` does.
    void startGame(const std::string& address) { _game = data::GameStart::start(harness.stagePtr(), _root, address); }
    /// Replaces the app-relative file `path` with `text`.
    void write(const std::string& path, const std::string& text) const { std::ofstream(_root / path, std::ios::binary) << text; }
    /// Replaces the first `from` in the app-relative file `path` with `to`.
    void editFile(const std::string& path, const std::string& from, const std::string& to) {
        std::ifstream in(_root / path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        const auto at = content.find(from);
        ASSERT_NE(at, std::string::npos) << path << ": " << from;
        content.replace(at, from.size(), to);
        write(path, content);
    }
    /// The same in the module script.
    void editScript(const std::string& from, const std::string& to) { editFile("Script/LS_01_01.xml", from, to); }
    /// Advances the clock in steps of 50 ms until a trace contains `trace` (at or after `from`), 20 s at most.
    void advanceUntil(const std::string& trace, int from = 0) {
        for (int i = 0; i < 400 && find(trace, from) < 0; ++i) harness.advance(50);
        ASSERT_GE(find(trace, from), 0) << trace;
    }

    [[nodiscard]] bool traced(const std::string& text) const { return harness.traced(text); }
    [[nodiscard]] int count(const std::string& text) const {
        int n = 0;
        for (const auto& t : harness.traces()) n += t == text;
        return n;
    }
    /// The position of the first trace that contains `part` at or after `from`; -1 when none.
    [[nodiscard]] int find(const std::string& part, int from = 0) const {
        const auto& traces = harness.traces();
        for (int i = std::max(from, 0); i < static_cast<int>(traces.size()); ++i)
            if (traces[static_cast<std::size_t>(i)].find(part) != std::string::npos) return i;
        return -1;
    }
    [[nodiscard]] std::string slideName() const { return Global::slideControl()->getCurrentSlideName(); }

    rt::testing::Harness harness;
    rt::Ptr<rt::PackageLoader> _loader;
    rt::Ptr<data::GameStart> _game;
    std::filesystem::path _root;
};

}  // namespace lorvane::testing
