/*
 * Brings up one module as a chain of asynchronous bank loads, where the completion callback of one
 * step calls the next step. Config::bank and Global::bankCommon outlive a single load, so a later
 * module skips steps whose results they already hold, while Global::bank is made anew for each
 * module. Banks loaded through loadPending wait in _pending and enter a shared table only after
 * success. Callbacks hold the chain weakly, so releasing current() stops it. In the slide phase
 * loadModuleAnimationComplete keeps the loading going, with Global::numSlideLoaded as its
 * position.
 */
#include "src/load/LoadManager.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/core/Error.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/LoadType.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/data/symbols/Loading.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/display/PointProgressBar.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/load/BankType.hpp"
#include "src/load/SlideObject.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::load {
namespace {

// Holds the chain's lasting strong reference. Callbacks take only weak ones, so replacing or
// resetting this slot lets the chain die and turns its outstanding callbacks into no-ops.
rt::Ptr<LoadManager>& current() {
    static rt::Ptr<LoadManager> instance;
    return instance;
}

// Gives null alike for a missing table, a missing key and a stored null, so callers can use one
// test for "not loaded yet".
rt::Ptr<Bank> bankIn(const std::shared_ptr<BankTable>& table, std::string_view key) {
    if (!table) return nullptr;
    auto it = table->find(key);
    return it == table->end() ? nullptr : it->second;
}

// Builds one entry of a load list: a dictionary with the file name under "item", plus optional
// keys such as "src" that apply to this entry alone.
rt::Value item(std::string name, std::initializer_list<std::pair<std::string, rt::Value>> more = {}) {
    rt::Value object = rt::Value::dict({{"item", std::move(name)}});
    for (const auto& [key, value] : more) object.asDict().set(key, value);
    return object;
}

// A null source, or one without a table, copies nothing, which lets callers pass the result of
// bankIn unchecked. The target must exist.
void copyItems(const rt::Ptr<Bank>& from, const rt::Ptr<Bank>& to) {
    if (!from || !from->bank()) return;
    for (const auto& [name, value] : *from->bank()) to->setItem(name, value);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// The first element of `file` that is missing or doubled among `required`, or "".
std::string missingElement(const XmlNode& file, std::initializer_list<const char*> required) {
    // The order of `required` decides what is reported: with one lang, two audio and no data, the
    // result is "audio", and data is not looked at.
    for (const char* name : required)
        if (file.count(name) != 1) return name;
    return "";
}

}  // namespace

// Returns a reference to the slot itself, so what the caller sees changes with the next load or
// gc. Copy the pointer to keep a chain alive.
const rt::Ptr<LoadManager>& LoadManager::loadManager() { return current(); }

void LoadManager::load(rt::Value callback) {
    // Registered before the chain starts, so a clean-up that comes at any later point can stop it.
    Global::cleanUps.loadManager = [] { LoadManager::gc(); };
    current() = rt::make<LoadManager>(std::move(callback));
    // The local copy keeps the chain alive until loadConfigScript returns, even if something that
    // runs inside it resets or replaces current().
    auto chain = current();
    chain->loadConfigScript();
}

void LoadManager::gc() {
    // Cleared before the reference is dropped: a chain that is still running further up the stack
    // survives the reset, and loadModuleAnimationComplete stops on this flag.
    if (auto chain = current()) chain->_loadStart = false;
    if (Global::bank) {
        for (const auto& [key, bank] : *Global::bank) {
            utils::Debug::traceX("Run garbage collection of bank [" + key + "]...");
            if (bank) bank->gc();
        }
    }
    // Unless a running call still holds the chain, it is destroyed here, and its references to the
    // banks in _pending go with it.
    current().reset();
}

// Being static, this parses the script text again from the bank instead of using a chain's
// _script. A missing script bank and an unreadable script both end in the same exception, not in
// failFile.
void LoadManager::handleModuleSlide() {
    auto scriptBank = bankIn(Global::bank, BankType::SCRIPT);
    std::string error;
    XmlNode script = scriptBank ? XmlNode::parse(scriptBank->getItem(Global::moduleName()).toString(), error) : XmlNode();
    if (!script) throw rt::Error("Can not find script of [" + Global::moduleName() + "].");
    Global::moduleSlide() = SlideObject::buildList(script);
}

// ---- plumbing

rt::Callback LoadManager::guarded(std::function<void()> fn) {
    // The callback is stored in a bank that the chain may itself own, so a strong reference here
    // could keep both alive for good.
    std::weak_ptr<LoadManager> self = std::static_pointer_cast<LoadManager>(shared_from_this());
    return rt::Callback::from([self, fn = std::move(fn)] {
        // The locked pointer lives until `fn` returns. That is what lets the step lambdas capture
        // a plain `this`, even when `fn` ends in a gc.
        if (auto chain = self.lock()) fn();
    });
}

rt::Ptr<Bank> LoadManager::pendingBank(const std::string& loadType, const std::string& extension,
                                       const std::string& base, const std::string& name) {
    // The bank is in no table yet, so _pending is what keeps it alive during the load. Each bank
    // made here has to be passed to loadPending, which removes it again.
    auto bank = rt::make<Bank>(loadType, extension, base);
    bank->setName(name);
    _pending.push_back(bank);
    return bank;
}

void LoadManager::loadPending(const rt::Ptr<Bank>& bank, const XmlNode& list, BankStep onSuccess) {
    // The callbacks live in the bank: they hold it weakly, and the chain holds it while it loads.
    std::weak_ptr<LoadManager> self = std::static_pointer_cast<LoadManager>(shared_from_this());
    std::weak_ptr<Bank> weakBank = bank;
    // A failed bank is only released. It never reaches a table, so the next load finds the entry
    // missing and tries again.
    bank->setCallFuncErr(rt::Callback::from([self, weakBank] {
        auto chain = self.lock();
        if (auto failed = weakBank.lock(); chain && failed) chain->dropPending(failed.get());
    }));
    // Both weak references must still lock: without the chain there is nobody to continue, and
    // without the bank there is nothing to hand on.
    bank->load(list, rt::Callback::from([self, weakBank, onSuccess = std::move(onSuccess)] {
        auto chain = self.lock();
        auto loaded = weakBank.lock();
        if (!chain || !loaded) return;
        // Can come before onSuccess because the removal is deferred and `loaded` holds the bank as
        // well.
        chain->dropPending(loaded.get());
        onSuccess(loaded);
    }));
}

// Leaves _pending and the error callback alone, since the table that holds the bank already owns
// it. The weak reference keeps the bank from owning itself through its stored callback.
void LoadManager::loadAgain(const rt::Ptr<Bank>& bank, const XmlNode& list, BankStep onSuccess) {
    std::weak_ptr<Bank> weakBank = bank;
    bank->load(list, guarded([weakBank, onSuccess = std::move(onSuccess)] {
        if (auto loaded = weakBank.lock()) onSuccess(loaded);
    }));
}

void LoadManager::dropPending(const Bank* bank) {
    // On a later turn: the bank is still running the callback that asks for this.
    std::weak_ptr<LoadManager> self = std::static_pointer_cast<LoadManager>(shared_from_this());
    // The raw pointer is only compared with the entries and never dereferenced, so it does not
    // matter if the bank has gone by the time this runs.
    rt::Loop::main().callLater([self, bank] {
        if (auto chain = self.lock())
            std::erase_if(chain->_pending, [bank](const rt::Ptr<Bank>& b) { return b.get() == bank; });
    });
}

// Callers return straight after this call, which ends the chain at that step. The flag is set
// before the event goes out, so listeners already see the failure, and loadAllComplete refuses to
// start the module while it is false.
void LoadManager::failFile(const std::string& message) {
    utils::Debug::traceError(message);
    Global::loadSuccess = false;
    if (Global::baseContainer()) Global::baseContainer()->dispatchEvent(rt::make<events::LoadEvent>(events::LoadEvent::LOAD_ERROR));
}

// Takes the bar the loading screen has at this moment. setLoadingScreen may exchange it, so this
// has to be called again for each batch instead of once per bank.
void LoadManager::visual(const rt::Ptr<Bank>& bank, const std::string& tip) {
    bank->setLoadMethod(LoadMethod::VISUAL);
    bank->setLoadTip(tip);
    bank->setProgressBar(display::LoadingScreen::fromHub()->progressBar());
}

// ---- the chain, in its order

void LoadManager::loadConfigScript() {
    if (bankIn(Config::bank, BankType::SCRIPT)) {
        utils::Debug::traceX("Config script already exists.");
        // _config belongs to the chain and starts empty, so it is filled again from the stored
        // text. Config::assign and multiLangCommon are not repeated here and keep what they hold.
        _config = utils::Func::getBankText(bankIn(Config::bank, BankType::SCRIPT), Config::CONFIG_FILE_NAME);
        checkRunPermission();
        return;
    }
    if (!Config::bank) Config::bank = std::make_shared<BankTable>();
    auto bank = pendingBank(BankLoadType::DATA, Config::CONFIG_FILE_EXTENSION, Global::relativePath(), "ConfigScriptBank");
    XmlNode list = Bank::handleLoadObject(rt::Value(Config::CONFIG_FILE_NAME));
    // Worked out before the load only so that the error messages below can name the full file
    // address.
    std::string file = bank->getURLRequest(list.child("item"));
    loadPending(bank, list, [this, file](const rt::Ptr<Bank>& bank) {
        std::string error;
        XmlNode config = XmlNode::parse(bank->getItem(Config::CONFIG_FILE_NAME).toString(), error);
        if (!config) return failFile("Config file \"" + file + "\" is not well-formed XML: " + error + ".");
        if (std::string missing = missingElement(config, {"lang", "audio", "data"}); !missing.empty())
            return failFile("Config file \"" + file + "\" must hold exactly one <" + missing + "> element.");
        // Only a config file that is in and usable counts as loaded: after a failure the next module
        // start tries again.
        (*Config::bank)[BankType::SCRIPT] = bank;
        _config = config;
        // Comes before checkRunPermission, which reads Config::debug, and before the later steps
        // that build paths from Config.
        Config::assign(config);
        Global::multiLangCommon = isTrueText(config.child("lang").attribute("multi_lang"));
        checkRunPermission();
    });
}

// Each load pattern has its own switch: GAME asks runGameStandalone, any other pattern asks
// runStandalone. A refusal ends the chain quietly, with no error event, no callback and no change
// to loadSuccess.
void LoadManager::checkRunPermission() {
    bool game = Global::loadPattern() == LoadType::GAME;
    bool allowed = game ? Config::debug->runGameStandalone : Config::debug->runStandalone;
    if (!allowed) {
        utils::Debug::traceX(utils::Debug::milestone(std::string("Warning! Run permission check failed! The ") +
                                                     (game ? "game" : "activity") + " cannot run standalone!"));
        return;
    }
    utils::Debug::traceX("Run permission check successful! Continuing process...");
    setTrackingData();
}

void LoadManager::setTrackingData() {
    // The hook is optional; an unset one counts as not being inside the menu app.
    bool insideMenuApp = utils::Func::exitHooks.insideMenuApp && utils::Func::exitHooks.insideMenuApp();
    // Tracking data applies only to activities, and then only if they do not run standalone or run
    // inside the menu app. For a standalone activity outside it, the config file's language and
    // teacher mode stay.
    if (Global::loadPattern() == LoadType::ACT && (!Global::runStandalone || insideMenuApp)) {
        if (const auto& tracking = Global::moduleTracker()) {
            if (auto code = tracking->getTrackingItem(TrackingDataItem::LANGUAGE_CODE)) {
                // A host sets the code, and it becomes part of file addresses. An empty one (a host that
                // set only the teacher mode) is no code: the config file's stays.
                const std::string text = code->value.toString();
                if (!text.empty()) {
                    // A refused code ends the chain here, before any language file address is
                    // built from it.
                    if (utils::Func::refuseUnsafeName("language code", text)) return;
                    Config::languageCode = text;
                }
            }
            // Depends on the item being present, not on its value, so a host can also switch the
            // mode off with false.
            if (auto teacher = tracking->getTrackingItem(TrackingDataItem::TEACHER_MODE)) Config::teacherMode = teacher->value.toBool();
        }
    }
    loadConfigAnimation();
}

void LoadManager::loadConfigAnimation() {
    if (bankIn(Config::bank, BankType::ANIMATION)) {
        // The progress bar was handed to the loading screen when this bank was first loaded, so
        // only the module tables remain to be set up.
        utils::Debug::traceX("Font Library and Config animation already exists.");
        initModuleBank();
        return;
    }
    auto bank = pendingBank(BankLoadType::DISPLAY_OBJECT, Config::dataExtension,
                            Global::relativePath() + Config::dataPath, "ConfigAnimationBank");
    bank->setApplicationDomain(Global::mainDomain());
    loadPending(bank, Bank::handleLoadObject(rt::Value::list({item(Config::FONT_LIBRARY_NAME), item(Config::CONFIG_FILE_NAME)})),
                [this](const rt::Ptr<Bank>& bank) {
        (*Config::bank)[BankType::ANIMATION] = bank;
        // The cast gives null if the symbol is missing or is not a ProgressBar, and that null is
        // passed on. loadAllComplete therefore has a path without a bar.
        auto bar = std::dynamic_pointer_cast<display::ProgressBar>(
            utils::Func::getBankAnimation(bank, Config::CONFIG_FILE_NAME, "com.lorvane.display.ProgressBar"));
        display::LoadingScreen::fromHub()->setProgressBar(bar);
        initModuleBank();
    });
}

// Common banks are kept from earlier modules, while the module table is always replaced. This must
// run before loadModuleScript, which writes into Global::bank without a check.
void LoadManager::initModuleBank() {
    if (!Global::bankCommon) Global::bankCommon = std::make_shared<BankTable>();
    Global::bank = std::make_shared<BankTable>();
    loadModuleScript();
}

void LoadManager::loadModuleScript() {
    auto bank = rt::make<Bank>(BankLoadType::DATA, Config::scriptExtension, Global::relativePath() + Config::scriptPath);
    // Unlike the pending banks, this one enters its table before it is loaded. The table keeps it
    // alive, and handleModuleSlide later reads the script text from it.
    bank->setName("GlobalScriptBank");
    (*Global::bank)[BankType::SCRIPT] = bank;
    Bank* scriptBank = bank.get();  // the module's bank table owns it; it calls back only while alive
    bank->load(rt::Value(Global::moduleName()), guarded([this, scriptBank] {
        std::string file = scriptBank->getURLRequest(Bank::handleLoadObject(rt::Value(Global::moduleName())).child("item"));
        std::string error;
        XmlNode script = XmlNode::parse(scriptBank->getItem(Global::moduleName()).toString(), error);
        if (!script) return failFile("Module script \"" + file + "\" is not well-formed XML: " + error + ".");
        if (std::string missing = missingElement(script, {"lang", "audio", "slide"}); !missing.empty())
            return failFile("Module script \"" + file + "\" must hold exactly one <" + missing + "> element.");
        // Kept for the language, audio, resource and slide lists of later steps. The module's
        // animation bank is created right after it, because later steps configure that bank and
        // some do so without a null check.
        _script = script;
        (*Global::bank)[BankType::ANIMATION] = rt::make<Bank>(
            BankLoadType::DISPLAY_OBJECT, Config::dataExtension, Global::relativePath() + Config::dataPath);
        loadModuleLoadingScreen();
    }));
}

void LoadManager::loadModuleLoadingScreen() {
    // With a shared loading screen the package goes into the common animation bank and is loaded
    // once for several modules. Otherwise each module loads its own screen into its own animation
    // bank.
    if (Config::sameLoadingScreen) {
        // This bank may hold more than the loading screen by now, but with a shared screen its
        // first batch was the screen, so it can be shown at once.
        if (bankIn(Global::bankCommon, BankType::ANIMATION)) {
            setLoadingScreen();
            return;
        }
        auto bank = pendingBank(BankLoadType::DISPLAY_OBJECT, Config::dataExtension,
                                Global::relativePath() + Config::dataPath, "CommonAnimationBank");
        bank->setApplicationDomain(Global::mainDomain());
        visual(bank, Config::dataCommonTip);
        loadPending(bank, Bank::handleLoadObject(rt::Value(Config::loadingFileName)), [this](const rt::Ptr<Bank>& bank) {
            (*Global::bankCommon)[BankType::ANIMATION] = bank;
            setLoadingScreen();
        });
        return;
    }
    auto bank = bankIn(Global::bank, BankType::ANIMATION);
    bank->setName("GlobalAnimationBank");
    bank->setApplicationDomain(Global::moduleDomain());
    rt::Value own = item(Global::moduleName() + Config::loadingSuffix, {{"src", Config::animationPath}});
    // The flag sits on this single entry, so it affects only the loading screen and not the
    // module's other files.
    if (isTrueText(_script.child("lang").attribute("multi_lang_load"))) own.asDict().set("multi_lang", "true");
    bank->load(own, guarded([this] { setLoadingScreen(); }));
}

void LoadManager::setLoadingScreen() {
    std::string name;
    rt::Value package;
    std::string className;
    if (Config::sameLoadingScreen) {
        name = Config::loadingFileName;
        // Without a bank, `package` stays an empty value and the lookup below decides whether
        // there is an animation.
        if (auto common = bankIn(Global::bankCommon, BankType::ANIMATION)) package = common->getItem(name);
        className = "com.lorvane.data.symbols.Loading";
    } else {
        name = Global::moduleName() + Config::loadingSuffix;
        if (auto own = bankIn(Global::bank, BankType::ANIMATION)) package = own->getItem(name);
        // A module's own screen has a class named after its file: module "m01" with a suffix
        // "Load" would look for the class ending in "m01Load".
        className = "com.lorvane.data.symbols." + name;
    }
    auto screen = display::LoadingScreen::fromHub();
    // A missing animation is no failure: the block is skipped, the screen is still shown and the
    // chain goes on.
    if (auto animation = utils::Func::getAnimationByName(package.as<rt::DisplayObject>(), name, className)) {
        // Only the Loading type has a title to fill. Its text key is the module name followed by
        // "000", so "m01" asks for "m01000"; without the hook the title is empty.
        if (auto loading = std::dynamic_pointer_cast<data::symbols::Loading>(animation))
            loading->setTitle_Txt(Global::fillTextHook ? Global::fillTextHook(Global::moduleName() + "000") : "");
        screen->setLoadingAnimation(animation);
        screen->showLoadingAnimation();
        // The child only marks where the bar belongs: it is hidden and its position goes to the
        // current bar.
        if (auto placeholder = animation->getChildByName("loading")) {
            placeholder->setVisible(false);
            if (auto bar = screen->progressBar()) {
                bar->setX(placeholder->x());
                bar->setY(placeholder->y());
            }
        }
        // An animation that brings its own bar replaces the current one. Batches prepared by
        // visual() after this point report to the new bar.
        if (auto own = std::dynamic_pointer_cast<display::PointProgressBar>(animation->getChildByName("loading_txt")))
            screen->setProgressBar(own);
    }
    screen->show();
    // The screen is shared between loads, so it is added only when it is not already in this
    // container.
    if (Global::baseContainer() && screen->parent() != Global::baseContainer()) Global::baseContainer()->addChild(screen);
    loadCommonLanguage();
}

void LoadManager::loadCommonLanguage() {
    if (bankIn(Global::bankCommon, BankType::LANG)) {
        utils::Debug::traceX("Common language file already exists.");
        loadModuleLanguage();
        return;
    }
    rt::List items;
    for (const XmlNode& file : _config.child("lang").children()) {
        items.push_back(item(file.text()));
        // The plain file stays in the list and the language version follows it: "common" with code
        // "fr" gives "common", then "common", the separator and "fr".
        if (Global::multiLangCommon)
            items.push_back(item(file.text() + Config::languageSeparator() + Config::languageCode));
    }
    auto bank = pendingBank(BankLoadType::DATA, Config::languageExtension, Global::relativePath() + Config::languagePath,
                            "CommonLanguageBank");
    loadPending(bank, Bank::handleLoadObject(rt::Value::list(std::move(items))), [this](const rt::Ptr<Bank>& bank) {
        (*Global::bankCommon)[BankType::LANG] = bank;
        loadModuleLanguage();
    });
}

void LoadManager::loadModuleLanguage() {
    // Read from the module script, independently of multiLangCommon, so a module can have language
    // versions while the common texts have none, or the reverse.
    Global::multiLang = isTrueText(_script.child("lang").attribute("multi_lang"));
    rt::List items{item(Global::moduleName())};
    if (Global::multiLang) items.push_back(item(Global::moduleName() + Config::languageSeparator() + Config::languageCode));
    auto bank = rt::make<Bank>(BankLoadType::DATA, Config::languageExtension, Global::relativePath() + Config::languagePath);
    bank->setName("GlobalLanguageBank");
    (*Global::bank)[BankType::LANG] = bank;
    bank->load(rt::Value::list(std::move(items)), guarded([this] {
        // Runs only after the common and the module texts have both finished loading.
        if (Global::fillTextInitializeHook) Global::fillTextInitializeHook();
        // Equal extensions mean that sounds come as classes inside data packages; different ones
        // mean separate sound files. Both branches meet again in loadCommonAnimation.
        if (Config::audioExtension == Config::dataExtension) loadCommonSoundPackage();
        else loadCommonAudio();
    }));
}

// ---- sounds as files

void LoadManager::loadCommonAudio() {
    if (bankIn(Global::bankCommon, BankType::AUDIO)) {
        loadModuleAudio();
        return;
    }
    auto bank = pendingBank(BankLoadType::SOUND, Config::audioExtension, Global::relativePath() + Config::audioPath,
                            "CommonAudioBank");
    visual(bank, Config::audioCommonTip);
    loadPending(bank, _config.child("audio"), [this](const rt::Ptr<Bank>& bank) {
        (*Global::bankCommon)[BankType::AUDIO] = bank;
        loadModuleAudio();
    });
}

void LoadManager::loadModuleAudio() {
    auto bank = rt::make<Bank>(BankLoadType::SOUND, Config::audioExtension,
                               Global::relativePath() + Config::audioPath + Config::pathSeparator + Global::moduleName());
    bank->setName("ModuleAudioBank");
    (*Global::bank)[BankType::AUDIO] = bank;
    // The common sounds go in before the module's batch starts, so the module bank alone can
    // answer for both kinds.
    copyItems(bankIn(Global::bankCommon, BankType::AUDIO), bank);
    visual(bank, Config::audioTip);
    bank->load(_script.child("audio"), guarded([this] { loadInCommonModuleAudio(); }));
}

void LoadManager::loadInCommonModuleAudio() {
    auto bank = bankIn(Global::bank, BankType::AUDIO);
    // The common names once more, from the module's own folder: a module's version replaces the common
    // sound, a missing one is no failure.
    XmlNode list = XmlNode::element("audio");
    // The sounds are copied into a new element, which leaves _config unchanged.
    for (const XmlNode& sound : _config.child("audio").children()) list.appendCopy(sound);
    // Tolerates missing files for this batch only. The callback switches it off again before the
    // chain moves on.
    bank->setIgnoreErr(true);
    bank->setLoadTip(Config::audioTip);
    // A raw pointer, because a shared one inside a callback that the bank stores would form a
    // cycle. Global::bank owns the bank.
    Bank* raw = bank.get();
    bank->load(list, guarded([this, raw] {
        raw->setIgnoreErr(false);
        loadCommonAnimation(Config::sameLoadingScreen);
    }));
}

// ---- common animations and sound packages

void LoadManager::loadCommonAnimation(bool reuseBank) {
    // A common bank alone does not prove that the common animations are in: it may hold just the
    // loading screen or the sound package. isLoadCommonAnimation tells the two cases apart.
    auto existing = bankIn(Global::bankCommon, BankType::ANIMATION);
    if (existing && Global::isLoadCommonAnimation) {
        commonAnimationLoaded();
        return;
    }
    // Only a requested reuse with a bank present gives false. Without a bank, or with reuse off, a
    // new bank is loaded and replaces the table entry on success.
    bool fresh = !(reuseBank && existing);
    auto bank = fresh ? pendingBank(BankLoadType::DISPLAY_OBJECT, Config::dataExtension, "", "CommonAnimationBank")
                      : existing;
    // Needed for a reused bank too, because loadCommonSoundPackage leaves its base on the audio
    // path.
    bank->setUrlBase(Global::relativePath() + Config::dataPath);
    bank->setApplicationDomain(Global::mainDomain());
    visual(bank, Config::dataCommonTip);
    auto done = [this, fresh](const rt::Ptr<Bank>& loaded) {
        if (fresh) (*Global::bankCommon)[BankType::ANIMATION] = loaded;
        commonAnimationLoaded();
    };
    if (fresh) loadPending(bank, _config.child("data"), done);
    else loadAgain(bank, _config.child("data"), done);
}

void LoadManager::loadCommonSoundPackage() {
    if (bankIn(Global::bankCommon, BankType::AUDIO)) {
        loadModuleSoundPackage();
        return;
    }
    auto existing = bankIn(Global::bankCommon, BankType::ANIMATION);
    // Reuses the common animation bank only when it came from the shared loading screen, so that
    // the screen and the package end up in one bank.
    bool fresh = !(Config::sameLoadingScreen && existing);
    auto bank = fresh ? pendingBank(BankLoadType::DISPLAY_OBJECT, Config::dataExtension, "", "CommonAnimationBank")
                      : existing;
    bank->setUrlBase(Global::relativePath() + Config::audioPath);
    bank->setApplicationDomain(Global::mainDomain());
    visual(bank, Config::audioCommonTip);
    std::string packageName = std::string("Common") + Config::audioSuffix;
    auto done = [this, fresh, packageName](const rt::Ptr<Bank>& loaded) {
        if (fresh) (*Global::bankCommon)[BankType::ANIMATION] = loaded;
        // The sounds get a bank of their own, which enters the table only when every listed class
        // was created. One missing class ends the chain and leaves the AUDIO entry unset, so a
        // later load builds it again.
        auto sounds = rt::make<Bank>();
        sounds->setName("CommonAudioBank");
        for (const XmlNode& sound : _config.child("audio").children()) {
            // Common sounds are created from the main domain, the one the package was loaded into
            // above. The text of each audio element is used as the class name.
            auto instance = Global::mainDomain() ? Global::mainDomain()->instantiate(sound.text()) : nullptr;
            if (!instance)
                return failFile("[SoundPackage]--Can not find sound class [" + sound.text() + "] in package [" +
                                packageName + "].");
            sounds->setItem(sound.text(), instance);
        }
        (*Global::bankCommon)[BankType::AUDIO] = sounds;
        loadModuleSoundPackage();
    };
    if (fresh) loadPending(bank, Bank::handleLoadObject(rt::Value(packageName)), done);
    else loadAgain(bank, Bank::handleLoadObject(rt::Value(packageName)), done);
}

void LoadManager::loadModuleSoundPackage() {
    auto bank = bankIn(Global::bank, BankType::ANIMATION);
    // The package goes into the module's animation bank, so its base is moved to the audio path
    // for this batch. loadModuleAnimation sets it back to the data path.
    bank->setUrlBase(Global::relativePath() + Config::audioPath);
    visual(bank, Config::audioTip);
    std::string packageName = Global::moduleName() + Config::audioSuffix;
    Bank* raw = bank.get();
    bank->load(rt::Value(packageName), guarded([this, raw, packageName] {
        auto package = raw->getItem(packageName).as<rt::DisplayObject>();
        if (!package) return failFile("[SoundPackage]--Can not find sound package [" + packageName + "].");
        auto sounds = rt::make<Bank>();
        sounds->setName("ModuleAudioBank");
        // Common sounds are set first, so a module sound of the same name is set after the common
        // one.
        copyItems(bankIn(Global::bankCommon, BankType::AUDIO), sounds);
        for (const XmlNode& sound : _script.child("audio").children()) {
            // Module sounds are looked up in the domain of their own package, not in the main
            // domain that serves the common ones.
            auto domain = rt::ClassDomain::domainOf(*package);
            auto instance = domain ? domain->instantiate(sound.text()) : nullptr;
            if (!instance)
                return failFile("[SoundPackage]--Can not find sound class [" + sound.text() + "] in package [" +
                                packageName + "].");
            sounds->setItem(sound.text(), instance);
        }
        (*Global::bank)[BankType::AUDIO] = sounds;
        // Passing true keeps the common bank that holds the sound package and adds the animations
        // to it. With false, a fresh bank would take its place in the table.
        loadCommonAnimation(true);
    }));
}

void LoadManager::commonAnimationLoaded() {
    // Stays set after this load, so later modules with a common animation bank skip that batch. A
    // game has no slide phase and completes here.
    Global::isLoadCommonAnimation = true;
    if (Global::loadPattern() == LoadType::GAME) loadAllComplete();
    else loadModuleAnimation();
}

// ---- slides

void LoadManager::loadModuleAnimation() {
    auto bank = bankIn(Global::bank, BankType::ANIMATION);
    if (!bank) throw rt::Error("Can not find global animation bank.");
    // Checked before the slide list is built, because the code below takes its first element.
    if (_script.child("slide").children().empty()) return failFile("Can not find module animation in slides.");
    copyItems(bankIn(Global::bankCommon, BankType::ANIMATION), bank);
    handleModuleSlide();
    bank->setUrlBase(Global::relativePath() + Config::dataPath);
    visual(bank, Config::dataTip);
    bank->setApplicationDomain(Global::moduleDomain());
    // One callback serves the whole slide phase: loadSlide passes none of its own.
    bank->setCallFunc(guarded([this] { loadModuleAnimationComplete(); }));
    // Must be reset before the first loadSlide, since an empty batch completes inside that call
    // and reads the counter at once.
    Global::numSlideLoaded = 0;

    // The first batch combines the module's speeches, its optional resources and the files of the
    // first slide, so slide 0 counts as loaded only when they are all through.
    rt::List first{item(Global::moduleName() + Config::speechesSuffix, {{"src", "Speeches"}})};
    if (XmlNode resources = _script.child("resources")) {
        for (const XmlNode& resource : resources.children()) {
            rt::Value entry = item(resource.text(), {{"src", "Resources"}});
            // An extension given in the script is set on that entry alone, in lower case: "PNG"
            // becomes "png". Without one, the entry gets no "extension" key.
            if (std::string extension = resource.attribute("extension"); !extension.empty())
                entry.asDict().set("extension", lower(extension));
            first.push_back(std::move(entry));
        }
    } else {
        utils::Debug::traceX("no Resources, skip.");
    }
    // A slide that counts as loaded already (the generated summary of a one-slide script) brings no
    // files of its own: its list would look for common symbols among the module's packages.
    const auto& slide0 = Global::moduleSlide().front();
    if (!slide0->loaded)
        for (const rt::Value& entry : slide0->data().asList()) first.push_back(entry);
    loadSlide(rt::Value::list(std::move(first)));
}

void LoadManager::loadSlide(const rt::Value& data) {
    auto bank = bankIn(Global::bank, BankType::ANIMATION);
    if (bank) bank->load(data);
}

// Evaluated before the counter moves, so the value is the index of the slide just finished. With
// asynchronous loading, 1 means slides 0 and 1 are in; otherwise five slides need 4. The count
// test prevents 0 - 1 from wrapping around in the unsigned type. A single slide with asynchronous
// loading still starts, because the counter moves to 1 and the function calls itself again.
bool LoadManager::startConditionHolds() const {
    std::size_t count = Global::moduleSlide().size();
    if (Config::asynchronousLoading) return Global::numSlideLoaded == 1;
    return count > 0 && Global::numSlideLoaded == count - 1;
}

// Without a slide control only the trace is written; the slide's `loaded` flag was set by the
// caller beforehand.
void LoadManager::announce(const rt::Ptr<SlideObject>& slide) {
    utils::Debug::traceX("###[" + slide->name() + "] -- Load completed and dispatch [LOAD_FINISH] event to [SlideControl]");
    if (auto control = Global::slideControl<rt::EventDispatcher>()) {
        auto event = rt::make<events::LoadEvent>(events::LoadEvent::LOAD_FINISH);
        event->slideName = slide->name();
        control->dispatchEvent(event);
    }
}

void LoadManager::loadModuleAnimationComplete() {
    // Also catches a batch that ends after gc while something still keeps this chain alive.
    if (!_loadStart) {
        utils::Debug::traceX("Loading process cancelled by user.");
        return;
    }
    // Can hold twice for the same counter value, because a jump target's batch ends without moving
    // the counter. _completed in loadAllComplete absorbs the second call.
    if (startConditionHolds()) loadAllComplete();
    auto& slides = Global::moduleSlide();
    if (Global::numSlideLoaded >= slides.size()) {
        _loadStart = false;
        utils::Debug::traceX("Complete loading module animation of [" + Global::moduleName() + "].");
        return;
    }
    // Copies: announcing runs the slide switching, which may set the jump target at once.
    auto slide = slides[Global::numSlideLoaded];
    // Already true when the batch that just ended belonged to a jump target, so the slide at the
    // counter is not announced twice.
    if (!slide->loaded) {
        slide->loaded = true;
        announce(slide);
    }
    // The flag proves that the batch just ended was the target's own. A target set during the
    // announcement above has no files loaded yet and must wait for the branch below.
    if (auto target = Global::tSlideObject; target && _loadTempSlideObject) {
        target->loaded = true;
        announce(target);
        Global::tSlideObject.reset();
        _loadTempSlideObject = false;
    }
    if (!Global::tSlideObject) {
        // Slides loaded earlier by a jump are stepped over by recursion. With four slides and
        // slide 2 already in, the counter goes from 1 to 2, the call repeats without an
        // announcement, and at 3 the last slide is loaded. At 4 the phase ends.
        ++Global::numSlideLoaded;
        if (Global::numSlideLoaded < slides.size() && !slides[Global::numSlideLoaded]->loaded)
            loadSlide(slides[Global::numSlideLoaded]->data());
        else
            loadModuleAnimationComplete();
    } else if (auto target = Global::tSlideObject; !target->loaded) {
        utils::Debug::traceX("###Change loading queue and firstly load the temporary slide -- " + target->name());
        // Set before the load: an empty batch completes inside it.
        _loadTempSlideObject = true;
        // The counter stays where it is, so once the target is in, the normal order resumes with
        // the slide after the last regular one.
        loadSlide(target->data());
    }
}

void LoadManager::loadAllComplete() {
    // Set before the outcome is known, so a load that had a failure is not retried by a later
    // batch and its callback never runs.
    if (_completed) return;
    _completed = true;
    if (!Global::loadSuccess) {
        utils::Debug::traceX(utils::Debug::milestone("Caution! One or more files for the module [" +
                                                     Global::moduleName() + "] may have failed to load!"));
        return;
    }
    auto bar = display::LoadingScreen::fromHub()->progressBar();
    // A game, or a screen without a bar, has no animation to wait for, so the callback runs within
    // this call.
    if (Global::loadPattern() == LoadType::GAME || !bar) {
        utils::Func::runFunc(_callback);
        return;
    }
    // The start waits for the bar's run to full: a clean-up in the meantime (leaving the module, or the
    // next load) cancels it.
    bar->tweenToComplete(rt::Value(guarded([this] {
        // The weak reference alone is not enough: a chain replaced or cleaned up can still be held
        // by a running call. Only the chain that is current may start the module.
        if (current().get() == this) utils::Func::runFunc(_callback);
    })));
}

}  // namespace lorvane::load
