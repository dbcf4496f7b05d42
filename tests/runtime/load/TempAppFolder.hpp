#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/time/Loop.hpp"

namespace rt::testing {

/// A fresh app folder under the build tree for one test, made the app folder of `Files::main()`, with a
/// reset loop, main class domain and fault list; removed again at the end of the test.
class TempAppFolder {
public:
    explicit TempAppFolder(const std::string& name) {
        _outer = std::filesystem::path(LORVANE_BINARY_DIR) / "test-app-folders" / ("rt-load-" + name);
        std::filesystem::remove_all(_outer);
        _root = _outer / "app";
        std::filesystem::create_directories(_root);
        Loop::main().reset();
        Files::main().setAppFolder(_root);
        Files::main().clearFaults();
        ClassDomain::resetMain();
    }
    ~TempAppFolder() {
        Files::main().clearFaults();
        Loop::main().reset();
        std::filesystem::remove_all(_outer);
    }

    /// Writes `text` to the app-relative `path`, making its folders.
    void write(const std::string& path, const std::string& text) const {
        const auto full = _root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    /// Writes `text` to a file beside the app folder, outside it.
    std::filesystem::path writeOutside(const std::string& name, const std::string& text) const {
        const auto full = _outer / name;
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }
    [[nodiscard]] const std::filesystem::path& root() const { return _root; }

private:
    std::filesystem::path _outer;
    std::filesystem::path _root;
};

}  // namespace rt::testing
