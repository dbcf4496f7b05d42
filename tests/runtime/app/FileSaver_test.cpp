/*
 * Checks where saved bytes end up and which events tell of it. The fixture logs the type of each
 * select, complete, cancel and ioError event in order, and the tests compare that log after
 * turning the loop, because save only starts the work. Headless saves finish within one turn;
 * dialog saves put a fake zenity on PATH and turn until the saver is no longer busy.
 */
#include "runtime/app/FileSaver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/testing/Harness.hpp"
#include "tests/runtime/app/FakePrograms.hpp"

namespace fs = std::filesystem;
using rt::testing::FakePrograms;

namespace {

class FileSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        saver = rt::make<rt::FileSaver>();
        for (const char* type : {rt::Event::SELECT, rt::Event::COMPLETE, rt::Event::CANCEL, rt::IOErrorEvent::IO_ERROR})
            saver->addEventListener(type, rt::Callback([this](const rt::Args& a) {
                events.push_back(a.at(0).as<rt::Event>()->type());
                return rt::Value();
            }));
    }
    static void headless(const std::string& saveDir) { FakePrograms::headless(saveDir); }
    static std::string readAll(const fs::path& p) { return FakePrograms::read(p); }
    // Each step moves the harness clock 100 ms while the helper runs in real time. After 30 real
    // seconds the wait ends anyway, so a hung helper shows up as a failed event check.
    void runUntilDone() {
        FakePrograms::runUntil([this] { return !saver->busy(); }, [this] { h.advance(100); });
    }

    rt::testing::Harness h;
    FakePrograms fakes{"saver"};
    // Built from fakes.dir, so it must stay declared after fakes. Nothing here creates the folder:
    // tests that put files in it do so first, and the first test leaves that to the saver.
    const fs::path dir = fakes.dir / "files";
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
    fs::create_directories(dir);
    // save still returns true for these names; the refusal comes a turn later as a lone ioError,
    // unlike a failed write, which sends select first.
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
    fs::create_directories(dir);
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_directories(dir / "saves");
    fs::create_symlink(outside, dir / "saves" / "recorded.wav");
    headless((dir / "saves").string());
    saver->save({'x'}, "recorded.wav");
    h.advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"select", "ioError"}));
    // Had the link been followed, this file would now hold "x".
    EXPECT_EQ(readAll(outside), "keep");
}

TEST_F(FileSaverTest, AFailedSaveIsSaidOnStandardError) {
    fs::create_directories(dir);
    std::ofstream(dir / "a-file") << "x";
    fs::create_directories(dir / "linked");
    fs::create_symlink(dir / "a-file", dir / "linked" / "récit.wav");
    struct Case {
        fs::path saveDir;
        std::string name, why;
    } cases[] = {
        {dir / "a-file", "recorded.wav", "Not a directory"},
        {dir / "linked", "récit.wav", "Too many levels of symbolic links"},
    };
    // The first save folder is a regular file, so a path below it fails with ENOTDIR. The second
    // holds a link where the file would go, and not following it gives ELOOP. The reason in the
    // message is the system's own text.
    for (const auto& c : cases) {
        headless(c.saveDir.string());
        events.clear();
        ::testing::internal::CaptureStderr();
        saver->save({'x'}, c.name);
        h.advance(1);
        EXPECT_EQ(events, (std::vector<std::string>{"select", "ioError"}));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "lorvane: Save: can not write \"" + (c.saveDir / c.name).string() + "\": " + c.why + "\n");
    }
    EXPECT_EQ(readAll(dir / "a-file"), "x");
}

TEST_F(FileSaverTest, OnlyARegularFileIsWritten) {
    // A FIFO without a reader would block the open for ever; a device is no file either.
    fs::create_directories(dir / "saves");
    ASSERT_EQ(mkfifo((dir / "saves" / "recorded.wav").c_str(), 0644), 0);
    headless((dir / "saves").string());
    saver->save({'x'}, "recorded.wav");
    h.advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"select", "ioError"}));

    events.clear();
    fakes.add("zenity", "/dev/null\n");
    // Default options are not headless, so this save goes through the dialog, whose answer names a
    // device. Writing to /dev/null would succeed, so only a check of the file type can give
    // ioError.
    rt::LaunchOptions window;
    rt::LaunchOptions::setCurrent(window);
    saver->save({'x'}, "recorded.wav");
    runUntilDone();
    EXPECT_EQ(events, (std::vector<std::string>{"select", "ioError"}));
}

TEST_F(FileSaverTest, WithoutASaveFolderNothingIsSaved) {
    headless("");
    saver->save({'x'}, "recorded.wav");
    h.advance(1);
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
}

TEST_F(FileSaverTest, TheDialogsChoiceIsWrittenAndTheNameReachesItAsOneArgument) {
    fs::create_directories(dir);
    const std::string chosen = (dir / "my file.wav").string();
    // The answer ends in a newline, as zenity's does; the saver has to drop it but keep the space
    // inside the name.
    fakes.add("zenity", chosen + "\n");
    saver->save({'o', 'k'}, "a b;$(touch pwned).wav");
    runUntilDone();
    EXPECT_EQ(events, (std::vector<std::string>{"select", "complete"}));
    EXPECT_EQ(readAll(chosen), "ok");
    EXPECT_EQ(saver->path(), chosen);
    // The fake prints one argument per line, so the closing newline proves that the name was not
    // split at its space or semicolon.
    EXPECT_NE(fakes.args("zenity").find("--filename=a b;$(touch pwned).wav\n"), std::string::npos);
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FileSaverTest, ClosingTheDialogCancels) {
    fakes.add("zenity", "", 1);
    saver->save({'x'}, "recorded.wav");
    runUntilDone();
    // An exit status of 1 with no answer sends cancel alone, without select.
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    EXPECT_EQ(saver->path(), "");
}

}  // namespace
