#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt {
class ClassDomain;
class Object;
struct Package;
struct SymbolDef;
}

namespace lorvane::tools {

/// What the checker found at one place of the app folder.
struct Finding {
    /// Relative to the app folder ("Data/Common.pkg"); "" for the folder as a whole.
    std::string file;
    /// 1-based; 0 when the finding is about the whole file.
    int line = 0;
    std::string message;
    /// Errors make the check fail; notes only inform (a class that is not built yet, say).
    bool error = true;

    /// "file:line: error: message", the form compilers use, so editors jump to it.
    [[nodiscard]] std::string text() const;
};

/// Checks an app folder the way the app will use it: loads every package and makes every symbol;
/// checks that the text ids the config, the scripts, the packages and the code name have a text in
/// every language and a sound; that the classes the scripts name exist, that each speech item names a
/// clip of its slide in the module's speeches symbol and each func item an operation of the module
/// root; and renders the shared packages' symbols into contact sheets, one PNG per package.
///
///     ContentChecker checker("content");
///     for (const Finding& f : checker.run()) std::cerr << f.text() << "\n";
///     checker.writeSheets("build/content-sheets");
///
/// The app's classes must be registered first (lorvane::installApp()); a symbol whose class is not
/// registered yet stays a plain clip and is noted, not failed.
class ContentChecker {
public:
    /// The language codes a variant file may carry, and whether the plain (English) text may stand in
    /// for a missing one.
    static const std::map<std::string, bool>& languages();
    /// Text ids the app's code names; each needs a common text and a sound.
    static const std::vector<std::string>& codeTextIds();
    /// Effects the app's code plays; each needs a common sound.
    static const std::vector<std::string>& codeSoundIds();

    /// `pendingClasses`: a file of class names (one a line, "#" comments) that are being built; a
    /// package that fails only for one of them is noted, not failed. None: every class must exist.
    explicit ContentChecker(std::filesystem::path app, std::filesystem::path pendingClasses = {});
    ~ContentChecker();

    /// Runs every check (again from the start when called again); the findings in the order found.
    /// Points the runtime's files (rt::Files::main()) at the app folder.
    std::vector<Finding> run();
    /// Renders the symbols of the shared packages (Data/*.pkg) into DIR/PACKAGE.png; the paths written.
    std::vector<std::filesystem::path> writeSheets(const std::filesystem::path& dir);
    /// Everything found so far, sheet drawing included.
    [[nodiscard]] const std::vector<Finding>& findings() const { return _findings; }

private:
    struct LanguageFile;
    struct Texts;

    void error(const std::string& file, int line, const std::string& message) { add(file, line, message, true); }
    void note(const std::string& file, int line, const std::string& message) { add(file, line, message, false); }
    void add(const std::string& file, int line, const std::string& message, bool error);

    void readPendingClasses();
    void readConfig();
    void readLanguages();
    void loadPackages();
    void makeSymbols();
    void checkCommonTexts();
    void checkScripts();
    /// The text ids the module's speech clips are named by.
    void checkSpeechClips(const std::string& module, const std::set<std::string>& texts,
                          const std::map<std::string, bool>& sounds);

    /// The module's speeches symbol, null when no package has it.
    [[nodiscard]] const rt::SymbolDef* speechesSymbol(const std::string& module) const;
    /// Whether the speech item `name` finds its clip on the frame of the label `slide`.
    [[nodiscard]] static bool hasSpeechClip(const rt::SymbolDef& speeches, const std::string& slide, const std::string& name);
    /// A module root of the module (its own class, else the base every root has); null when none is made.
    [[nodiscard]] std::shared_ptr<rt::Object> makeModuleRoot(const std::string& module) const;
    [[nodiscard]] bool hasClass(const std::string& name) const;
    [[nodiscard]] bool hasSound(const std::string& folder, const std::string& id, bool multiLang) const;
    [[nodiscard]] std::string relative(const std::filesystem::path& path) const;

    std::filesystem::path _app;
    std::filesystem::path _pendingFile;
    std::set<std::string> _pending;
    std::vector<Finding> _findings;
    std::shared_ptr<rt::ClassDomain> _domain;
    /// Loaded packages by address, in load order.
    std::vector<std::pair<std::string, std::shared_ptr<const rt::Package>>> _packages;
    /// Language files by plain name ("Common", "NO_02_01"): the plain file and its variants.
    std::map<std::string, std::vector<LanguageFile>> _languageFiles;
    /// The common sounds of the config's <audio> list: id -> multi_lang.
    std::map<std::string, bool> _commonSounds;
    std::map<std::string, int> _commonSoundLines;
    std::string _commonSoundFolder;
    std::string _commonLanguage;
    /// Languages that have a variant of the common file.
    std::set<std::string> _commonVariants;
};

}  // namespace lorvane::tools
