#pragma once

namespace lorvane {

/// The language codes the app knows. The code itself is free text; the load sequence compares it with
/// `FR`, and the menu app produces `CA`, `US` or `FR`.
struct LanguageCode {
    static constexpr const char* CA = "CA";
    static constexpr const char* GB = "GB";
    static constexpr const char* US = "US";
    static constexpr const char* FR = "FR";
};

}  // namespace lorvane
