/*
 * Checks how addresses are turned into files of a temporary app folder, and how a data loader
 * reports reading them. Each loader test writes its files, attaches a Recorder, calls load and
 * then turns the loop by hand, so the log shows on which turn an event came. Files::main() and
 * Loop::main() are shared by the tests: the base folder, the injected faults and the pending tasks
 * live there and not in the loader. A test makes its TempAppFolder first, because the files and
 * addresses that follow depend on it.
 */
#include "runtime/load/Files.hpp"

#include <gtest/gtest.h>

#include "runtime/load/DataLoader.hpp"
#include "runtime/load/LoadEvents.hpp"
#include "tests/runtime/load/TempAppFolder.hpp"

namespace rt {
namespace {

using Status = Files::Resolution::Status;

// Both the text of an address and the real place of the file count. An address whose steps leave
// the folder gives an empty relative path, while one that leaves it through a link keeps its path,
// as "Data/link.txt" does.
TEST(Files, ResolvesAddressesInsideTheAppFolderOnly) {
    testing::TempAppFolder app("resolve");
    app.write("Config.ssf", "<config/>");
    app.write("Data/Games/G 1.pkg", "<package/>");
    app.write("Data/Common.pkg", "<package/>");
    const auto secret = app.writeOutside("secret.txt", "no");
    std::filesystem::create_symlink(secret, app.root() / "Data/link.txt");
    // Data/up leads to the folder above the app folder, so Data/up/secret.txt has no ".." in it
    // and still ends at the outside file.
    std::filesystem::create_directory_symlink(app.root().parent_path(), app.root() / "Data/up");
    // A link whose target lies inside is allowed, and it resolves to the link's own path, not to
    // Config.ssf.
    std::filesystem::create_symlink(app.root() / "Config.ssf", app.root() / "Data/inside.ssf");

    struct Case {
        std::string base, address;
        Status status;
        std::string relative;
    } cases[] = {
        {"", "Config.ssf", Status::Ok, "Config.ssf"},
        {"", "Config.ssf?v=3&x=..", Status::Ok, "Config.ssf"},
        {"", "Data/Games/G%201.pkg", Status::Ok, "Data/Games/G 1.pkg"},
        {"", "Data\\Common.pkg", Status::Ok, "Data/Common.pkg"},
        {"", "./Data//Games/../Common.pkg", Status::Ok, "Data/Common.pkg"},
        {"Data/Games", "../../Config.ssf", Status::Ok, "Config.ssf"},
        {"Data/Games", "../Common.pkg", Status::Ok, "Data/Common.pkg"},
        {"", "Data/inside.ssf", Status::Ok, "Data/inside.ssf"},
        {"", "../secret.txt", Status::Outside, ""},
        {"", "Data/../../secret.txt", Status::Outside, ""},
        {"", "%2e%2e/secret.txt", Status::Outside, ""},
        {"Data/Games", "../../../secret.txt", Status::Outside, ""},
        {"", secret.string(), Status::Outside, ""},
        {"", "file:///etc/passwd", Status::Outside, ""},
        {"", "Data/link.txt", Status::Outside, "Data/link.txt"},
        {"", "Data/up/secret.txt", Status::Outside, "Data/up/secret.txt"},
        {"", "Missing.pkg", Status::Missing, "Missing.pkg"},
        {"", "Data", Status::Missing, "Data"},
        {"", "Config.ssf%00.png", Status::Missing, ""},
        {"", "", Status::Missing, ""},
    };
    for (const auto& c : cases) {
        // The base belongs to the shared Files object, so it is set anew for each case. From
        // Data/Games, two ".." steps reach the app folder and a third one leaves it.
        Files::main().setBaseFolder(c.base);
        const auto r = Files::main().resolve(c.address);
        EXPECT_EQ(r.status, c.status) << c.base << " | " << c.address;
        EXPECT_EQ(r.relative, c.relative) << c.base << " | " << c.address;
    }
}

// An escape needs two hex digits. "%zz" has none and "%4" has one, so both stay as written;
// "%C3%A9" becomes two raw bytes, which are one letter in UTF-8.
TEST(Files, PercentDecodingLeavesBrokenEscapesAlone) {
    EXPECT_EQ(percentDecode("a%20b%2Fc"), "a b/c");
    EXPECT_EQ(percentDecode("100%"), "100%");
    EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(percentDecode("%C3%A9"), "\xC3\xA9");
}

// Records every event of a data loader as one line.
struct Recorder {
    std::vector<std::string> log;
    // The listeners keep a pointer to this recorder, so it must stay alive and in place while the
    // loader can still report.
    void attach(const Ptr<DataLoader>& loader) {
        for (const char* type : {Event::OPEN, Event::COMPLETE})
            loader->addEventListener(type, listener<Event>([this](Event& e) { log.push_back(e.type()); }));
        loader->addEventListener(ProgressEvent::PROGRESS, listener<ProgressEvent>([this](ProgressEvent& e) {
            log.push_back("progress " + numberToString(e.bytesLoaded) + "/" + numberToString(e.bytesTotal));
        }));
        loader->addEventListener(IOErrorEvent::IO_ERROR, listener<IOErrorEvent>([this](IOErrorEvent& e) {
            log.push_back("ioError " + e.text);
        }));
        loader->addEventListener(SecurityErrorEvent::SECURITY_ERROR,
                                 listener<SecurityErrorEvent>([this](SecurityErrorEvent& e) { log.push_back("securityError " + e.text); }));
    }
};

TEST(DataLoader, ReportsOpenProgressAndCompleteOnLaterTurnsInChunks) {
    testing::TempAppFolder app("chunks");
    // Two full chunks and ten bytes over make three reads, the last one of ten bytes.
    const std::string big(Files::CHUNK_SIZE * 2 + 10, 'x');
    app.write("Lang/big.lang", big);
    auto loader = make<DataLoader>();
    Recorder rec;
    rec.attach(loader);
    loader->load("Lang/big.lang");
    EXPECT_TRUE(rec.log.empty()) << "nothing is reported inside load";

    // One runDue is one turn: the first brings open, the second the first chunk.
    Loop::main().runDue();
    EXPECT_EQ(rec.log, std::vector<std::string>{"open"});
    Loop::main().runDue();
    ASSERT_EQ(rec.log.size(), 2u) << "one chunk per turn";
    // Runs the turns that are left without moving the clock: two more chunks, then complete.
    Loop::main().advance(0);
    const std::string total = std::to_string(big.size());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"open", "progress " + std::to_string(Files::CHUNK_SIZE) + "/" + total,
                                                 "progress " + std::to_string(2 * Files::CHUNK_SIZE) + "/" + total,
                                                 "progress " + total + "/" + total, "complete"}));
    EXPECT_EQ(loader->text(), big);
    EXPECT_EQ(loader->bytesLoaded(), static_cast<double>(big.size()));
}

TEST(DataLoader, FailuresAndInjectedFaultsArriveAsEvents) {
    testing::TempAppFolder app("faults");
    app.write("ok.txt", "hello");
    app.write("Audio/a.mp3", "mp3");
    app.writeOutside("secret.txt", "no");
    auto& files = Files::main();
    // The file exists, so the read error in the log can come from the fault alone.
    files.injectFault("Audio/*", {FileFault::Kind::IoError});
    // No file matches this pattern, and the log still shows the refusal instead of "no such file":
    // the fault is applied first.
    files.injectFault("refused*", {FileFault::Kind::SecurityError});
    // The query is part of what the pattern is matched with, so plain "ok.txt" still delivers its
    // five bytes.
    files.injectFault("ok.txt?empty", {FileFault::Kind::Empty});

    // A failed load logs its error and nothing else, not even open. An empty file still reports
    // one progress, 0/0, before complete.
    struct Case {
        std::string address;
        std::vector<std::string> log;
    } cases[] = {
        {"missing.txt", {"ioError Cannot load \"missing.txt\": no such file."}},
        {"../secret.txt", {"ioError Cannot load \"../secret.txt\": the address leaves the app folder."}},
        {"Audio/a.mp3", {"ioError Cannot load \"Audio/a.mp3\": read error."}},
        {"refused.txt", {"securityError Cannot load \"refused.txt\": the load was refused."}},
        {"ok.txt?empty", {"open", "progress 0/0", "complete"}},
        {"ok.txt", {"open", "progress 5/5", "complete"}},
    };
    for (const auto& c : cases) {
        auto loader = make<DataLoader>();
        Recorder rec;
        rec.attach(loader);
        loader->load(c.address);
        EXPECT_TRUE(rec.log.empty()) << c.address;
        Loop::main().advance(0);
        EXPECT_EQ(rec.log, c.log) << c.address;
    }
}

TEST(DataLoader, LatencyDelaysTheOpenOnTheVirtualClock) {
    testing::TempAppFolder app("latency");
    app.write("slow.txt", "abc");
    // Kind::None leaves the result alone and adds the delay: 499 is one short of it, and the next
    // step of 1 reaches 500.
    Files::main().injectFault("slow.*", {FileFault::Kind::None, 500});
    auto loader = make<DataLoader>();
    Recorder rec;
    rec.attach(loader);
    loader->load("slow.txt");
    Loop::main().advance(499);
    EXPECT_TRUE(rec.log.empty());
    Loop::main().advance(1);
    EXPECT_EQ(rec.log.front(), "open");
    Loop::main().advance(0);
    EXPECT_EQ(rec.log.back(), "complete");
    EXPECT_EQ(loader->text(), "abc");
}

TEST(DataLoader, CloseAndReloadDropTheEarlierRead) {
    testing::TempAppFolder app("close");
    app.write("a.txt", "A");
    app.write("b.txt", "B");
    auto loader = make<DataLoader>();
    Recorder rec;
    rec.attach(loader);
    loader->load("a.txt");
    // The second load replaces the first before any turn has run, so the log holds one open and
    // the text is B's.
    loader->load("b.txt");
    Loop::main().advance(0);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"open", "progress 1/1", "complete"}));
    EXPECT_EQ(loader->text(), "B");

    rec.log.clear();
    loader->load("a.txt");
    loader->close();
    Loop::main().advance(0);
    EXPECT_TRUE(rec.log.empty());

    // A loader dropped mid-load is simply gone; its read does not outlive it.
    make<DataLoader>()->load("a.txt");
    Loop::main().advance(0);
    // With no task left, nothing in the loop can still reach the dropped loader.
    EXPECT_FALSE(Loop::main().hasTasks());
}

}  // namespace
}  // namespace rt
