/*
 * Holds the state shared by the banks and the load chain, and the plain defaults for the services
 * they call. Most service functions first try a replaceable hook and fall back to a default built
 * from this state, so callers need not know which one answered. Settings reach the shared
 * configuration through assignConfig and are read from there afterwards. The slide control and
 * loading screen are created on demand and outlive a module reset; resetRun drops them along with
 * the hooks, configuration and common banks.
 */
#include "src/load/LoadHub.hpp"

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>

#include "runtime/core/Trace.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"

namespace lorvane::load {
namespace {

/// The plain full-stage shade: covers the stage so that nothing beneath it takes the pointer.
class StageShade final : public rt::DisplayObject {
    RT_OBJECT(StageShade, rt::DisplayObject)

public:
    StageShade(unsigned color, double alpha) : color(color), fillAlpha(alpha) {}
    // The size is a fixed 800 by 600, whatever is placed beneath, so a stage of another size needs
    // this changed too.
    [[nodiscard]] rt::Rectangle contentBounds() const override { return {0, 0, 800, 600}; }
    unsigned color;
    double fillAlpha;
};

// Works on bytes rather than characters, so one UTF-8 character can give several escapes: "/"
// becomes "%2F", "_" stays, and "é" (bytes C3 A9) becomes "%C3%A9". The unsigned loop variable
// keeps bytes above 127 valid for isalnum and two digits wide in hex.
std::string encodeURIComponent(const std::string& text) {
    static constexpr const char* KEEP = "-_.!~*'()";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::strchr(KEEP, c)) {
            out += static_cast<char>(c);
        } else {
            // Exactly a percent sign, two hex digits and the terminating zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// Goes depth first, parent before children. An object without "gotoAndPlay" is passed over, but
// its children are still visited, so clips inside a plain container start too.
void playNested(const rt::Ptr<rt::DisplayObject>& object) {
    if (!object) return;
    if (object->has("gotoAndPlay")) object->call("gotoAndPlay", {1});
    if (auto box = std::dynamic_pointer_cast<rt::Container>(object))
        for (const auto& child : box->children()) playNested(child);
}

// Returned by reference so that slideControl can fill the slot and resetRun can empty it.
rt::Ptr<rt::EventDispatcher>& slideControlInstance() {
    static rt::Ptr<rt::EventDispatcher> instance;
    return instance;
}

rt::Ptr<display::LoadingScreen>& loadingScreenInstance() {
    static rt::Ptr<display::LoadingScreen> instance;
    return instance;
}

}  // namespace

rt::Ptr<display::LoadingScreen> LoadHub::loadingScreen() {
    auto& screen = loadingScreenInstance();
    if (!screen) screen = rt::make<display::LoadingScreen>();
    return screen;
}

rt::Ptr<rt::EventDispatcher> LoadHub::slideControl() {
    // The hook's object is not stored here, so the hook must return the same dispatcher each time
    // if listeners are to hear later events.
    if (slideControlHook) return slideControlHook();
    auto& control = slideControlInstance();
    if (!control) control = rt::make<rt::EventDispatcher>();
    return control;
}

std::string LoadHub::languageSeparator() {
    std::string encoded = encodeURIComponent(config.languageSeparator);
    rt::trace("Encode language separator from \"" + config.languageSeparator + "\" to \"" + encoded + "\".");
    return encoded;
}

void LoadHub::assignConfig(const XmlNode& file) {
    // Ties a setting's id to the member it fills; a new text setting needs a row in the table as
    // well as its field in LoadSettings.
    struct Text {
        const char* id;
        std::string LoadSettings::*field;
    };
    struct Flag {
        const char* id;
        bool LoadSettings::*field;
    };
    static const Text TEXTS[] = {
        {"languageCode", &LoadSettings::languageCode},       {"languageSeparator", &LoadSettings::languageSeparator},
        {"pathSeparator", &LoadSettings::pathSeparator},     {"dataExtension", &LoadSettings::dataExtension},
        {"dataPath", &LoadSettings::dataPath},               {"animationPath", &LoadSettings::animationPath},
        {"gamePath", &LoadSettings::gamePath},               {"dataCommonTip", &LoadSettings::dataCommonTip},
        {"dataTip", &LoadSettings::dataTip},                 {"audioExtension", &LoadSettings::audioExtension},
        {"audioPath", &LoadSettings::audioPath},             {"audioSuffix", &LoadSettings::audioSuffix},
        {"audioCommonTip", &LoadSettings::audioCommonTip},   {"audioTip", &LoadSettings::audioTip},
        {"languageExtension", &LoadSettings::languageExtension}, {"languagePath", &LoadSettings::languagePath},
        {"scriptExtension", &LoadSettings::scriptExtension}, {"scriptPath", &LoadSettings::scriptPath},
        {"loadingFileName", &LoadSettings::loadingFileName}, {"loadingSuffix", &LoadSettings::loadingSuffix},
        {"speechesSuffix", &LoadSettings::speechesSuffix},
    };
    static const Flag FLAGS[] = {
        {"teacherMode", &LoadSettings::teacherMode},         {"asynchronousLoading", &LoadSettings::asynchronousLoading},
        {"sameLoadingScreen", &LoadSettings::sameLoadingScreen}, {"sameSummaryScreen", &LoadSettings::sameSummaryScreen},
        {"runStandalone", &LoadSettings::runStandalone},     {"runGameStandalone", &LoadSettings::runGameStandalone},
    };
    rt::trace("Assign values from Config file...");
    // The outer loop runs over the group names, not the file's elements, so "debug" values are
    // applied last and win over "config" values even when the debug element comes first in the
    // file. Within a group, the later of two settings with one id wins. Unknown ids are skipped,
    // and settings the file leaves out keep their current value.
    for (const char* group : {"config", "debug"}) {
        for (const XmlNode& element : file.children()) {
            if (element.name() != group) continue;
            for (const XmlNode& setting : element.children()) {
                std::string id = setting.attribute("id");
                for (const Text& t : TEXTS)
                    if (id == t.id) config.*t.field = setting.text();
                for (const Flag& f : FLAGS)
                    if (id == f.id) config.*f.field = isTrueText(setting.text());
            }
        }
    }
}

// A params list is spread over the arguments and any other value is passed as one: params [1, 2]
// calls func(1, 2), params 5 calls func(5), and nil params call func(). A dictionary whose "func"
// is not a callback does nothing.
void LoadHub::runFunc(const rt::Value& callback) {
    if (callback.isCallback()) {
        callback.asCallback()();
    } else if (callback.isDict()) {
        const rt::Value& func = callback.asDict().get("func");
        const rt::Value& params = callback.asDict().get("params");
        if (!func.isCallback()) return;
        if (params.isList()) func.asCallback()(params.asList());
        else if (params.isNil()) func.asCallback()();
        else func.asCallback()({params});
    }
}

std::string LoadHub::fillText(const std::string& id) { return fillTextHook ? fillTextHook(id) : std::string(); }

void LoadHub::initializeTexts() {
    if (initializeTextsHook) initializeTextsHook();
}

// The default gives null when the package is not an object, has no "newInstance" member, or
// returns something that is not an object; newMainDomainInstance relies on that null to move on to
// the next package.
rt::Ptr<rt::Object> LoadHub::newInstance(const rt::Value& package, const std::string& name) {
    if (newInstanceHook) return newInstanceHook(package, name);
    auto object = package.as<rt::Object>();
    if (!object || !object->has("newInstance")) return nullptr;
    return object->call("newInstance", {name}).as<rt::Object>();
}

rt::Ptr<rt::Object> LoadHub::newMainDomainInstance(const std::string& name) {
    if (newMainDomainInstanceHook) return newMainDomainInstanceHook(name);
    // Configuration packages are asked before common ones, so they win when both define the class.
    // The module's own banks are not searched.
    for (const auto& table : {configBank, bankCommon}) {
        if (!table) continue;
        auto it = table->find(BankType::ANIMATION);
        // The store is null once a bank has been through gc, so it is checked as well as the bank
        // itself.
        if (it == table->end() || !it->second || !it->second->bank()) continue;
        for (const auto& [key, item] : *it->second->bank())
            if (auto made = newInstance(item, name)) return made;
    }
    return nullptr;
}

std::optional<std::pair<std::string, bool>> LoadHub::trackingSettings() {
    return trackingSettingsHook ? trackingSettingsHook() : std::nullopt;
}

rt::Ptr<rt::DisplayObject> LoadHub::getMask(unsigned color, double alpha) {
    if (getMaskHook) return getMaskHook(color, alpha);
    return rt::make<StageShade>(color, alpha);
}

void LoadHub::playAnimation(const rt::Ptr<rt::DisplayObject>& clip) {
    if (playAnimationHook) playAnimationHook(clip);
    else playNested(clip);
}

rt::Ptr<rt::Event> LoadHub::makeLoadEvent(const std::string& type, const std::string& slideName) {
    if (makeLoadEventHook) return makeLoadEventHook(type, slideName);
    auto event = rt::make<rt::Event>(type);
    // The slide name travels as a dynamic field on a plain event, so listeners must read it by
    // that name.
    event->set("slideName", slideName);
    return event;
}

// Lets go of the module's references without calling gc on its banks. Configuration, common banks,
// hooks and the language flags stay, ready for the next module.
void LoadHub::resetModule() {
    bank.reset();
    // Starts out true, so that a failure in the previous module does not carry over.
    loadSuccess = true;
    numSlideLoaded = 0;
    baseContainer.reset();
    moduleName.clear();
    mainDomain = rt::Value();
    moduleDomain = rt::Value();
    moduleSlide.clear();
    tSlideObject.reset();
    relativePath.clear();
}

void LoadHub::resetRun() {
    resetModule();
    loadPattern.clear();
    // This is the hub's own flag, separate from the config setting of the same name, which goes
    // back to false below.
    runStandalone = true;
    insideMenuApp = false;
    isLoadCommonAnimation = false;
    multiLang = multiLangCommon = false;
    bankCommon.reset();
    configBank.reset();
    configXml = XmlNode();
    config = LoadSettings();
    fillTextHook = nullptr;
    initializeTextsHook = nullptr;
    newInstanceHook = nullptr;
    newMainDomainInstanceHook = nullptr;
    trackingSettingsHook = nullptr;
    getMaskHook = nullptr;
    playAnimationHook = nullptr;
    slideControlHook = nullptr;
    makeLoadEventHook = nullptr;
    // Emptying the slots makes the next access create new objects; anyone still holding the old
    // ones keeps listening to or showing objects the hub no longer uses.
    slideControlInstance().reset();
    loadingScreenInstance().reset();
}

}  // namespace lorvane::load
