#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "src/load/XmlNode.hpp"

namespace lorvane::display {
class LoadingScreen;
}

namespace lorvane::load {

class Bank;
class SlideObject;

/// A bank table: banks by bank type (`BankType`).
using BankTable = std::map<std::string, rt::Ptr<Bank>, std::less<>>;

/// The settings of the config file that the banks and the load chain read, with their defaults.
struct LoadSettings {
    std::string languageCode, languageSeparator, pathSeparator;
    bool teacherMode = false, asynchronousLoading = false;
    std::string dataExtension, dataPath, animationPath, gamePath, dataCommonTip, dataTip;
    std::string audioExtension, audioPath, audioSuffix, audioCommonTip, audioTip;
    std::string languageExtension, languagePath, scriptExtension, scriptPath;
    bool sameLoadingScreen = true, sameSummaryScreen = true;
    std::string loadingFileName, loadingSuffix, speechesSuffix;
    bool runStandalone = false, runGameStandalone = false;
};

/// What the banks and the load chain read and write of the global hub, the configuration and the
/// services around them, in one place. The fields carry the hub's and the configuration's own names;
/// the hooks stand for the services of other packages (texts, tweens, class look-up in packages, the
/// shade) and default to plain behaviour that needs none of them. Main thread only.
struct LoadHub {
    // ---- the hub's per-run and per-module state
    static inline std::string moduleName;
    /// "act" or "game".
    static inline std::string loadPattern;
    /// Path prefix of every data file, ending with its own separator when not empty ("../../").
    static inline std::string relativePath;
    static inline bool loadSuccess = true;
    /// The running movie is the top-level one (false: a host loaded it).
    static inline bool runStandalone = true;
    /// The module runs inside the menu app.
    static inline bool insideMenuApp = false;
    static inline bool isLoadCommonAnimation = false;
    static inline bool multiLang = false;
    static inline bool multiLangCommon = false;
    /// The module's banks, made anew by each load; none before.
    static inline std::shared_ptr<BankTable> bank;
    /// The banks shared by every module of the run.
    static inline std::shared_ptr<BankTable> bankCommon;
    static inline std::vector<rt::Ptr<SlideObject>> moduleSlide;
    /// Position in `moduleSlide` of the slide being loaded.
    static inline unsigned numSlideLoaded = 0;
    /// A slide the learner jumped to before its files were in, loaded next out of turn.
    static inline rt::Ptr<SlideObject> tSlideObject;
    static inline rt::Ptr<rt::Container> baseContainer;
    /// The class domains of the main movie and of the module's packages (undefined: none).
    static inline rt::Value mainDomain;
    static inline rt::Value moduleDomain;

    /// The one loading screen, made on first use and kept for the whole run.
    [[nodiscard]] static rt::Ptr<display::LoadingScreen> loadingScreen();
    /// The slide switching, on which "loadFinish" is sent; made on first use.
    [[nodiscard]] static rt::Ptr<rt::EventDispatcher> slideControl();
    static inline std::function<rt::Ptr<rt::EventDispatcher>()> slideControlHook;

    // ---- the configuration
    /// The configuration banks ("script": the config file, "animation": fonts and config package).
    static inline std::shared_ptr<BankTable> configBank;
    /// The config file as read after its load.
    static inline XmlNode configXml;
    static inline LoadSettings config;
    /// The language separator percent-encoded as a URI component, as every file name uses it.
    [[nodiscard]] static std::string languageSeparator();
    /// Copies the settings of the `config` and `debug` elements of `file` over the current ones.
    static void assignConfig(const XmlNode& file);

    // ---- services of other packages: each runs its hook when one is set, else a plain default
    /// Runs a callback: a function, or a `{func, params}` object (its params become the arguments); an
    /// empty one is ignored.
    static void runFunc(const rt::Value& callback);
    /// The text of a text id in the text list in force; "" when there is none (the default).
    [[nodiscard]] static std::string fillText(const std::string& id);
    static inline std::function<std::string(const std::string&)> fillTextHook;
    /// Builds the text list once the module's language files are in (default: nothing).
    static void initializeTexts();
    static inline std::function<void()> initializeTextsHook;
    /// A new instance of class `name` from a loaded package (a package loader's item), or null. The
    /// default asks the package's own "newInstance" member.
    [[nodiscard]] static rt::Ptr<rt::Object> newInstance(const rt::Value& package, const std::string& name);
    static inline std::function<rt::Ptr<rt::Object>(const rt::Value&, const std::string&)> newInstanceHook;
    /// A new instance of class `name` of the main class domain, or null. The default looks through the
    /// packages of the configuration and common banks, which load into that domain.
    [[nodiscard]] static rt::Ptr<rt::Object> newMainDomainInstance(const std::string& name);
    static inline std::function<rt::Ptr<rt::Object>(const std::string&)> newMainDomainInstanceHook;
    /// The tracking record's language code and teacher mode, for hosted and menu-app modules; none
    /// while there is no tracking record (the default).
    [[nodiscard]] static std::optional<std::pair<std::string, bool>> trackingSettings();
    static inline std::function<std::optional<std::pair<std::string, bool>>()> trackingSettingsHook;
    /// The full-stage shade in a colour and alpha, which takes the pointer input.
    [[nodiscard]] static rt::Ptr<rt::DisplayObject> getMask(unsigned color, double alpha);
    static inline std::function<rt::Ptr<rt::DisplayObject>(unsigned, double)> getMaskHook;
    /// Plays a clip from its first frame with every clip nested in it. The default calls the
    /// "gotoAndPlay" member of each object inside that has one.
    static void playAnimation(const rt::Ptr<rt::DisplayObject>& clip);
    static inline std::function<void(const rt::Ptr<rt::DisplayObject>&)> playAnimationHook;

    /// A "loadFinish" or "loadError" notice, not bubbling, with the slide's name in its field
    /// "slideName" ("" for "loadError").
    [[nodiscard]] static rt::Ptr<rt::Event> makeLoadEvent(const std::string& type, const std::string& slideName = "");
    static inline std::function<rt::Ptr<rt::Event>(const std::string&, const std::string&)> makeLoadEventHook;

    /// Forgets the running module, as the hub's reset does: the module banks, the slide list, the
    /// failure flag and the names.
    static void resetModule();
    /// Back to the start of a run, with the default services (tests).
    static void resetRun();
};

}  // namespace lorvane::load
