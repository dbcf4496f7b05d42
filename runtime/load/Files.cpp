/*
 * Turns addresses into files under the app folder and reads them in chunks on the loop. `read`
 * resolves the address, picks an injected fault and schedules the first `step`; each `step` then
 * opens the file or takes one chunk, and schedules the next until the read completes or fails.
 * Running reads live in `_reads` by id, and handlers may cancel or start reads, so an entry is
 * looked up again after a handler has run. `readNow` shares the resolving but bypasses the loop
 * and the faults.
 */
#include "runtime/load/Files.hpp"

#include <fstream>
#include <system_error>

#include "runtime/time/Loop.hpp"

namespace rt {

namespace fs = std::filesystem;

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isAbsolute(std::string_view path) {
    if (!path.empty() && path.front() == '/') return true;
    // A drive letter ("C:/...") or a scheme ("file:...") points outside the app folder as well.
    const auto colon = path.find(':');
    const auto slash = path.find('/');
    // A colon counts only before the first slash: "C:/a" is absolute, while "Data/a:b" is a
    // relative path with a colon in a name.
    return colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash);
}

// Appends the segments of `path` to `segments`; false when ".." climbs above the first segment.
bool appendSegments(std::string_view path, std::vector<std::string>& segments) {
    // Empty and "." segments are dropped and ".." removes the one before: "Data//./Games/../a.pkg"
    // gives "Data", "a.pkg".
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty()) return false;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.emplace_back(segment);
        }
        start = end + 1;
    }
    return true;
}

// Compares whole path components, not characters, so "/app2/x" is not taken to be inside "/app".
bool isInside(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r) return false;
    return true;
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For "%20", hi is 2 and lo is 0, which makes byte 32, a space.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Walks both texts once and remembers just the latest "*". On a mismatch that star takes one more
// character and matching resumes after it. With "a*c" and "abcc" the star first takes "b", matches
// the first "c", finds text left over, then takes "bc" and matches the last "c".
bool globMatch(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The state of one read between turns. `total` is the size expected, `bytes` what has arrived, and
// `task` the scheduled step that `cancel` must stop.
struct Files::Read {
    std::string address;
    ReadHandlers handlers;
    Resolution resolution;
    FileFault fault;
    std::ifstream stream;
    bool opened = false;
    std::size_t total = 0;
    std::vector<std::uint8_t> bytes;
    Loop::TaskId task = 0;
};

Files::Files() { setAppFolder(fs::current_path()); }
Files::~Files() {
    // The scheduled steps capture `this`, so none may outlive the object.
    for (auto& [id, read] : _reads) Loop::main().cancel(read->task);
}

Files& Files::main() {
    static Files files;
    return files;
}

void Files::setAppFolder(const fs::path& folder) {
    std::error_code ec;
    _root = fs::absolute(folder, ec).lexically_normal();
    // The root is kept in two forms: `_root` to build paths from, and this one, with links
    // followed, to compare resolved files with. If the app folder is itself reached through a
    // link, its files would seem to lie outside `_root`.
    _canonicalRoot = fs::weakly_canonical(_root, ec);
    if (ec) _canonicalRoot = _root;
    _base.clear();
}

void Files::setBaseFolder(std::string_view folder) {
    std::vector<std::string> segments;
    std::string cleaned(folder);
    for (char& c : cleaned)
        if (c == '\\') c = '/';
    // A base that is absolute or climbs out falls back to the app folder itself.
    if (isAbsolute(cleaned) || !appendSegments(cleaned, segments)) segments.clear();
    _base.clear();
    for (const auto& s : segments) _base += (_base.empty() ? "" : "/") + s;
}

Files::Resolution Files::resolve(std::string_view address) const {
    Resolution r;
    // The query is cut before decoding, so an escaped "%3F" stays part of the file name.
    // Backslashes are replaced after it, so "%5C" separates folders too.
    std::string path = percentDecode(address.substr(0, address.find('?')));
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.find('\0') != std::string::npos) return r;
    std::vector<std::string> segments;
    // The base goes in first, so ".." may climb out of the base but not out of the app folder:
    // with base "Data/Games", "../Common.pkg" gives "Data/Common.pkg".
    if (isAbsolute(path) || !appendSegments(_base, segments) || !appendSegments(path, segments)) {
        r.status = Resolution::Status::Outside;
        return r;
    }
    // Filled in before the disk is looked at, so that faults can match the normalised form of a
    // file that does not exist.
    for (const auto& s : segments) r.relative += (r.relative.empty() ? "" : "/") + s;
    if (segments.empty()) return r;

    const fs::path full = _root / fs::path(r.relative);
    std::error_code ec;
    // Follows links, which the check on segments cannot see; a missing file fails here and stays
    // Missing.
    const fs::path real = fs::canonical(full, ec);
    if (ec) return r;
    if (!isInside(real, _canonicalRoot)) {
        r.status = Resolution::Status::Outside;
        return r;
    }
    if (!fs::is_regular_file(real, ec)) return r;
    r.status = Resolution::Status::Ok;
    r.path = real;
    return r;
}

std::string Files::errorText(std::string_view address, const Resolution& r) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on "\"" + std::string(...).
    std::string quoted(1, '"');
    quoted.append(address).push_back('"');
    if (r.status == Resolution::Status::Outside) return "Cannot load " + quoted + ": the address leaves the app folder.";
    return "Cannot load " + quoted + ": no such file.";
}

const FileFault* Files::faultFor(std::string_view address, const std::string& relative) const {
    // Walked from the back so that the latest injected match wins.
    for (auto it = _faults.rbegin(); it != _faults.rend(); ++it)
        if (globMatch(it->first, address) || (!relative.empty() && globMatch(it->first, relative))) return &it->second;
    return nullptr;
}

void Files::injectFault(std::string pattern, FileFault fault) { _faults.emplace_back(std::move(pattern), fault); }
void Files::clearFaults() { _faults.clear(); }

Files::ReadId Files::read(std::string address, ReadHandlers handlers) {
    auto read = std::make_unique<Read>();
    read->resolution = resolve(address);
    // The fault is copied, so later `injectFault` or `clearFaults` calls do not affect this read
    // or leave it with a dangling pointer.
    if (const FileFault* fault = faultFor(address, read->resolution.relative)) read->fault = *fault;
    read->address = std::move(address);
    read->handlers = std::move(handlers);
    const ReadId id = _nextId++;
    read->task = Loop::main().schedule(read->fault.latencyMs, [this, id] { step(id); });
    _reads.emplace(id, std::move(read));
    return id;
}

void Files::cancel(ReadId id) {
    auto it = _reads.find(id);
    if (it == _reads.end()) return;
    Loop::main().cancel(it->second->task);
    _reads.erase(it);
}

void Files::step(ReadId id) {
    auto it = _reads.find(id);
    if (it == _reads.end()) return;
    Read& read = *it->second;
    const auto fail = [&](bool security, const std::string& text) {
        // The handler is moved out before the erase, which destroys `read`. By the time it runs,
        // the read is gone and a `cancel` from inside it does nothing.
        auto handler = security ? std::move(read.handlers.onSecurityError) : std::move(read.handlers.onIoError);
        _reads.erase(id);
        if (handler) handler(text);
    };
    using Kind = FileFault::Kind;

    if (!read.opened) {
        if (read.fault.kind == Kind::SecurityError)
            return fail(true, "Cannot load \"" + read.address + "\": the load was refused.");
        if (read.fault.kind == Kind::IoError) return fail(false, "Cannot load \"" + read.address + "\": read error.");
        if (read.fault.kind != Kind::Empty) {
            if (!read.resolution.ok()) return fail(false, errorText(read.address, read.resolution));
            read.stream.open(read.resolution.path, std::ios::binary);
            std::error_code ec;
            const auto size = fs::file_size(read.resolution.path, ec);
            if (!read.stream || ec) return fail(false, "Cannot load \"" + read.address + "\": read error.");
            read.total = static_cast<std::size_t>(size);
            // A byte to spare: readers that parse the bytes in place end them with a NUL.
            read.bytes.reserve(read.total + 1);
        }
        read.opened = true;
        // Called through a copy: if the handler cancels this read, the stored function is
        // destroyed while it runs.
        auto onOpen = read.handlers.onOpen;
        if (onOpen) onOpen();
        // The open handler may have cancelled the read.
        if (_reads.find(id) != _reads.end()) _reads[id]->task = Loop::main().callLater([this, id] { step(id); });
        return;
    }

    if (read.bytes.size() < read.total) {
        // A file of 614400 bytes takes three turns: 262144, 262144, then 90112 bytes. An empty
        // file or an Empty fault skips this block, reports progress 0 of 0 and completes in the
        // same turn.
        const std::size_t want = std::min(CHUNK_SIZE, read.total - read.bytes.size());
        const std::size_t at = read.bytes.size();
        read.bytes.resize(at + want);
        read.stream.read(reinterpret_cast<char*>(read.bytes.data() + at), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(read.stream.gcount());
        // Trims the room made for the chunk to what really arrived, so no filler bytes reach the
        // handlers.
        read.bytes.resize(at + got);
        if (got < want) {
            // The file shrank while it was read: what is there is all there is.
            if (read.stream.bad()) return fail(false, "Cannot load \"" + read.address + "\": read error.");
            read.total = read.bytes.size();
        }
    }
    auto onProgress = read.handlers.onProgress;
    if (onProgress) onProgress(read.bytes.size(), read.total);
    it = _reads.find(id);
    if (it == _reads.end()) return;
    Read& current = *it->second;
    if (current.bytes.size() < current.total) {
        current.task = Loop::main().callLater([this, id] { step(id); });
        return;
    }
    // Handler and bytes are taken out and the entry erased first, so the handler may start or
    // cancel reads freely.
    auto onComplete = std::move(current.handlers.onComplete);
    auto bytes = std::move(current.bytes);
    _reads.erase(it);
    if (onComplete) onComplete(std::move(bytes));
}

bool Files::readNow(std::string_view address, std::vector<std::uint8_t>& bytes, std::string& error) const {
    const Resolution r = resolve(address);
    if (!r.ok()) {
        error = errorText(address, r);
        return false;
    }
    std::ifstream in(r.path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "Cannot load \"" + std::string(address) + "\": read error.";
        return false;
    }
    return true;
}

}  // namespace rt
