#pragma once

namespace lorvane::load {

/// The full class names of the three loader kinds a bank makes its loader objects from.
struct BankLoadType {
    /// Text or raw bytes.
    static constexpr const char* DATA = "com.lorvane.load.URLLoader";
    /// Movie packages and images.
    static constexpr const char* DISPLAY_OBJECT = "com.lorvane.load.Loader";
    static constexpr const char* SOUND = "com.lorvane.media.Sound";
};

}  // namespace lorvane::load
