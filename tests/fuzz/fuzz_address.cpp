// The address resolver: whatever an address says, what resolves lies inside the app folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/load/Files.hpp"
#include "tests/fuzz/FuzzInput.hpp"

namespace {

namespace fs = std::filesystem;

/// A small app folder with a file, a folder, a link inside and a link that points out.
const fs::path& appFolder() {
    static const fs::path root = [] {
        const fs::path top = fs::temp_directory_path() / ("lorvane-fuzz-address-" + std::to_string(::getpid()));
        fs::remove_all(top);
        fs::create_directories(top / "app/Data/Games");
        fs::create_directories(top / "outside");
        std::ofstream(top / "app/Config.ssf") << "<config/>";
        std::ofstream(top / "app/Data/Games/G1.pkg") << "<package/>";
        std::ofstream(top / "outside/secret.txt") << "secret";
        fs::create_symlink(top / "outside", top / "app/Data/out");
        fs::create_symlink("Games/G1.pkg", top / "app/Data/inside.pkg");
        rt::Files::main().setAppFolder(top / "app");
        rt::Files::main().setBaseFolder("Data/Games");
        return fs::canonical(top / "app");
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = appFolder();
    const rt::Files::Resolution r = rt::Files::main().resolve(fuzz::text(data, size));
    if (!r.ok()) return 0;
    const std::string real = fs::canonical(r.path).string();
    if (real.compare(0, root.string().size(), root.string()) != 0 || !fs::is_regular_file(real)) std::abort();
    return 0;
}
