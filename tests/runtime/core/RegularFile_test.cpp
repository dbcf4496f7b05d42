/*
 * Runs one bounded file reader over a table of paths, good and bad, made in a scratch folder under
 * the build directory. A refusal must give its exact reason and leave no bytes behind.
 */
#include "runtime/core/RegularFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

TEST(RegularFile, ReadsARegularFileOfBoundedSizeAndRefusesTheRestUnread) {
    // A folder, a FIFO without a writer and an endless device: each once aborted a run, blocked it for
    // ever or read until memory ran out.
    const std::string dir = std::string(LORVANE_BINARY_DIR) + "/regular-file-test";
    // Clears what an interrupted run left: mkfifo fails if its path already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/folder");
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    std::ofstream(dir + "/ten.txt") << "0123456789";
    std::filesystem::create_symlink(dir + "/ten.txt", dir + "/link.txt");
    // The limit is inclusive: the ten-byte file passes with 10 and is refused with 9. The last
    // field is the content on success and the error text otherwise.
    struct Case {
        std::string path;
        std::size_t max;
        bool ok;
        std::string textOrWhy;
    } cases[] = {
        {dir + "/ten.txt", 10, true, "0123456789"},
        {dir + "/link.txt", 10, true, "0123456789"},
        {dir + "/ten.txt", 9, false, "larger than 9 bytes"},
        {dir + "/folder", 100, false, "a folder, not a file"},
        {dir + "/fifo", 100, false, "not a regular file"},
        {"/dev/zero", 100, false, "not a regular file"},
        {dir + "/missing.txt", 100, false, "No such file or directory"},
    };
    for (const auto& c : cases) {
        // Starts with a stray byte, so the checks show that success replaces old content and
        // refusal clears it.
        std::vector<std::uint8_t> bytes{'x'};
        std::string error;
        EXPECT_EQ(rt::readRegularFile(c.path, c.max, bytes, error), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.textOrWhy);
        } else {
            EXPECT_EQ(error, c.textOrWhy) << c.path;
            EXPECT_TRUE(bytes.empty()) << c.path;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
