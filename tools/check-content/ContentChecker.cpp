/*
 * Checks an app folder's config, language files, packages, sounds and module scripts against each
 * other and against the classes built into the program, and can draw pictures of the shared
 * packages' symbols. run() works in stages that each leave members for the later ones: the config
 * names the common language and sounds, the packages fill one class domain, and the script checks
 * look names up in all of them. Problems become findings, either errors or notes, and checking
 * goes on after them. writeSheets() draws from the packages and the domain that run() left behind,
 * so it has to come after it.
 */
#include "tools/check-content/ContentChecker.hpp"

#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "runtime/core/Trace.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/StageRenderer.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/Files.hpp"
#include "runtime/load/LoadEvents.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/Package.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/time/Loop.hpp"

namespace lorvane::tools {

namespace fs = std::filesystem;

namespace {

// Each prefix ends in its dot, so that a bare name from a script can be appended directly: GAMES +
// "AL_03_01_G001" gives "com.lorvane.data.games.AL_03_01_G001".
constexpr const char* SYMBOLS = "com.lorvane.data.symbols.";
constexpr const char* GAMES = "com.lorvane.data.games.";
constexpr const char* SPEECHES = "com.lorvane.data.speeches.";
constexpr const char* ACTIVITIES = "com.lorvane.activities.";

// A file that can't be opened reads as "", the same as an empty one. readConfig() takes that as
// "no config file", and readPendingClasses() as an empty list.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The 1-based line of a node of a document read from `source`.
int lineOf(const std::string& source, const pugi::xml_node& node) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug()));
    return 1 + static_cast<int>(std::count(source.begin(), source.begin() + std::min(offset, source.size()), '\n'));
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks ends here; past this point both searches are sure to find a
    // character. For " ab " they give 1 and 2, and substr(1, 2) is "ab".
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool isTrue(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII. Blanks are not trimmed, so " true"
    // counts as false.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    // Empty parts are dropped: "a$$b" gives "a" and "b", and an empty text gives no parts at all,
    // so loops over the result simply do nothing.
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

/// A package of the app folder's Data/ itself (not of a module's sub-folder): the ones every module shares.
bool isShared(const std::string& address) {
    // The search starts at 5, just past "Data/": "Data/Common.pkg" has no further slash and is
    // shared, while "Data/Games/AL_03_01_G001.pkg" has one and is not.
    return address.starts_with("Data/") && address.find('/', 5) == std::string::npos;
}

/// The settings the app reads from the config file; each must be given.
const std::vector<std::string>& requiredSettings() {
    // A setting counts as given when its id occurs, even with an empty value; readConfig() tests
    // presence alone.
    static const std::vector<std::string> names{
        "pathSeparator", "languageSeparator", "languageCode", "dataExtension", "dataPath", "animationPath",
        "gamePath", "audioExtension", "audioPath", "audioSuffix", "languageExtension", "languagePath",
        "scriptExtension", "scriptPath", "loadingFileName", "loadingSuffix", "speechesSuffix"};
    return names;
}

}  // namespace

std::string Finding::text() const {
    std::string where = file.empty() ? "content" : file;
    if (line > 0) where += ":" + std::to_string(line);
    return where + (error ? ": error: " : ": note: ") + message;
}

// ---- the parts of the app folder the checks share

struct ContentChecker::LanguageFile {
    std::string file;     ///< relative to the app folder
    std::string code;     ///< "" for the plain file
    std::string source;   ///< the file's text, for line numbers
    /// id -> (text, line)
    std::map<std::string, std::pair<std::string, int>> items;
};

// The keys serve twice: as the file name suffixes that readLanguages() recognises, and as the
// variants that checkCommonTexts() demands of the common language file. The value tells whether a
// variant may lack ids that the plain file has. A language added here therefore needs its own
// common file at once.
const std::map<std::string, bool>& ContentChecker::languages() {
    // English variants may leave a text to the plain (American English) file; French may not.
    static const std::map<std::string, bool> codes{{"US", true}, {"GB", true}, {"CA", true}, {"FR", false}};
    return codes;
}

// Ids the program names itself, so no script mentions them. checkCommonTexts() wants each in the
// plain common file, and because each text there must also be a narrated sound, an id added here
// needs a recording too.
const std::vector<std::string>& ContentChecker::codeTextIds() {
    static const std::vector<std::string> ids{
        "clickBtnBelow", "writeOne", "writeTwo", "refFinalKick", "srSubmitText", "srMoveSlider",
        "congratulations", "fantastic", "super", "veryGood", "wellDone", "youGotIt", "goodForYou",
        "watchMe", "nowYouTry", "nowYourTurn", "clickBtnDone", "clickBtnShow", "tryAgain", "moreTodo",
        "correctAnswer", "mustChoice", "stopWatch", "refSwStart", "fontType", "fontSize", "fontColor"};
    return ids;
}

// These need an entry in the config's <audio> list but no text; a sound needs a text only when it
// is marked multi_lang.
const std::vector<std::string>& ContentChecker::codeSoundIds() {
    static const std::vector<std::string> ids{"sfxRewardDing", "sfxClickShort", "sfxclick", "sfxDrop", "sfxdong3",
                                              "sfxDoing1", "sfxDoing2", "sfxThrow", "sfxCheer", "sfxWhistle"};
    return ids;
}

// The folder is made absolute and normalized because relative() compares paths purely by their
// spelling, and a relative path can't be matched against an absolute one. The pending file's path
// is kept as given.
ContentChecker::ContentChecker(fs::path app, fs::path pendingClasses)
    : _app(fs::absolute(std::move(app)).lexically_normal()), _pendingFile(std::move(pendingClasses)) {}

// Defined here and not in the class, because destroying the stored language files needs the
// complete LanguageFile type, which only this source file defines.
ContentChecker::~ContentChecker() = default;

void ContentChecker::add(const std::string& file, int line, const std::string& message, bool isError) {
    _findings.push_back({file, line, message, isError});
}

std::string ContentChecker::relative(const fs::path& path) const {
    // Forward slashes on every platform, so that results can be compared with addresses such as
    // "Data/Common.pkg". Working on the spelling alone keeps files reached through a symbolic link
    // under the app folder's own address.
    return path.lexically_relative(_app).generic_string();
}

namespace {

/// Drops the app's traces while it lives (the checker reports what matters itself).
struct QuietTraces {
    // Setting a sink hands back the one before it, which the destructor puts back. Guards
    // therefore nest, as long as they end in the reverse order of their making.
    rt::TraceSink previous = rt::setTraceSink([](std::string_view) {});
    ~QuietTraces() { rt::setTraceSink(std::move(previous)); }
};

}  // namespace

// Everything gathered by an earlier run is dropped first, so a checker can be run again after the
// content changed. The steps below depend on their order: loadPackages() needs the pending list,
// makeSymbols() the loaded packages, checkCommonTexts() both the config and the language files,
// and checkScripts() the results of all of them.
std::vector<Finding> ContentChecker::run() {
    QuietTraces quiet;
    _findings.clear();
    _packages.clear();
    _languageFiles.clear();
    _commonSounds.clear();
    _commonSoundLines.clear();
    _commonVariants.clear();
    _commonLanguage.clear();
    _commonSoundFolder.clear();
    rt::Files::main().setAppFolder(_app);
    // A new domain for each run, below the main one, keeps the symbols defined by a previous run
    // from answering for packages that have changed or gone since.
    _domain = std::make_shared<rt::ClassDomain>(rt::ClassDomain::main());
    readPendingClasses();
    readConfig();
    readLanguages();
    loadPackages();
    makeSymbols();
    checkCommonTexts();
    checkScripts();
    return _findings;
}

// ---- classes still being built

void ContentChecker::readPendingClasses() {
    _pending.clear();
    std::istringstream lines(readFile(_pendingFile));
    std::string line;
    while (std::getline(lines, line)) {
        // Whatever follows a "#" is a remark. Without one, find() gives npos and the whole line is
        // kept; blank lines and lines of remarks alone come out empty and are skipped.
        line = trimmed(line.substr(0, line.find('#')));
        if (!line.empty()) _pending.insert(line);
    }
    // A class that is registered by now can no longer be the reason a package fails to load, so
    // its entry is reported as out of date.
    for (const std::string& name : _pending)
        if (rt::ClassRegistry::main().has(name))
            note(_pendingFile.generic_string(), 0, name + " is registered now: take it off the list");
}

// ---- the config file

void ContentChecker::readConfig() {
    const fs::path path = _app / "Config.ssf";
    const std::string file = "Config.ssf";
    const std::string source = readFile(path);
    pugi::xml_document doc;
    if (source.empty()) return error(file, 0, "no config file");
    if (auto result = doc.load_string(source.c_str()); !result)
        return error(file, 0, std::string("not well-formed XML: ") + result.description());
    const pugi::xml_node root = doc.document_element();
    std::map<std::string, std::string> given;
    // "debug" is read second, so its value replaces one of the same id in "config". A part that is
    // missing yields a null node without children and is passed over.
    for (const char* part : {"config", "debug"})
        for (const auto& setting : root.child(part).children())
            given[setting.attribute("id").value()] = trimmed(setting.text().get());
    // This has to come before the lookups below: operator[] on the map adds an empty entry for an
    // id that is missing, and count() would then find it.
    for (const auto& name : requiredSettings())
        if (!given.count(name)) error(file, 0, "no setting \"" + name + "\"");
    // The packages the load sequence asks for by these settings.
    const std::string data = given["dataPath"] + "/", extension = "." + given["dataExtension"];
    const auto needPackage = [&](const std::string& name, int line) {
        if (!fs::exists(_app / (data + name + extension)))
            error(file, line, "no package " + data + name + extension);
    };
    needPackage("FontLibrary", 0);
    needPackage("Config", 0);
    if (!given["loadingFileName"].empty()) needPackage(given["loadingFileName"], 0);
    for (const auto& item : root.child("data").children()) {
        // An item's src is a sub-folder of the data path; without one the package lies directly in
        // it, and no slash may be put in front of the name.
        const std::string src = item.attribute("src").value();
        needPackage((src.empty() ? "" : src + "/") + trimmed(item.text().get()), lineOf(source, item));
    }
    for (const char* part : {"lang", "audio", "data"}) {
        const auto count = std::distance(root.children(part).begin(), root.children(part).end());
        if (count != 1) error(file, 0, std::string("needs exactly one <") + part + "> element");
    }
    // The first entry of <lang> names the common language file. If there is none, _commonLanguage
    // stays empty and checkCommonTexts() reports it.
    if (auto first = root.child("lang").first_child()) _commonLanguage = trimmed(first.text().get());
    const pugi::xml_node audio = root.child("audio");
    _commonSoundFolder = audio.attribute("src").value();
    for (const auto& sound : audio.children()) {
        const std::string id = trimmed(sound.text().get());
        // A repeated id is reported, but its later entry still replaces the earlier one, so the
        // checks that follow use the last multi_lang value and line.
        if (_commonSounds.count(id)) error(file, lineOf(source, sound), "sound \"" + id + "\" listed twice");
        _commonSounds[id] = isTrue(sound.attribute("multi_lang").value());
        _commonSoundLines[id] = lineOf(source, sound);
    }
}

// ---- language files

void ContentChecker::readLanguages() {
    for (const auto& entry : fs::recursive_directory_iterator(_app, fs::directory_options::follow_directory_symlink)) {
        const fs::path& path = entry.path();
        // Language files are accepted from a folder named Lang at any depth, and are grouped
        // further down by their name without the language suffix.
        if (!entry.is_regular_file() || path.extension() != ".lang" || path.parent_path().filename() != "Lang") continue;
        LanguageFile lang;
        lang.file = relative(path);
        lang.source = readFile(path);
        std::string name = path.stem().string();
        // The last part is cut off only if it is a known language, since module names contain
        // underscores themselves: "AL_03_01_FR" becomes AL_03_01 with the code FR, while
        // "AL_03_01" ends in "01" and stays whole as the plain file.
        if (const auto cut = name.rfind('_'); cut != std::string::npos && languages().count(name.substr(cut + 1))) {
            lang.code = name.substr(cut + 1);
            name.resize(cut);
        }
        pugi::xml_document doc;
        if (auto result = doc.load_string(lang.source.c_str()); !result) {
            error(lang.file, 0, std::string("not well-formed XML: ") + result.description());
            continue;
        }
        for (const auto& item : doc.document_element().children("item")) {
            const std::string id = item.attribute("id").value();
            const int line = lineOf(lang.source, item);
            // The first text of a repeated id is the one kept. An item counts as empty only when
            // it has no child node at all; one with an empty CDATA section is accepted and stored
            // with an empty text, which is how a text is left blank on purpose.
            if (id.empty()) error(lang.file, line, "an item without id");
            else if (lang.items.count(id)) error(lang.file, line, "text id \"" + id + "\" given twice");
            else if (const std::string text = trimmed(item.child_value()); text.empty() && !item.first_child().type())
                error(lang.file, line, "text id \"" + id + "\" has no text");
            else lang.items[id] = {text, line};
        }
        _languageFiles[name].push_back(std::move(lang));
    }
    for (auto& [name, files] : _languageFiles) {
        // The plain file's code is "", which sorts before any other, so it ends up at the front of
        // its group. checkCommonTexts() and checkScripts() rely on this when they take front().
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
        const LanguageFile* plain = files.front().code.empty() ? &files.front() : nullptr;
        if (!plain) continue;
        for (const LanguageFile& variant : files) {
            if (variant.code.empty()) continue;
            // An id found only in a variant is an error for any language, as the plain file sets
            // the list of ids. The reverse check below is for languages that may not fall back,
            // and it names the plain file's line because the variant has none to point at.
            for (const auto& [id, text] : variant.items)
                if (!plain->items.count(id))
                    error(variant.file, text.second, "text id \"" + id + "\" is not in " + plain->file);
            if (languages().at(variant.code)) continue;
            for (const auto& [id, text] : plain->items)
                if (!variant.items.count(id))
                    error(variant.file, 0, "no text for \"" + id + "\" (" + plain->file + ":" + std::to_string(text.second) + ")");
        }
    }
}

// ---- packages and symbols

void ContentChecker::loadPackages() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(_app, fs::directory_options::follow_directory_symlink))
        if (entry.is_regular_file() && entry.path().extension() == ".pkg") files.push_back(entry.path());
    // Shared packages first, in the order the app loads them, so module packages find their symbols.
    const auto rank = [&](const fs::path& p) {
        const std::string rel = relative(p);
        for (const char* first : {"Data/FontLibrary.pkg", "Data/Config.pkg", "Data/Loading.pkg", "Data/Common.pkg"})
            if (rel == first) return 0;
        return isShared(rel) ? 1 : 2;
    };
    // Sorted by group and then by path, because a directory is walked in no fixed order. Findings
    // and symbol lookups thus come out the same on each run.
    std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    for (const fs::path& path : files) {
        const std::string address = relative(path);
        auto loader = rt::make<rt::PackageLoader>();
        std::string failure;
        bool done = false;
        loader->loadInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR,
                                             rt::listener<rt::IOErrorEvent>([&](rt::IOErrorEvent& e) { failure = e.text; }));
        loader->loadInfo()->addEventListener(rt::Event::COMPLETE, rt::listener<rt::Event>([&](rt::Event&) { done = true; }));
        // Loading goes on in tasks of the main loop, so the loop is turned by hand until the
        // loader reports success or failure, or no tasks remain. The listeners write to locals of
        // this pass, which outlive the wait.
        loader->load(address, _domain);
        while (rt::Loop::main().hasTasks() && failure.empty() && !done) rt::Loop::main().advance(0);
        if (!failure.empty()) {
            // The loader names the file and line itself ("Data/X.pkg:12: ...").
            const auto colon = failure.find(": ");
            const std::string where = failure.substr(0, colon);
            const auto lineAt = where.rfind(':');
            int line = 0;
            if (lineAt != std::string::npos) line = std::atoi(where.c_str() + lineAt + 1);
            const std::string message = colon == std::string::npos ? failure : failure.substr(colon + 2);
            const bool waits = std::any_of(_pending.begin(), _pending.end(), [&](const std::string& name) {
                return message == "unknown main class " + name || message == "unknown code class " + name;
            });
            // A package waiting for a class on the pending list gives a note instead of an error.
            // Either way it is not added to _packages, so its symbols are not made and a script
            // that names one of them is told there is no such class.
            add(address, line, waits ? message + " (being built: the package loads once it is registered)" : message, !waits);
            continue;
        }
        if (auto package = loader->loadInfo()->package()) _packages.emplace_back(address, package);
    }
}

void ContentChecker::makeSymbols() {
    const auto& registry = rt::ClassRegistry::main();
    for (const auto& [address, package] : _packages) {
        for (const rt::SymbolDef& symbol : package->symbols) {
            const int line = package->lineOf(symbol.offset);
            // An empty code means the symbol is made as a plain clip. If the program has a class
            // of the same name, that class would go unused without a word, hence an error; with no
            // such class yet, a name of the app's own gets just a note.
            if (symbol.code.empty() && registry.has(symbol.className))
                error(address, line, "symbol " + symbol.className + " has no code class, but the app registers " +
                                          symbol.className + ": add code=\"" + symbol.className + "\"");
            else if (symbol.code.empty() && symbol.className.starts_with("com.lorvane.") &&
                     !symbol.className.starts_with("com.lorvane.display.CounterIcon_"))
                note(address, line, "symbol " + symbol.className + " is a plain clip until its class is registered");
            // The app traces what its classes miss in the art ("<Warning> - ..."); those traces are notes.
            std::vector<std::string> traces;
            // Replaces the silent sink of run() while this one symbol is made, so that each trace
            // can be tied to the symbol's line. Exceptions are caught before the sink is put back;
            // one that escaped would leave a sink writing to a vector that is gone.
            auto previous = rt::setTraceSink([&](std::string_view text) { traces.emplace_back(text); });
            try {
                if (!_domain->instantiate(symbol.className))
                    error(address, line, "symbol " + symbol.className + " can not be made");
            } catch (const std::exception& e) {
                error(address, line, "making " + symbol.className + " fails: " + e.what());
            }
            rt::setTraceSink(std::move(previous));
            // "rror" matches both "Error" and "error". Other traces are dropped.
            for (const std::string& trace : traces)
                if (trace.find("Warning") != std::string::npos || trace.find("rror") != std::string::npos)
                    note(address, line, "making " + symbol.className + ": " + trace);
        }
    }
}

// A name is known if the program registers it or a loaded package has a symbol of it; packages
// that failed to load don't count.
bool ContentChecker::hasClass(const std::string& name) const {
    if (rt::ClassRegistry::main().has(name)) return true;
    return std::any_of(_packages.begin(), _packages.end(),
                       [&](const auto& p) { return p.second->symbol(name) != nullptr; });
}

// ---- texts and sounds

bool ContentChecker::hasSound(const std::string& folder, const std::string& id, bool multiLang) const {
    const fs::path dir = _app / "Audio" / folder;
    if (!multiLang) return fs::exists(dir / (id + ".mp3"));
    // A narrated sound needs one file for each variant of the common language: with US and FR
    // present, "super" needs super_US.mp3 and super_FR.mp3. The set is filled by
    // checkCommonTexts(), which must run before scripts are checked; while it is empty, no file is
    // asked for.
    const auto& variants = _commonVariants;
    return std::all_of(variants.begin(), variants.end(),
                       [&](const std::string& code) { return fs::exists(dir / (id + "_" + code + ".mp3")); });
}

void ContentChecker::checkCommonTexts() {
    const std::string config = "Config.ssf";
    auto files = _languageFiles.find(_commonLanguage);
    // Without the plain common file there is nothing to compare with, so the remaining checks are
    // given up after this one error. The front file having a code means that only variants exist.
    if (_commonLanguage.empty() || files == _languageFiles.end() || files->second.front().code != "") {
        error(config, 0, "no common language file Lang/" + _commonLanguage + ".lang");
        return;
    }
    const LanguageFile& plain = files->second.front();
    // Collected before the first call of hasSound() below, which looks for recordings in just
    // these languages.
    for (const LanguageFile& variant : files->second)
        if (!variant.code.empty()) _commonVariants.insert(variant.code);
    // Each language needs a common file of its own, even one that may leave single texts to the
    // plain file.
    for (const auto& [code, mayFallBack] : languages())
        if (!_commonVariants.count(code))
            error(config, 0, "no language file Lang/" + _commonLanguage + "_" + code + ".lang");

    for (const auto& id : codeTextIds())
        if (!plain.items.count(id)) error(plain.file, 0, "no text for \"" + id + "\", which the app's code names");
    for (const auto& id : codeSoundIds())
        if (!_commonSounds.count(id)) error(config, 0, "no common sound \"" + id + "\", which the app's code plays");
    // Texts and narration are matched both ways: here each text needs a sound marked multi_lang,
    // and the next loop wants a text for each sound so marked. Plain sound effects are free of a
    // text but still need their file.
    for (const auto& [id, text] : plain.items) {
        auto sound = _commonSounds.find(id);
        if (sound == _commonSounds.end()) error(plain.file, text.second, "text id \"" + id + "\" is not in the <audio> list of Config.ssf");
        else if (!sound->second) error(config, _commonSoundLines[id], "sound \"" + id + "\" is narration: give it multi_lang=\"true\"");
    }
    for (const auto& [id, multiLang] : _commonSounds) {
        const int line = _commonSoundLines[id];
        if (multiLang && !plain.items.count(id)) error(config, line, "sound \"" + id + "\" has no text in " + plain.file);
        if (!hasSound(_commonSoundFolder, id, multiLang))
            error(config, line, "no sound file for \"" + id + "\" in Audio/" + _commonSoundFolder +
                                 " (the build makes them: target narration)");
    }
}

// ---- module scripts

void ContentChecker::checkScripts() {
    const fs::path dir = _app / "Script";
    // An app folder without scripts is accepted, and gives no finding.
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".xml") scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    for (const fs::path& path : scripts) {
        const std::string file = relative(path);
        // The script's file name is the module's name, from which its language file, sound folder
        // and class names are all derived.
        const std::string module = path.stem().string();
        const std::string source = readFile(path);
        pugi::xml_document doc;
        if (auto result = doc.load_string(source.c_str()); !result) {
            error(file, 0, std::string("not well-formed XML: ") + result.description());
            continue;
        }
        const pugi::xml_node root = doc.document_element();
        for (const char* part : {"lang", "audio", "slide"})
            if (std::distance(root.children(part).begin(), root.children(part).end()) != 1)
                error(file, 0, std::string("needs exactly one <") + part + "> element");

        // The module's texts: its own file (and variants) over the common ones.
        std::set<std::string> texts;
        if (auto own = _languageFiles.find(module); own != _languageFiles.end())
            for (const auto& lang : own->second)
                for (const auto& item : lang.items) texts.insert(item.first);
        else
            error(file, 0, "no language file Lang/" + module + ".lang");
        // Texts are looked up by id alone, so a module may use a common text without repeating it.
        // With the plain file at the front of its group, the ids come from there.
        if (auto common = _languageFiles.find(_commonLanguage); common != _languageFiles.end())
            for (const auto& item : common->second.front().items) texts.insert(item.first);

        std::map<std::string, bool> sounds;
        for (const auto& sound : root.child("audio").children()) {
            const std::string id = trimmed(sound.text().get());
            const bool multi = isTrue(sound.attribute("multi_lang").value());
            sounds[id] = multi;
            // Module sounds lie under the module's own folder: src "intro" in AL_03_01 gives
            // "AL_03_01/intro", and without src it is just "AL_03_01".
            const std::string folder = module + (sound.attribute("src") ? "/" + std::string(sound.attribute("src").value()) : "");
            if (!hasSound(folder, id, multi))
                error(file, lineOf(source, sound), "no sound file for \"" + id + "\" in Audio/" + folder);
        }
        // Text and sound are checked apart, so one id can give two errors. The sound may come from
        // the module's list or from the common one.
        const auto needText = [&](const std::string& id, const pugi::xml_node& at) {
            if (!texts.count(id)) error(file, lineOf(source, at), "text id \"" + id + "\" has no text");
            if (!sounds.count(id) && !_commonSounds.count(id))
                error(file, lineOf(source, at), "text id \"" + id + "\" has no sound in the <audio> lists");
        };
        const auto needClass = [&](const std::string& name, const pugi::xml_node& at) {
            if (!hasClass(name)) error(file, lineOf(source, at), "no class " + name);
        };

        needClass(ACTIVITIES + module, root.child("slide"));
        needClass(SPEECHES + module + "_Speeches", root.child("slide"));
        checkSpeechClips(module, texts, sounds);
        // The lesson leaves out an item whose clip or operation is missing: each one is a gap in a slide.
        const rt::SymbolDef* speeches = speechesSymbol(module);
        // Null if the root can't be made; needOperation() then stays silent, since nothing can be
        // said about its operations. needClip() does the same without a speeches symbol, whose
        // class was already asked for above.
        const rt::Ptr<rt::Object> moduleRoot = makeModuleRoot(module);
        const auto needClip = [&](const std::string& slide, const std::string& name, const pugi::xml_node& at) {
            if (speeches && !hasSpeechClip(*speeches, slide, name))
                error(file, lineOf(source, at), "speech item \"" + name + "\": the slide " + slide + " has no speech clip " +
                                                    (name == "clickBtnBelow" ? "clickBtnBelow$..." : "of that name"));
        };
        const auto needOperation = [&](const std::string& name, const pugi::xml_node& at) {
            if (moduleRoot && !moduleRoot->has(name))
                error(file, lineOf(source, at), "func item \"" + name + "\": the module root has no operation of that name");
        };
        for (const auto& slide : root.child("slide").children()) {
            for (const auto& flow : slide.children()) {
                const std::string type = flow.attribute("type").value();
                const std::string name = flow.attribute("name").value();
                if (type == "speech") {
                    // A speech item such as "super$tryAgain" names several texts, each of which
                    // needs text and sound, while the clip is looked up under the whole name.
                    // Static speeches are separated by "|" instead and need no clip.
                    for (const auto& id : split(name, '$')) needText(id, flow);
                    needClip(slide.name(), name, flow);
                } else if (type == "staticSpeech") for (const auto& id : split(name, '|')) needText(id, flow);
                else if (type == "animation") needClass(SYMBOLS + name, flow);
                else if (type == "game") needClass(GAMES + name, flow);
                else if (type == "func") needOperation(name, flow);
                else error(file, lineOf(source, flow), "unknown work item type \"" + type + "\"");
                // Checked for any type of item, since the attribute can stand beside each of them.
                if (const std::string shown = flow.attribute("showStaticSpeech").value(); !shown.empty())
                    for (const auto& id : split(shown, '|')) needText(id, flow);
            }
        }
    }
}

const rt::SymbolDef* ContentChecker::speechesSymbol(const std::string& module) const {
    const std::string className = SPEECHES + module + "_Speeches";
    // The first package in load order that has the symbol wins, as in checkSpeechClips(). The
    // pointer leads into a package held by _packages and is good until that list is cleared.
    for (const auto& [address, package] : _packages)
        if (const rt::SymbolDef* speeches = package->symbol(className)) return speeches;
    return nullptr;
}

bool ContentChecker::hasSpeechClip(const rt::SymbolDef& speeches, const std::string& slide, const std::string& name) {
    // A slide's clips are the children on the frame of the label named after the slide; a speech item
    // takes the clip of exactly its name, "clickBtnBelow" the clip "clickBtnBelow$" + anything.
    const auto label = std::find_if(speeches.labels.begin(), speeches.labels.end(),
                                    [&](const auto& entry) { return entry.first == slide; });
    if (label == speeches.labels.end()) return false;
    const int frame = label->second;
    return std::any_of(speeches.children.begin(), speeches.children.end(), [&](const rt::ChildDef& clip) {
        // Both ends belong to the clip's span: for a label on frame 12, a clip from 10 to 12 is
        // there, and one from 13 on is not.
        if (clip.firstFrame > frame || clip.lastFrame < frame) return false;
        return name == "clickBtnBelow" ? clip.name.starts_with("clickBtnBelow$") : clip.name == name;
    });
}

rt::Ptr<rt::Object> ContentChecker::makeModuleRoot(const std::string& module) const {
    // Where the module brings no root of its own, the operations are those every module root has.
    QuietTraces quiet;
    try {
        // If the module's own root comes back null, control falls through to the common
        // ActivityRoot. An exception from either gives null, which callers take as "can't tell"
        // and not as an error.
        if (hasClass(ACTIVITIES + module))
            if (auto root = _domain->instantiate(ACTIVITIES + module)) return root;
        return rt::ClassRegistry::main().create(std::string(ACTIVITIES) + "ActivityRoot");
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ContentChecker::checkSpeechClips(const std::string& module, const std::set<std::string>& texts,
                                      const std::map<std::string, bool>& sounds) {
    // A speech clip is named by its text ids joined by "$"; a one-character part tells two clips of the
    // same text apart, and "clickBtnBelow$SLIDE" is the prompt every slide ends with.
    const std::string className = SPEECHES + module + "_Speeches";
    for (const auto& [address, package] : _packages) {
        const rt::SymbolDef* speeches = package->symbol(className);
        if (!speeches) continue;
        for (const rt::ChildDef& clip : speeches->children) {
            // Such names carry no text ids, so there is nothing to look up.
            if (clip.name.empty() || clip.name.starts_with("instance")) continue;
            std::vector<std::string> ids = split(clip.name, '$');
            // What follows the "$" in a prompt's name is no text id; split as usual,
            // "clickBtnBelow$SLIDE" would ask for a text called "SLIDE".
            if (clip.name.starts_with("clickBtnBelow$")) ids = {"clickBtnBelow"};
            for (const std::string& id : ids) {
                // In "super$2" the part "2" only sets the clip apart from another "super", so just
                // "super" is looked up.
                if (id.size() == 1) continue;
                const int line = package->lineOf(clip.offset);
                if (!texts.count(id)) error(address, line, "speech clip " + clip.name + ": text id \"" + id + "\" has no text");
                if (!sounds.count(id) && !_commonSounds.count(id))
                    error(address, line, "speech clip " + clip.name + ": text id \"" + id + "\" has no sound in the <audio> lists");
            }
        }
        return;
    }
}

// ---- contact sheets

namespace {

// Sizes are in pixels. With the margin of 4, a cell of the sheet is 324 wide and 202 high (180 +
// 18 + 4).
constexpr int TILE_W = 320, TILE_H = 180, CAPTION = 18, COLUMNS = 4, MAX_TILES_PER_SYMBOL = 6;

/// The frames worth a look: each labelled frame (a button's "_up", "_over", "_down", a mouth's
/// shapes); else the first, middle and last frame of an animation; else frame 1.
std::vector<std::pair<int, std::string>> framesToShow(const rt::SymbolDef& symbol) {
    std::vector<std::pair<int, std::string>> frames;
    // The limit applies to labelled frames; the closing frame below may come on top of it, so a
    // symbol can take up to seven tiles.
    for (const auto& [label, frame] : symbol.labels)
        if (frames.size() < MAX_TILES_PER_SYMBOL) frames.emplace_back(frame, label);
    if (!frames.empty()) {
        // An animation that runs on past its last label (a star that pops in) ends on a frame worth a look.
        const int lastLabelled = std::max_element(frames.begin(), frames.end())->first;
        // With the last label on frame 5, a clip of 20 frames gets frame 20 as well, but one of 6
        // does not, as it ends right after the label.
        if (symbol.frames > lastLabelled + 1) frames.emplace_back(symbol.frames, "frame " + std::to_string(symbol.frames));
        return frames;
    }
    frames.emplace_back(1, "");
    // Without labels, a clip of 20 frames shows 1, 10 and 20; one of 2 frames shows 1 and 2, and a
    // still one just its single frame.
    if (symbol.frames > 2) frames.emplace_back(symbol.frames / 2, "frame " + std::to_string(symbol.frames / 2));
    if (symbol.frames > 1) frames.emplace_back(symbol.frames, "frame " + std::to_string(symbol.frames));
    return frames;
}

}  // namespace

// Writes one PNG for each shared package that has something to show and returns the paths of those
// written. It makes the symbols anew from the domain of run(), which must have been called on this
// object before.
std::vector<fs::path> ContentChecker::writeSheets(const fs::path& dir) {
    QuietTraces quiet;  // run() reported what making the symbols traced
    std::vector<fs::path> written;
    fs::create_directories(dir);
    for (const auto& [address, package] : _packages) {
        if (!isShared(address)) continue;
        struct Tile {
            std::string caption;
            std::vector<unsigned char> pixels;
            int stride = 0;
        };
        std::vector<Tile> tiles;
        rt::StageRenderer renderer(TILE_W, TILE_H);
        for (const rt::SymbolDef& symbol : package->symbols) {
            if (symbol.className.starts_with("art.Hit")) continue;  // hit areas draw nothing
            for (const auto& [frame, label] : framesToShow(symbol)) {
                rt::Ptr<rt::DisplayObject> object;
                try {
                    // Symbols that fail here, or are not display objects, leave `object` null and
                    // get no tile; run() has already reported the failures.
                    object = std::dynamic_pointer_cast<rt::DisplayObject>(_domain->instantiate(symbol.className));
                } catch (const std::exception&) {
                }
                if (!object) continue;
                auto stage = rt::make<rt::Stage>();
                stage->addChild(object);
                // The frame is set before measuring, since the bounds depend on what that frame
                // shows.
                if (auto clip = std::dynamic_pointer_cast<rt::Clip>(object)) clip->gotoAndStop(frame);
                object->setVisible(true);
                const rt::Rectangle b = object->getBounds(stage.get());
                // An empty box would mean dividing by zero, so such an object is drawn as it is
                // and its tile still appears with its caption.
                if (b.width > 0 && b.height > 0) {
                    // The object is to fill 85% of the visible area at most, and is enlarged no
                    // more than fourfold. With an area of 1067 x 600, a box of 1000 x 300 gives
                    // min(0.907, 1.7, 4) = 0.907, and one of 100 x 50 gives 4.
                    const double s = std::min({rt::Stage::VISIBLE_WIDTH * 0.85 / b.width, rt::Stage::HEIGHT * 0.85 / b.height, 4.0});
                    object->setScaleX(object->scaleX() * s);
                    object->setScaleY(object->scaleY() * s);
                    // Measured again because scaling works from the object's own origin and so
                    // moves its box as well. The difference between the stage's middle and the new
                    // box's middle is then added to the position.
                    const rt::Rectangle f = object->getBounds(stage.get());
                    object->setX(object->x() + rt::Stage::WIDTH / 2 - (f.x + f.width / 2));
                    object->setY(object->y() + rt::Stage::HEIGHT / 2 - (f.y + f.height / 2));
                }
                renderer.render(*stage);
                Tile tile;
                tile.caption = symbol.className + (label.empty() ? "" : "  [" + label + "]");
                tile.stride = renderer.stride();
                // Copied, because the one renderer is used for all tiles and the next render()
                // would draw over these pixels. The stride is kept with them, as a row may take
                // more bytes than its pixels need.
                tile.pixels.assign(renderer.pixels(), renderer.pixels() + renderer.stride() * TILE_H);
                tiles.push_back(std::move(tile));
            }
        }
        if (tiles.empty()) continue;
        // Rounds up: 9 tiles give (9 + 3) / 4 = 3 rows, the last with a single tile.
        const int rows = static_cast<int>((tiles.size() + COLUMNS - 1) / COLUMNS);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, COLUMNS * (TILE_W + 4), rows * (TILE_H + CAPTION + 4));
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
        cairo_paint(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // Tile 5 lands in column 1 of row 1, at x = 324 and y = 202.
            const double x = static_cast<double>(i % COLUMNS) * (TILE_W + 4);
            const double y = static_cast<double>(i / COLUMNS) * (TILE_H + CAPTION + 4);
            // The surface uses the tile's pixels in place, so `tiles` must stay unchanged until
            // the drawing is done.
            cairo_surface_t* image = cairo_image_surface_create_for_data(tiles[i].pixels.data(), CAIRO_FORMAT_ARGB32,
                                                                         TILE_W, TILE_H, tiles[i].stride);
            cairo_set_source_surface(cr, image, x, y);
            cairo_paint(cr);
            // The context still holds its own reference to the image as its source; setting the
            // caption's colour next lets go of it.
            cairo_surface_destroy(image);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, x + 3, y + TILE_H + 13);
            cairo_show_text(cr, tiles[i].caption.c_str());
        }
        cairo_destroy(cr);
        // Named after the package alone, "Data/Common.pkg" giving "Common.png". Shared packages
        // all lie in one folder, so two of them can't claim the same name.
        const fs::path out = dir / (fs::path(address).stem().string() + ".png");
        if (cairo_surface_write_to_png(sheet, out.c_str()) == CAIRO_STATUS_SUCCESS) written.push_back(out);
        else error(address, 0, "can not write the contact sheet " + out.string());
        cairo_surface_destroy(sheet);
    }
    return written;
}

}  // namespace lorvane::tools
