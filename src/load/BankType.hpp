#pragma once

namespace lorvane::load {

/// The keys of the bank tables (`Global.bank`, `Global.bankCommon`, `Config.bank`).
struct BankType {
    /// Movie packages: configuration, common and module animations, speech clips, games, loading
    /// symbols, sound packages.
    static constexpr const char* ANIMATION = "animation";
    /// No bank; the work-item type of the generated "clickBtnBelow" items.
    static constexpr const char* SPEECH = "speech";
    static constexpr const char* AUDIO = "audio";
    static constexpr const char* LANG = "lang";
    /// The configuration file and the module script.
    static constexpr const char* SCRIPT = "script";
    /// No bank.
    static constexpr const char* BYTES = "bytes";
};

}  // namespace lorvane::load
