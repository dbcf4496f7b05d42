#include "runtime/app/FileSaver.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/app/LaunchOptions.hpp"
#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/testing/Harness.hpp"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lorvane-saver-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        saver = rt::make<rt::FileSaver>();
        for (const char* type : {rt::Event::SELECT, rt::Event::COMPLETE, rt::Event::CANCEL, rt::IOErrorEvent::IO_ERROR})
            saver->addEventListener(type, rt::Callback([this](const rt::Args& a) {
                events.push_back(a.at(0).as<rt::Event>()->type());
                return rt::Value();
            }));
    }
    void TearDown() override { fs::remove_all(dir); }
    void headless(const std::string& saveDir) {
        rt::LaunchOptions o;
        o.headless = true;
        o.saveDir = saveDir;
        rt::LaunchOptions::setCurrent(o);
    }

    rt::testing::Harness h;
    fs::path dir;
    rt::Ptr<rt::FileSaver> saver;
    std::vector<std::string> events;
};

TEST_F(FileSaverTest, HeadlessRunsSaveIntoTheSaveFolderOnALaterTurn) {
    headless((dir / "out").string());
    ASSERT_TRUE(saver->save({'R', 'I', 'F', 'F'}, "recorded.wav"));
    EXPECT_TRUE(events.empty()) << "nothing is sent inside save";
    EXPECT_FALSE(saver->save({'x'}, "other.wav")) << "one save at a time";
    h.advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"select", "complete"}));
    EXPECT_EQ(readAll(dir / "out" / "recorded.wav"), "RIFF");
    EXPECT_EQ(saver->name(), "recorded.wav");
    EXPECT_FALSE(saver->busy());
}

TEST_F(FileSaverTest, ANameThatLeavesTheFolderIsRefused) {
    headless(dir.string());
    for (const char* name : {"../escape.wav", "sub/inner.wav", "/tmp/abs.wav", "..", ".", ""}) {
        events.clear();
        ASSERT_TRUE(saver->save({'x'}, name));
        h.advance(1);
        EXPECT_EQ(events, std::vector<std::string>{"ioError"}) << name;
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.wav"));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileSaverTest, ALinkInTheFilesPlaceIsNotFollowed) {
    headless(dir.string());
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_directories(dir / "saves");
    fs::create_symlink(outside, dir / "saves" / "recorded.wav");
    headless((dir / "saves").string());
    saver->save({'x'}, "recorded.wav");
    h.advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"select", "ioError"}));
    EXPECT_EQ(readAll(outside), "keep");
}

TEST_F(FileSaverTest, WithoutASaveFolderNothingIsSaved) {
    headless("");
    saver->save({'x'}, "recorded.wav");
    h.advance(1);
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
}

// A stand-in for zenity on PATH: it records its arguments one per line and answers as told.
class SaveDialogTest : public FileSaverTest {
protected:
    void SetUp() override {
        FileSaverTest::SetUp();
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "zenity") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                                         "cat \"$(dirname \"$0\")/answer\" 2>/dev/null\nexit $(cat \"$(dirname \"$0\")/status\")\n";
        fs::permissions(bin / "zenity", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + _oldPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", _oldPath.c_str(), 1);
        FileSaverTest::TearDown();
    }
    void answer(const std::string& path, int status) {
        std::ofstream(dir / "bin" / "answer") << path << "\n";
        std::ofstream(dir / "bin" / "status") << status;
    }
    // The dialog is another process: turn the loop until it has answered (bounded, never a set time).
    void runUntilDone() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (saver->busy() && std::chrono::steady_clock::now() < giveUp) h.advance(100);
    }

private:
    std::string _oldPath;
};

TEST_F(SaveDialogTest, TheChosenFileIsWrittenAndTheNameReachesTheDialogAsOneArgument) {
    const std::string chosen = (dir / "my file.wav").string();
    answer(chosen, 0);
    saver->save({'o', 'k'}, "a b;$(touch pwned).wav");
    runUntilDone();
    EXPECT_EQ(events, (std::vector<std::string>{"select", "complete"}));
    EXPECT_EQ(readAll(chosen), "ok");
    EXPECT_EQ(saver->path(), chosen);
    EXPECT_NE(readAll(dir / "bin" / "args").find("--filename=a b;$(touch pwned).wav\n"), std::string::npos);
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(SaveDialogTest, ClosingTheDialogCancels) {
    answer("", 1);
    saver->save({'x'}, "recorded.wav");
    runUntilDone();
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    EXPECT_EQ(saver->path(), "");
}

}  // namespace
