#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "src/ConfigDebug.hpp"

#include "src/load/XmlNode.hpp"

namespace lorvane {

namespace load {
class Bank;
using BankTable = std::map<std::string, rt::Ptr<Bank>, std::less<>>;
}  // namespace load

/// The app's settings, with built-in defaults that the config file ("Config.ssf") replaces once per run
/// through `assign`. Every setting is a plain static field read directly by its users; nothing resets
/// them.
///
///     Config::assign(configDocument);        // after the config file has loaded
///     std::string file = name + Config::languageSeparator() + Config::languageCode;
class Config {
public:
    Config() = delete;

    static constexpr const char* FONT_LIBRARY_NAME = "FontLibrary";
    static constexpr const char* CONFIG_FILE_NAME = "Config";
    static constexpr const char* CONFIG_FILE_EXTENSION = "ssf";

    // ---- language
    /// Appended after the language separator to the names of multi-language files.
    static inline std::string languageCode;
    static inline bool teacherMode = false;
    /// The separator between a file name and the language code, percent-encoded as a URI component
    /// (the stored text is kept as given). Each read traces the encoding.
    [[nodiscard]] static std::string languageSeparator();
    static void setLanguageSeparator(std::string separator) { _languageSeparator = std::move(separator); }

    // ---- loading
    /// Between the folder parts of a file address.
    static inline std::string pathSeparator;
    /// Accepted and kept; nothing reads it.
    static inline std::string fileNameSeparator;
    /// True: a module starts once its first two slides' files are in; false: once all are.
    static inline bool asynchronousLoading = false;
    /// Copied into every game when it is made.
    static inline bool gameModelling = false;

    // ---- movie packages
    static inline std::string dataExtension;
    static inline std::string dataPath;
    static inline std::string animationPath;
    static inline std::string gamePath;
    static inline std::string dataCommonTip;
    static inline std::string dataTip;

    // ---- sounds
    /// Equal to `dataExtension`: sounds come as sound packages instead of files.
    static inline std::string audioExtension;
    static inline std::string audioPath;
    static inline std::string audioSuffix;
    static inline std::string audioCommonTip;
    static inline std::string audioTip;

    // ---- language files and scripts
    static inline std::string languageExtension;
    static inline std::string languagePath;
    static inline std::string scriptExtension;
    static inline std::string scriptPath;

    // ---- screens
    /// True: one common loading screen (`loadingFileName`); false: module id + `loadingSuffix`.
    static inline bool sameLoadingScreen = true;
    /// True: the generated summary slide goes before the last slide.
    static inline bool sameSummaryScreen = true;
    /// True: the common intro screen opens each module whose avatar is not "None".
    static inline bool sameIntroScreen = true;
    /// Accepted and kept; nothing reads it.
    static inline std::string introFileName;
    static inline std::string loadingFileName;
    static inline std::string loadingSuffix;
    static inline std::string speechesSuffix;
    /// Accepted and kept; nothing reads it.
    static inline std::string titleSuffix;
    /// Counter icon when the module script names none; empty: the module's own.
    static inline std::string defaultBottomCounter;

    // ---- not settings
    /// The configuration banks by bank type; none until the first load, then kept for the whole run.
    static inline std::shared_ptr<load::BankTable> bank;
    /// The debug switches, made at start-up.
    static inline std::shared_ptr<ConfigDebug> debug = std::make_shared<ConfigDebug>();

    /// Applies the config file held in `bank` under "script", when it is there.
    static void assign();
    /// Applies a config file's root element: every `config` child, then every `debug` child, each
    /// setting named by its `id` taking the text converted to the setting's type (yes-no: "true" in any
    /// case; else the text as it stands). A later duplicate wins; unknown ids are ignored.
    static void assign(const load::XmlNode& root);

private:
    static inline std::string _languageSeparator;
};

/// The text percent-encoded as a URI component: letters, digits and - _ . ! ~ * ' ( ) stay, every other
/// byte of its UTF-8 form becomes "%" and two upper-case hex digits.
[[nodiscard]] std::string encodeURIComponent(const std::string& text);

}  // namespace lorvane
