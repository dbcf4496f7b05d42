#pragma once

namespace lorvane::load {

/// The keys of the bank tables (`Global::bank`, `Global::bankCommon`, `Config::bank`).
struct BankType {
    static constexpr const char* ANIMATION = "animation";
    static constexpr const char* SPEECH = "speech";
    static constexpr const char* AUDIO = "audio";
    static constexpr const char* LANG = "lang";
    static constexpr const char* SCRIPT = "script";
    static constexpr const char* BYTES = "bytes";
};

}  // namespace lorvane::load
