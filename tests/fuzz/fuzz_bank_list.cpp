// Bank lists: a batch of any XML list (or a list given by name) loads to its end, the items that name
// no file failing as errors, in a small app folder.
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/load/Files.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Config.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/load/XmlNode.hpp"
#include "tests/fuzz/FuzzInput.hpp"

namespace {

namespace fs = std::filesystem;

void makeAppFolder() {
    // The static initialiser runs once per process, so all inputs share one folder. The process id
    // keeps parallel runs apart, and remove_all clears what an earlier process with the same id
    // left.
    static const bool made = [] {
        const fs::path root = fs::temp_directory_path() / ("lorvane-fuzz-bank-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Lang");
        std::ofstream(root / "Lang/Common.xml") << "<lang><text id=\"a\">A</text></lang>";
        // The name carries the separator and language code set below; change them together.
        std::ofstream(root / "Lang/M1_en.xml") << "<lang/>";
        rt::Files::main().setAppFolder(root);
        lorvane::Config::pathSeparator = "/";
        lorvane::Config::setLanguageSeparator("_");
        lorvane::Config::languageCode = "en";
        return true;
    }();
    (void)made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietTraces();
    makeAppFolder();
    using namespace lorvane::load;
    const auto input = fuzz::text(data, size);
    std::string error;
    XmlNode list = XmlNode::parse(input, error);
    auto bank = rt::make<Bank>(BankLoadType::DATA, "xml", "Lang");
    bank->setIgnoreErr(true);
    bool done = false;
    try {
        const auto onDone = rt::Callback::from([&done] { done = true; });
        // Input that does not parse as XML is not wasted: its raw text becomes the list's name.
        if (list) bank->load(list, onDone);
        else bank->load(rt::Value(std::string(input)), onDone);
        // Nothing else drives the loop here, so it is advanced by hand, at most 200 times, which
        // keeps an unfinished load from hanging the run.
        for (int turn = 0; turn < 200 && !done; ++turn) rt::Loop::main().advance(100);
    } catch (const std::exception&) {
    }
    // Reached after an exception too. The main loop outlives this call, while the callback refers
    // to the local `done`, so pending work must not carry over into the next input.
    bank->gc();
    rt::Loop::main().reset();
    return 0;
}
