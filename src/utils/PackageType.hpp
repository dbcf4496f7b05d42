#pragma once

namespace lorvane::utils {

/// The prefixes of the full class names looked up in loaded packages: prefix + id.
struct PackageType {
    static constexpr const char* GAMES = "com.lorvane.data.games.";
    static constexpr const char* SYMBOLS = "com.lorvane.data.symbols.";
    static constexpr const char* SPEECHES = "com.lorvane.data.speeches.";
    static constexpr const char* ACTIVITIES = "com.lorvane.activities.";
    static constexpr const char* DISPLAY = "com.lorvane.display.";
};

}  // namespace lorvane::utils
