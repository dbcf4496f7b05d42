/*
 * Opens, checks and reads a file through one descriptor, so the file checked is the file read even
 * if the path is replaced meanwhile. The size reported by fstat only sets the first buffer; end of
 * file decides the real length.
 */
#include "runtime/core/RegularFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below, after the error text has been taken from errno.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat file {};
    if (fstat(fd, &file) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(file.st_mode)) {
        error = S_ISDIR(file.st_mode) ? "a folder, not a file" : "not a regular file";
        return false;
    }
    const auto tooLarge = [&] {
        out.clear();
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    };
    if (static_cast<std::uintmax_t>(file.st_size) > maxBytes) return tooLarge();
    // A file that grows while it is read is cut off at the limit, not followed.
    out.resize(static_cast<std::size_t>(file.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            if (out.size() > maxBytes) return tooLarge();
            // One byte past the limit is enough to detect excess. With maxBytes 100 and 100 bytes
            // read, the buffer grows to 101: a read of 0 ends the file, a read of 1 refuses it.
            out.resize(std::min(maxBytes + 1, out.size() + 65536));
        }
        const ssize_t n = read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            out.clear();
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes) return tooLarge();
    out.resize(done);
    return true;
}

}  // namespace rt
