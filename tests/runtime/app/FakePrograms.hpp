#pragma once
// Stand-ins for the helper programs the runtime starts (zenity, lp, lpstat), first on PATH for one
// test: each records its arguments, one per line, in NAME.args, prints NAME.answer and exits with the
// status in NAME.status (0 when none). Also a folder of its own and headless launch options.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "runtime/app/LaunchOptions.hpp"

namespace rt::testing {

class FakePrograms {
public:
    explicit FakePrograms(const std::string& tag)
        : dir(std::filesystem::temp_directory_path() / ("lorvane-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "bin");
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        ::setenv("PATH", ((dir / "bin").string() + ":" + _oldPath).c_str(), 1);
    }
    ~FakePrograms() {
        ::setenv("PATH", _oldPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }

    /// Puts a stand-in for `name` on PATH.
    void add(const std::string& name, const std::string& answer = "", int status = 0) {
        const auto bin = dir / "bin";
        std::ofstream(bin / name) << "#!/bin/sh\nhere=$(dirname \"$0\")\n"
                                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/" << name << ".args\"\n"
                                     "cat \"$here/" << name << ".answer\"\nexit $(cat \"$here/" << name << ".status\")\n";
        std::filesystem::permissions(bin / name, std::filesystem::perms::owner_all);
        std::ofstream(bin / (name + ".answer")) << answer;
        std::ofstream(bin / (name + ".status")) << status;
    }
    /// The arguments the stand-in got, one per line ("" when it did not run).
    [[nodiscard]] std::string args(const std::string& name) const { return read(dir / "bin" / (name + ".args")); }

    [[nodiscard]] static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void headless(const std::string& saveDir) {
        LaunchOptions o;
        o.headless = true;
        o.saveDir = saveDir;
        LaunchOptions::setCurrent(o);
    }
    /// Turns the loop until `done` holds: the helper is another process, so this waits for it (bounded,
    /// never a set time).
    template <class Done, class Advance>
    static void runUntil(Done done, Advance advance) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < giveUp) advance();
    }

    std::filesystem::path dir;

private:
    std::string _oldPath;
};

}  // namespace rt::testing
