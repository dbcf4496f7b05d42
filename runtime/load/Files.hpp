#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

/// A failure or a delay that tests inject for the addresses that match a pattern.
struct FileFault {
    enum class Kind {
        None,           ///< no failure: only the latency applies
        IoError,        ///< the read fails with an input-output error
        SecurityError,  ///< the read is refused at start
        Empty,          ///< the read succeeds with zero bytes
    };
    Kind kind = Kind::None;
    /// Milliseconds on the loop's clock before the read opens.
    double latencyMs = 0;
};

/// The app folder as the root of every address. An address is resolved by dropping its "?query",
/// decoding its percent escapes, taking "\" as "/" and normalising it against the base folder (the
/// top-level package's folder); an address that leaves the app folder (by "..", an absolute path or a
/// link pointing out) or names no regular file fails. Reads run on the loop a chunk per turn, so a long
/// file never holds the loop up, and report only on later turns. Main thread only.
///
///     auto& files = rt::Files::main();
///     files.setAppFolder("content");
///     files.read("Data/Common.pkg", {.onComplete = [](std::vector<std::uint8_t> bytes) { ... },
///                                     .onIoError = [](const std::string& text) { rt::trace(text); }});
///     files.injectFault("Audio/*", {rt::FileFault::Kind::IoError});   // tests
class Files {
public:
    /// The bytes read at a time, one chunk per turn of the loop.
    static constexpr std::size_t CHUNK_SIZE = 256 * 1024;

    /// What `resolve` found for an address.
    struct Resolution {
        enum class Status { Ok, Outside, Missing };
        Status status = Status::Missing;
        /// The file on disk (Ok only).
        std::filesystem::path path;
        /// The address normalised against the app folder, with "/" separators ("Data/Common.pkg"); empty
        /// when the address leaves the folder.
        std::string relative;
        [[nodiscard]] bool ok() const { return status == Status::Ok; }
    };

    /// What a read reports, each on a later turn of the loop: open, then progress (bytes so far and in
    /// all) after every chunk, then complete with the bytes; or one of the two errors, whose text names
    /// the address.
    struct ReadHandlers {
        std::function<void()> onOpen;
        std::function<void(std::size_t loaded, std::size_t total)> onProgress;
        std::function<void(std::vector<std::uint8_t> bytes)> onComplete;
        std::function<void(const std::string& text)> onIoError;
        std::function<void(const std::string& text)> onSecurityError;
    };
    using ReadId = std::uint64_t;

    Files();
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    /// The files of the running app.
    [[nodiscard]] static Files& main();

    /// The app folder (the working folder until set). Reset the base folder to the root.
    void setAppFolder(const std::filesystem::path& folder);
    [[nodiscard]] const std::filesystem::path& appFolder() const { return _root; }
    /// The folder, relative to the app folder, that relative addresses start from: the top-level
    /// package's folder ("Data/Games" for a game package run by itself; "" for the root).
    void setBaseFolder(std::string_view folder);
    [[nodiscard]] const std::string& baseFolder() const { return _base; }

    [[nodiscard]] Resolution resolve(std::string_view address) const;

    /// Starts reading `address`; nothing is reported before the call returns.
    ReadId read(std::string address, ReadHandlers handlers);
    /// Stops a read: none of its handlers runs afterwards. Unknown or finished reads are ignored.
    void cancel(ReadId id);
    /// Reads a whole file at once (tools, start-up); false with `error` naming the address when it fails.
    bool readNow(std::string_view address, std::vector<std::uint8_t>& bytes, std::string& error) const;

    /// Tests: from now on the addresses matching `pattern` ("*" any run of characters, "?" one) fail or
    /// wait as `fault` says. The pattern is matched against the address as given and against its
    /// normalised form; the latest matching pattern wins.
    void injectFault(std::string pattern, FileFault fault);
    void clearFaults();

    /// The text of the error for an address that did not resolve.
    [[nodiscard]] static std::string errorText(std::string_view address, const Resolution& r);

private:
    struct Read;
    [[nodiscard]] const FileFault* faultFor(std::string_view address, const std::string& relative) const;
    void step(ReadId id);

    std::filesystem::path _root;
    std::filesystem::path _canonicalRoot;
    std::string _base;
    std::vector<std::pair<std::string, FileFault>> _faults;
    std::unordered_map<ReadId, std::unique_ptr<Read>> _reads;
    ReadId _nextId = 1;
};

/// Decodes "%xx" escapes (UTF-8 bytes); a "%" not followed by two hex digits stays as it is.
[[nodiscard]] std::string percentDecode(std::string_view text);
/// True when `text` matches the glob `pattern` ("*" and "?").
[[nodiscard]] bool globMatch(std::string_view pattern, std::string_view text);

}  // namespace rt
