#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

/// Reads the whole of the regular file `path` when it holds at most `maxBytes`. A folder, a FIFO, a
/// device or a larger file is refused without being read (the open waits for no FIFO writer): false,
/// with `error` saying why ("not a regular file", "larger than N bytes", the system's reason).
[[nodiscard]] bool readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                                   std::string& error);

}  // namespace rt
