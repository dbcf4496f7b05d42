/*
 * Checks how command-line words become launch options. parse takes the arguments without the
 * program name and returns the options, or nothing along with a message. Rules that span several
 * options are covered too, such as the run length and input options needing --headless.
 */
#include "runtime/app/LaunchOptions.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LaunchOptions, ReadsEveryOption) {
    std::string error;
    auto o = rt::LaunchOptions::parse(
        {"--app",   "fixtures/app",    "--game",     "NO_02_01_G001", "--headless",      "--seconds",
         "2.5",     "--realtime",      "--input",    "steps.txt",     "--screenshot-at", "0.5",
         "a.png",   "--screenshot-at", "1",          "b.png",         "--audio-out",     "out.wav",
         "--mic",   "in.wav",          "--save-dir", "saved",         "--os-name",       "iPad OS",
         "--touch", "finger"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->appDir, "fixtures/app");
    EXPECT_EQ(o->game, "NO_02_01_G001");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seconds, 2.5);
    // Stays unset rather than 0, since a run is given either frames or seconds.
    EXPECT_FALSE(o->frames);
    EXPECT_TRUE(o->realtime);
    EXPECT_EQ(o->inputFile, "steps.txt");
    // --screenshot-at takes two values, a time and a file, and repeating it adds a shot instead of
    // replacing the earlier one.
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[1].seconds, 1);
    EXPECT_EQ(o->screenshots[1].file, "b.png");
    EXPECT_EQ(o->audioOut, "out.wav");
    EXPECT_EQ(o->mic, "in.wav");
    EXPECT_EQ(o->saveDir, "saved");
    EXPECT_EQ(o->osName, "iPad OS");
    EXPECT_EQ(o->touch, rt::TouchscreenType::Finger);

    auto plain = rt::LaunchOptions::parse({"Data/Other.pkg"}, error);
    ASSERT_TRUE(plain);
    // A word without a leading option is the package to start. The other fields keep their
    // defaults, such as "content" for the app folder.
    EXPECT_EQ(plain->package, "Data/Other.pkg");
    EXPECT_EQ(plain->appDir, "content");
    EXPECT_FALSE(plain->headless);
}

TEST(LaunchOptions, RefusesMistakesWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "0"}, "--frames needs a whole number above 0, not \"0\""},
        {{"--headless", "--frames", "3x"}, "--frames needs a whole number above 0, not \"3x\""},
        {{"--headless", "--seconds", "-1"}, "--seconds needs a number of seconds, not \"-1\""},
        {{"--headless", "--frames", "3", "--seconds", "1"}, "give --frames or --seconds, not both"},
        {{"--headless", "--screenshot-at", "1"}, "--screenshot-at needs a value"},
        {{"--touch", "pen"}, "--touch is finger, stylus or none, not \"pen\""},
        {{"--module", "NO_01", "--game", "G"}, "start one thing: --module, --game or a package"},
        {{"a.pkg", "b.pkg"}, "one package to start, not \"a.pkg\" and \"b.pkg\""},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"--frames", "3"}, "--frames, --seconds, --realtime, --input and --screenshot-at need --headless"},
    };
    // A number must use up its whole word, so "3x" is refused and not read as 3. A time without a
    // file leaves --screenshot-at short of a value, and --frames 3 is well formed but still
    // refused without --headless.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(rt::LaunchOptions::parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
