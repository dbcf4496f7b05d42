#include "src/load/LoadManager.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "src/data/symbols/Loading.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/display/PointProgressBar.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/load/BankType.hpp"
#include "src/load/LoadHub.hpp"
#include "src/load/SlideObject.hpp"

namespace lorvane::load {
namespace {

constexpr const char* RULE = "\n----------------\n";

rt::Ptr<LoadManager>& current() {
    static rt::Ptr<LoadManager> instance;
    return instance;
}

rt::Ptr<Bank> bankIn(const std::shared_ptr<BankTable>& table, std::string_view key) {
    if (!table) return nullptr;
    auto it = table->find(key);
    return it == table->end() ? nullptr : it->second;
}

rt::Value item(std::string name, std::initializer_list<std::pair<std::string, rt::Value>> more = {}) {
    rt::Value object = rt::Value::dict({{"item", std::move(name)}});
    for (const auto& [key, value] : more) object.asDict().set(key, value);
    return object;
}

void copyItems(const rt::Ptr<Bank>& from, const rt::Ptr<Bank>& to) {
    if (!from || !from->bank()) return;
    for (const auto& [name, value] : *from->bank()) to->setItem(name, value);
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// The first element of `file` that is missing or doubled among `required`, or "".
std::string missingElement(const XmlNode& file, std::initializer_list<const char*> required) {
    for (const char* name : required)
        if (file.count(name) != 1) return name;
    return "";
}

}  // namespace

const rt::Ptr<LoadManager>& LoadManager::loadManager() { return current(); }

void LoadManager::load(rt::Value callback) {
    current() = rt::make<LoadManager>(std::move(callback));
    auto chain = current();
    chain->loadConfigScript();
}

void LoadManager::gc() {
    if (auto chain = current()) chain->_loadStart = false;
    if (LoadHub::bank) {
        for (const auto& [key, bank] : *LoadHub::bank) {
            rt::trace("Run garbage collection of bank [" + key + "]...");
            if (bank) bank->gc();
        }
    }
    current().reset();
}

void LoadManager::handleModuleSlide() {
    auto scriptBank = bankIn(LoadHub::bank, BankType::SCRIPT);
    std::string error;
    XmlNode script = scriptBank ? XmlNode::parse(scriptBank->getItem(LoadHub::moduleName).toString(), error) : XmlNode();
    if (!script) throw rt::Error("Can not find script of [" + LoadHub::moduleName + "].");
    LoadHub::moduleSlide = SlideObject::buildList(script);
}

// ---- plumbing

rt::Callback LoadManager::guarded(std::function<void()> fn) {
    std::weak_ptr<LoadManager> self = std::static_pointer_cast<LoadManager>(shared_from_this());
    return rt::Callback::from([self, fn = std::move(fn)] {
        if (auto chain = self.lock()) fn();
    });
}

rt::Ptr<Bank> LoadManager::pendingBank(const std::string& loadType, const std::string& extension,
                                       const std::string& base, const std::string& name) {
    auto bank = rt::make<Bank>(loadType, extension, base);
    bank->setName(name);
    _pending.push_back(bank);
    return bank;
}

void LoadManager::loadPending(const rt::Ptr<Bank>& bank, const XmlNode& list, BankStep onSuccess) {
    // The callbacks live in the bank: they hold it weakly, and the chain holds it while it loads.
    std::weak_ptr<LoadManager> self = std::static_pointer_cast<LoadManager>(shared_from_this());
    std::weak_ptr<Bank> weakBank = bank;
    bank->setCallFuncErr(rt::Callback::from([self, weakBank] {
        auto chain = self.lock();
        if (auto failed = weakBank.lock(); chain && failed) chain->dropPending(failed.get());
    }));
    bank->load(list, rt::Callback::from([self, weakBank, onSuccess = std::move(onSuccess)] {
        auto chain = self.lock();
        auto loaded = weakBank.lock();
        if (!chain || !loaded) return;
        chain->dropPending(loaded.get());
        onSuccess(loaded);
    }));
}

void LoadManager::loadAgain(const rt::Ptr<Bank>& bank, const XmlNode& list, BankStep onSuccess) {
    std::weak_ptr<Bank> weakBank = bank;
    bank->load(list, guarded([weakBank, onSuccess = std::move(onSuccess)] {
        if (auto loaded = weakBank.lock()) onSuccess(loaded);
    }));
}

void LoadManager::dropPending(const Bank* bank) {
    std::erase_if(_pending, [bank](const rt::Ptr<Bank>& b) { return b.get() == bank; });
}

void LoadManager::failFile(const std::string& message) {
    rt::trace(message);
    LoadHub::loadSuccess = false;
    if (LoadHub::baseContainer) LoadHub::baseContainer->dispatchEvent(LoadHub::makeLoadEvent("loadError"));
}

void LoadManager::visual(const rt::Ptr<Bank>& bank, const std::string& tip) {
    bank->setLoadMethod(LoadMethod::VISUAL);
    bank->setLoadTip(tip);
    bank->setProgressBar(LoadHub::loadingScreen()->progressBar());
}

// ---- the chain, in its order

void LoadManager::loadConfigScript() {
    if (bankIn(LoadHub::configBank, BankType::SCRIPT)) {
        rt::trace("Config script already exists.");
        checkRunPermission();
        return;
    }
    if (!LoadHub::configBank) LoadHub::configBank = std::make_shared<BankTable>();
    auto bank = pendingBank(BankLoadType::DATA, "ssf", LoadHub::relativePath, "ConfigScriptBank");
    loadPending(bank, Bank::handleLoadObject(rt::Value("Config")), [this](const rt::Ptr<Bank>& bank) {
        std::string file = LoadHub::relativePath + "Config.ssf";
        std::string error;
        XmlNode config = XmlNode::parse(bank->getItem("Config").toString(), error);
        if (!config) return failFile("Config file \"" + file + "\" is not well-formed XML: " + error + ".");
        if (std::string missing = missingElement(config, {"lang", "audio", "data"}); !missing.empty())
            return failFile("Config file \"" + file + "\" must hold exactly one <" + missing + "> element.");
        // Only a config file that is in and usable counts as loaded: after a failure the next module
        // start tries again.
        (*LoadHub::configBank)[BankType::SCRIPT] = bank;
        LoadHub::configXml = config;
        LoadHub::assignConfig(config);
        LoadHub::multiLangCommon = isTrueText(config.child("lang").attribute("multi_lang"));
        checkRunPermission();
    });
}

void LoadManager::checkRunPermission() {
    bool game = LoadHub::loadPattern == "game";
    bool allowed = game ? LoadHub::config.runGameStandalone : LoadHub::config.runStandalone;
    if (!allowed) {
        rt::trace(std::string(RULE) + "Warning! Run permission check failed! The " + (game ? "game" : "activity") +
                  " cannot run standalone!" + RULE);
        return;
    }
    rt::trace("Run permission check successful! Continuing process...");
    setTrackingData();
}

void LoadManager::setTrackingData() {
    if (LoadHub::loadPattern == "act" && (!LoadHub::runStandalone || LoadHub::insideMenuApp)) {
        if (auto tracking = LoadHub::trackingSettings()) {
            LoadHub::config.languageCode = tracking->first;
            LoadHub::config.teacherMode = tracking->second;
        }
    }
    loadConfigAnimation();
}

void LoadManager::loadConfigAnimation() {
    if (bankIn(LoadHub::configBank, BankType::ANIMATION)) {
        rt::trace("Font Library and Config animation already exists.");
        initModuleBank();
        return;
    }
    auto bank = pendingBank(BankLoadType::DISPLAY_OBJECT, LoadHub::config.dataExtension,
                            LoadHub::relativePath + LoadHub::config.dataPath, "ConfigAnimationBank");
    bank->setApplicationDomain(LoadHub::mainDomain);
    loadPending(bank, Bank::handleLoadObject(rt::Value::list({item("FontLibrary"), item("Config")})),
                [this](const rt::Ptr<Bank>& bank) {
        (*LoadHub::configBank)[BankType::ANIMATION] = bank;
        auto bar = std::dynamic_pointer_cast<display::ProgressBar>(
            LoadHub::newInstance(bank->getItem("Config"), "com.lorvane.display.ProgressBar"));
        LoadHub::loadingScreen()->setProgressBar(bar);
        initModuleBank();
    });
}

void LoadManager::initModuleBank() {
    if (!LoadHub::bankCommon) LoadHub::bankCommon = std::make_shared<BankTable>();
    LoadHub::bank = std::make_shared<BankTable>();
    loadModuleScript();
}

void LoadManager::loadModuleScript() {
    const auto& config = LoadHub::config;
    auto bank = rt::make<Bank>(BankLoadType::DATA, config.scriptExtension, LoadHub::relativePath + config.scriptPath);
    bank->setName("GlobalScriptBank");
    (*LoadHub::bank)[BankType::SCRIPT] = bank;
    Bank* scriptBank = bank.get();  // the module's bank table owns it; it calls back only while alive
    bank->load(rt::Value(LoadHub::moduleName), guarded([this, scriptBank] {
        std::string file = scriptBank->getURLRequest(Bank::handleLoadObject(rt::Value(LoadHub::moduleName)).child("item"));
        std::string error;
        XmlNode script = XmlNode::parse(scriptBank->getItem(LoadHub::moduleName).toString(), error);
        if (!script) return failFile("Module script \"" + file + "\" is not well-formed XML: " + error + ".");
        if (std::string missing = missingElement(script, {"lang", "audio", "slide"}); !missing.empty())
            return failFile("Module script \"" + file + "\" must hold exactly one <" + missing + "> element.");
        _script = script;
        (*LoadHub::bank)[BankType::ANIMATION] = rt::make<Bank>(
            BankLoadType::DISPLAY_OBJECT, LoadHub::config.dataExtension, LoadHub::relativePath + LoadHub::config.dataPath);
        loadModuleLoadingScreen();
    }));
}

void LoadManager::loadModuleLoadingScreen() {
    const auto& config = LoadHub::config;
    if (config.sameLoadingScreen) {
        if (bankIn(LoadHub::bankCommon, BankType::ANIMATION)) {
            setLoadingScreen();
            return;
        }
        auto bank = pendingBank(BankLoadType::DISPLAY_OBJECT, config.dataExtension,
                                LoadHub::relativePath + config.dataPath, "CommonAnimationBank");
        bank->setApplicationDomain(LoadHub::mainDomain);
        visual(bank, config.dataCommonTip);
        loadPending(bank, Bank::handleLoadObject(rt::Value(config.loadingFileName)), [this](const rt::Ptr<Bank>& bank) {
            (*LoadHub::bankCommon)[BankType::ANIMATION] = bank;
            setLoadingScreen();
        });
        return;
    }
    auto bank = bankIn(LoadHub::bank, BankType::ANIMATION);
    bank->setName("GlobalAnimationBank");
    bank->setApplicationDomain(LoadHub::moduleDomain);
    rt::Value own = item(LoadHub::moduleName + config.loadingSuffix, {{"src", config.animationPath}});
    if (isTrueText(_script.child("lang").attribute("multi_lang_load"))) own.asDict().set("multi_lang", "true");
    bank->load(own, guarded([this] { setLoadingScreen(); }));
}

void LoadManager::setLoadingScreen() {
    const auto& config = LoadHub::config;
    std::string name;
    rt::Value package;
    std::string className;
    if (config.sameLoadingScreen) {
        name = config.loadingFileName;
        if (auto common = bankIn(LoadHub::bankCommon, BankType::ANIMATION)) package = common->getItem(name);
        className = "com.lorvane.data.symbols.Loading";
    } else {
        name = LoadHub::moduleName + config.loadingSuffix;
        if (auto own = bankIn(LoadHub::bank, BankType::ANIMATION)) package = own->getItem(name);
        className = "com.lorvane.data.symbols." + name;
    }
    auto screen = LoadHub::loadingScreen();
    if (auto animation = std::dynamic_pointer_cast<rt::Container>(LoadHub::newInstance(package, className))) {
        animation->setName(name);
        if (auto loading = std::dynamic_pointer_cast<data::symbols::Loading>(animation))
            loading->setTitle_Txt(LoadHub::fillText(LoadHub::moduleName + "000"));
        screen->setLoadingAnimation(animation);
        screen->showLoadingAnimation();
        if (auto placeholder = animation->getChildByName("loading")) {
            placeholder->setVisible(false);
            if (auto bar = screen->progressBar()) {
                bar->setX(placeholder->x());
                bar->setY(placeholder->y());
            }
        }
        if (auto own = std::dynamic_pointer_cast<display::PointProgressBar>(animation->getChildByName("loading_txt")))
            screen->setProgressBar(own);
    }
    screen->show();
    if (LoadHub::baseContainer && screen->parent() != LoadHub::baseContainer) LoadHub::baseContainer->addChild(screen);
    loadCommonLanguage();
}

void LoadManager::loadCommonLanguage() {
    const auto& config = LoadHub::config;
    if (bankIn(LoadHub::bankCommon, BankType::LANG)) {
        rt::trace("Common language file already exists.");
        loadModuleLanguage();
        return;
    }
    rt::List items;
    for (const XmlNode& file : LoadHub::configXml.child("lang").children()) {
        items.push_back(item(file.text()));
        if (LoadHub::multiLangCommon)
            items.push_back(item(file.text() + LoadHub::languageSeparator() + config.languageCode));
    }
    auto bank = pendingBank(BankLoadType::DATA, config.languageExtension, LoadHub::relativePath + config.languagePath,
                            "CommonLanguageBank");
    loadPending(bank, Bank::handleLoadObject(rt::Value::list(std::move(items))), [this](const rt::Ptr<Bank>& bank) {
        (*LoadHub::bankCommon)[BankType::LANG] = bank;
        loadModuleLanguage();
    });
}

void LoadManager::loadModuleLanguage() {
    const auto& config = LoadHub::config;
    LoadHub::multiLang = isTrueText(_script.child("lang").attribute("multi_lang"));
    rt::List items{item(LoadHub::moduleName)};
    if (LoadHub::multiLang) items.push_back(item(LoadHub::moduleName + LoadHub::languageSeparator() + config.languageCode));
    auto bank = rt::make<Bank>(BankLoadType::DATA, config.languageExtension, LoadHub::relativePath + config.languagePath);
    bank->setName("GlobalLanguageBank");
    (*LoadHub::bank)[BankType::LANG] = bank;
    bank->load(rt::Value::list(std::move(items)), guarded([this] {
        LoadHub::initializeTexts();
        if (LoadHub::config.audioExtension == LoadHub::config.dataExtension) loadCommonSoundPackage();
        else loadCommonAudio();
    }));
}

// ---- sounds as files

void LoadManager::loadCommonAudio() {
    const auto& config = LoadHub::config;
    if (bankIn(LoadHub::bankCommon, BankType::AUDIO)) {
        loadModuleAudio();
        return;
    }
    auto bank = pendingBank(BankLoadType::SOUND, config.audioExtension, LoadHub::relativePath + config.audioPath,
                            "CommonAudioBank");
    visual(bank, config.audioCommonTip);
    loadPending(bank, LoadHub::configXml.child("audio"), [this](const rt::Ptr<Bank>& bank) {
        (*LoadHub::bankCommon)[BankType::AUDIO] = bank;
        loadModuleAudio();
    });
}

void LoadManager::loadModuleAudio() {
    const auto& config = LoadHub::config;
    auto bank = rt::make<Bank>(BankLoadType::SOUND, config.audioExtension,
                               LoadHub::relativePath + config.audioPath + config.pathSeparator + LoadHub::moduleName);
    bank->setName("ModuleAudioBank");
    (*LoadHub::bank)[BankType::AUDIO] = bank;
    copyItems(bankIn(LoadHub::bankCommon, BankType::AUDIO), bank);
    visual(bank, config.audioTip);
    bank->load(_script.child("audio"), guarded([this] { loadInCommonModuleAudio(); }));
}

void LoadManager::loadInCommonModuleAudio() {
    auto bank = bankIn(LoadHub::bank, BankType::AUDIO);
    // The common names once more, from the module's own folder: a module's version replaces the common
    // sound, a missing one is no failure.
    XmlNode list = XmlNode::element("audio");
    for (const XmlNode& sound : LoadHub::configXml.child("audio").children()) list.appendCopy(sound);
    bank->setIgnoreErr(true);
    bank->setLoadTip(LoadHub::config.audioTip);
    Bank* raw = bank.get();
    bank->load(list, guarded([this, raw] {
        raw->setIgnoreErr(false);
        loadCommonAnimation(LoadHub::config.sameLoadingScreen);
    }));
}

// ---- common animations and sound packages

void LoadManager::loadCommonAnimation(bool reuseBank) {
    const auto& config = LoadHub::config;
    auto existing = bankIn(LoadHub::bankCommon, BankType::ANIMATION);
    if (existing && LoadHub::isLoadCommonAnimation) {
        commonAnimationLoaded();
        return;
    }
    bool fresh = !(reuseBank && existing);
    auto bank = fresh ? pendingBank(BankLoadType::DISPLAY_OBJECT, config.dataExtension, "", "CommonAnimationBank")
                      : existing;
    bank->setUrlBase(LoadHub::relativePath + config.dataPath);
    bank->setApplicationDomain(LoadHub::mainDomain);
    visual(bank, config.dataCommonTip);
    auto done = [this, fresh](const rt::Ptr<Bank>& loaded) {
        if (fresh) (*LoadHub::bankCommon)[BankType::ANIMATION] = loaded;
        commonAnimationLoaded();
    };
    if (fresh) loadPending(bank, LoadHub::configXml.child("data"), done);
    else loadAgain(bank, LoadHub::configXml.child("data"), done);
}

void LoadManager::loadCommonSoundPackage() {
    const auto& config = LoadHub::config;
    if (bankIn(LoadHub::bankCommon, BankType::AUDIO)) {
        loadModuleSoundPackage();
        return;
    }
    auto existing = bankIn(LoadHub::bankCommon, BankType::ANIMATION);
    bool fresh = !(config.sameLoadingScreen && existing);
    auto bank = fresh ? pendingBank(BankLoadType::DISPLAY_OBJECT, config.dataExtension, "", "CommonAnimationBank")
                      : existing;
    bank->setUrlBase(LoadHub::relativePath + config.audioPath);
    bank->setApplicationDomain(LoadHub::mainDomain);
    visual(bank, config.audioCommonTip);
    std::string packageName = std::string("Common") + config.audioSuffix;
    auto done = [this, fresh, packageName](const rt::Ptr<Bank>& loaded) {
        if (fresh) (*LoadHub::bankCommon)[BankType::ANIMATION] = loaded;
        auto sounds = rt::make<Bank>();
        sounds->setName("CommonAudioBank");
        for (const XmlNode& sound : LoadHub::configXml.child("audio").children()) {
            auto instance = LoadHub::newMainDomainInstance(sound.text());
            if (!instance)
                return failFile("[SoundPackage]--Can not find sound class [" + sound.text() + "] in package [" +
                                packageName + "].");
            sounds->setItem(sound.text(), instance);
        }
        (*LoadHub::bankCommon)[BankType::AUDIO] = sounds;
        loadModuleSoundPackage();
    };
    if (fresh) loadPending(bank, Bank::handleLoadObject(rt::Value(packageName)), done);
    else loadAgain(bank, Bank::handleLoadObject(rt::Value(packageName)), done);
}

void LoadManager::loadModuleSoundPackage() {
    const auto& config = LoadHub::config;
    auto bank = bankIn(LoadHub::bank, BankType::ANIMATION);
    bank->setUrlBase(LoadHub::relativePath + config.audioPath);
    visual(bank, config.audioTip);
    std::string packageName = LoadHub::moduleName + config.audioSuffix;
    Bank* raw = bank.get();
    bank->load(rt::Value(packageName), guarded([this, raw, packageName] {
        rt::Value package = raw->getItem(packageName);
        if (package.isNil()) return failFile("[SoundPackage]--Can not find sound package [" + packageName + "].");
        auto sounds = rt::make<Bank>();
        sounds->setName("ModuleAudioBank");
        copyItems(bankIn(LoadHub::bankCommon, BankType::AUDIO), sounds);
        for (const XmlNode& sound : _script.child("audio").children()) {
            auto instance = LoadHub::newInstance(package, sound.text());
            if (!instance)
                return failFile("[SoundPackage]--Can not find sound class [" + sound.text() + "] in package [" +
                                packageName + "].");
            sounds->setItem(sound.text(), instance);
        }
        (*LoadHub::bank)[BankType::AUDIO] = sounds;
        loadCommonAnimation(true);
    }));
}

void LoadManager::commonAnimationLoaded() {
    LoadHub::isLoadCommonAnimation = true;
    if (LoadHub::loadPattern == "game") loadAllComplete();
    else loadModuleAnimation();
}

// ---- slides

void LoadManager::loadModuleAnimation() {
    const auto& config = LoadHub::config;
    auto bank = bankIn(LoadHub::bank, BankType::ANIMATION);
    if (!bank) throw rt::Error("Can not find global animation bank.");
    if (_script.child("slide").children().empty()) return failFile("Can not find module animation in slides.");
    copyItems(bankIn(LoadHub::bankCommon, BankType::ANIMATION), bank);
    handleModuleSlide();
    bank->setUrlBase(LoadHub::relativePath + config.dataPath);
    visual(bank, config.dataTip);
    bank->setApplicationDomain(LoadHub::moduleDomain);
    bank->setCallFunc(guarded([this] { loadModuleAnimationComplete(); }));
    LoadHub::numSlideLoaded = 0;

    rt::List first{item(LoadHub::moduleName + config.speechesSuffix, {{"src", "Speeches"}})};
    if (XmlNode resources = _script.child("resources")) {
        for (const XmlNode& resource : resources.children()) {
            rt::Value entry = item(resource.text(), {{"src", "Resources"}});
            if (std::string extension = resource.attribute("extension"); !extension.empty())
                entry.asDict().set("extension", lower(extension));
            first.push_back(std::move(entry));
        }
    } else {
        rt::trace("no Resources, skip.");
    }
    // A slide that counts as loaded already (the generated summary of a one-slide script) brings no
    // files of its own: its list would look for common symbols among the module's packages.
    const auto& slide0 = LoadHub::moduleSlide.front();
    if (!slide0->loaded)
        for (const rt::Value& entry : slide0->data().asList()) first.push_back(entry);
    loadSlide(rt::Value::list(std::move(first)));
}

void LoadManager::loadSlide(const rt::Value& data) {
    auto bank = bankIn(LoadHub::bank, BankType::ANIMATION);
    if (bank) bank->load(data);
}

bool LoadManager::startConditionHolds() const {
    std::size_t count = LoadHub::moduleSlide.size();
    if (LoadHub::config.asynchronousLoading) return LoadHub::numSlideLoaded == 1;
    return count > 0 && LoadHub::numSlideLoaded == count - 1;
}

void LoadManager::announce(const rt::Ptr<SlideObject>& slide) {
    rt::trace("###[" + slide->name() + "] -- Load completed and dispatch [LOAD_FINISH] event to [SlideControl]");
    LoadHub::slideControl()->dispatchEvent(LoadHub::makeLoadEvent("loadFinish", slide->name()));
}

void LoadManager::loadModuleAnimationComplete() {
    if (!_loadStart) {
        rt::trace("Loading process cancelled by user.");
        return;
    }
    if (startConditionHolds()) loadAllComplete();
    auto& slides = LoadHub::moduleSlide;
    if (LoadHub::numSlideLoaded >= slides.size()) {
        _loadStart = false;
        rt::trace("Complete loading module animation of [" + LoadHub::moduleName + "].");
        return;
    }
    // Copies: announcing runs the slide switching, which may set the jump target at once.
    auto slide = slides[LoadHub::numSlideLoaded];
    if (!slide->loaded) {
        slide->loaded = true;
        announce(slide);
    }
    if (auto target = LoadHub::tSlideObject; target && _loadTempSlideObject) {
        target->loaded = true;
        announce(target);
        LoadHub::tSlideObject.reset();
        _loadTempSlideObject = false;
    }
    if (!LoadHub::tSlideObject) {
        ++LoadHub::numSlideLoaded;
        if (LoadHub::numSlideLoaded < slides.size() && !slides[LoadHub::numSlideLoaded]->loaded)
            loadSlide(slides[LoadHub::numSlideLoaded]->data());
        else
            loadModuleAnimationComplete();
    } else if (auto target = LoadHub::tSlideObject; !target->loaded) {
        rt::trace("###Change loading queue and firstly load the temporary slide -- " + target->name());
        // Set before the load: an empty batch completes inside it.
        _loadTempSlideObject = true;
        loadSlide(target->data());
    }
}

void LoadManager::loadAllComplete() {
    if (_completed) return;
    _completed = true;
    if (!LoadHub::loadSuccess) {
        rt::trace(std::string(RULE) + "Caution! One or more files for the module [" + LoadHub::moduleName +
                  "] may have failed to load!" + RULE);
        return;
    }
    auto bar = LoadHub::loadingScreen()->progressBar();
    if (LoadHub::loadPattern == "game" || !bar) LoadHub::runFunc(_callback);
    else bar->tweenToComplete(_callback);
}

}  // namespace lorvane::load
