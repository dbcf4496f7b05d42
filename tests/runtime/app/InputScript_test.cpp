/*
 * Pins the text format of input scripts: a line holds a time in seconds, a step name and its
 * arguments, and comments and blank lines are skipped. parse returns the steps sorted by time, or
 * nothing along with a message naming the line; load adds the path and refuses anything but a
 * regular file within the size limit. Messages are compared in full, so rewording one means
 * changing its case here.
 */
#include "runtime/app/InputScript.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Kind = rt::InputStep::Kind;

TEST(InputScript, ReadsTimedStepsInTimeOrder) {
    std::string error;
    auto s = rt::InputScript::parse(
        "# a comment\n"
        "\n"
        "1.5 wheel 400 300 -3\n"
        "0.5  down 10 20\n"
        "  0.5 up 10.5 20\n"
        "2 key Enter\n"
        "2 key a\n"
        "2 key 112\n"
        "2.5 text hello  world\n"
        "3 deactivate\n"
        "3.5 activate\n"
        "4 screenshot shots/one.png\n"
        "5 quit\n"
        "1 click 100 550\n"
        "1 move 1 2\n",
        error);
    ASSERT_TRUE(s) << error;
    // Fifteen lines less the comment and the blank one.
    ASSERT_EQ(s->steps.size(), 13u);
    const auto& st = s->steps;
    EXPECT_EQ(st[0].kind, Kind::Down);
    // Seconds in the text become milliseconds in the step: 0.5 is stored as 500.
    EXPECT_EQ(st[0].at, 500);
    EXPECT_EQ(st[1].kind, Kind::Up) << "same time: file order";
    EXPECT_EQ(st[1].x, 10.5);
    // Click and move stand last in the text but are due at 1 s, so they sort ahead of the wheel at
    // 1.5 s and keep their own order.
    EXPECT_EQ(st[2].kind, Kind::Click);
    EXPECT_EQ(st[3].kind, Kind::Move);
    EXPECT_EQ(st[4].kind, Kind::Wheel);
    EXPECT_EQ(st[4].delta, -3);
    EXPECT_EQ(st[5].keyCode, 13u);
    // A single character sets both codes: 65 is the key, shared by a and A, and 97 is the
    // character "a" itself.
    EXPECT_EQ(st[6].keyCode, 65u);
    EXPECT_EQ(st[6].charCode, 97u);
    EXPECT_EQ(st[7].keyCode, 112u);
    // Several digits are read as a key code, which types no character.
    EXPECT_EQ(st[7].charCode, 0u);
    EXPECT_EQ(st[8].text, "hello  world");
    EXPECT_EQ(st[9].kind, Kind::Deactivate);
    EXPECT_EQ(st[10].kind, Kind::Activate);
    EXPECT_EQ(st[11].text, "shots/one.png");
    EXPECT_EQ(st[12].kind, Kind::Quit);
    // Lines are counted from 1 in the source text, comment and blank line included, and sorting
    // does not change them.
    EXPECT_EQ(st[12].line, 13);
}

TEST(InputScript, RefusesMistakesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"soon click 1 2", "line 1: a step starts with its time in seconds, not \"soon\""},
        {"-1 quit", "line 1: a step starts with its time in seconds, not \"-1\""},
        {"\n1 tap 1 2", "line 2: unknown step \"tap\""},
        {"1 click 1", "line 1: click needs x and y"},
        {"1 wheel 1 2", "line 1: wheel needs x, y and lines"},
        {"1 key", "line 1: key needs a character, a key code or a key name, not \"\""},
        {"1 key Hyper", "line 1: key needs a character, a key code or a key name, not \"Hyper\""},
        {"1 text", "line 1: text needs the text to type"},
        {"1 screenshot", "line 1: screenshot needs a file"},
        {"1 quit now", "line 1: more than quit takes: \"now\""},
        {"1 key 5e9", "line 1: key code \"5e9\" is out of range"},
        {"1 wheel 0 0 3e9", "line 1: wheel turn \"3e9\" is out of range"},
        {"1 wheel 0 0 -3e9", "line 1: wheel turn \"-3e9\" is out of range"},
    };
    // The last three cases are well-formed numbers, so they get the range message: 5e9 is above
    // the largest unsigned 32-bit value, and 3e9 lies outside the signed range either way.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(rt::InputScript::parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(rt::InputScript::load("/nonexistent/steps.txt", error));
    EXPECT_EQ(error, "can not read the input script /nonexistent/steps.txt: No such file or directory");
    // From a file, the message names it too.
    const std::string path = std::string(LORVANE_BINARY_DIR) + "/input-out-of-range.txt";
    std::ofstream(path) << "# keys\n1 key 5e9\n";
    EXPECT_FALSE(rt::InputScript::load(path, error));
    EXPECT_EQ(error, path + ", line 2: key code \"5e9\" is out of range");
}

TEST(InputScript, ReadsOnlyARegularFileOfBoundedSize) {
    // A folder once ran as an empty script; /dev/zero read until memory ran out.
    const std::string dir = std::string(LORVANE_BINARY_DIR) + "/input-script-files";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/huge.txt") << "1 quit\n";
    // The file grows to one byte over the limit while its first line stays a valid step, so only
    // its size can be the reason for the refusal.
    std::filesystem::resize_file(dir + "/huge.txt", rt::InputScript::MAX_FILE_BYTES + 1);
    for (auto [path, why] : {std::pair<std::string, std::string>{dir, "a folder, not a file"},
                             {"/dev/zero", "not a regular file"},
                             {dir + "/huge.txt", "larger than 16777216 bytes"}}) {
        std::string error;
        EXPECT_FALSE(rt::InputScript::load(path, error)) << path;
        EXPECT_EQ(error, "can not read the input script " + path + ": " + why);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
