/*
 * Runs the menu app as a chain of asynchronous loads followed by a menu that modules start from
 * and return to. onCreate requests the font package, and each completion requests the next file:
 * texts, config, then the shared list that startLoader walks with _loadIndex, so only one of these
 * files is requested at a time. completeHandler keeps the objects the menu needs, and showMenu
 * puts them on display. From there onClickButton prepares a module, onPlay hands control to the
 * inherited start steps, and resetLoader restores the hub state and the menu afterwards. The audio
 * bank, the saved text list and _btnContainer outlive each module, which is what lets the menu
 * come back without loading again.
 */
#include "src/data/MobileLoaderBase.hpp"


#include <algorithm>
#include <cctype>
#include <cmath>

#include <pugixml.hpp>

#include "runtime/event/Event.hpp"
#include "runtime/event/IOErrorEvent.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/load/PackageLoader.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/LoadType.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/data/MobileLoader.hpp"
#include "src/display/DescribeBox.hpp"
#include "src/display/MobileLoaderScreenBase.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankLoadType.hpp"
#include "src/load/BankType.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data {
namespace {

using utils::Debug;
using utils::Func;

/// A copy of the text list that lives on whatever later becomes of the list itself.
load::XmlNode copyOf(const load::XmlNode& list) {
    // An empty node gives an empty node back, so callers can copy a list that was never filled.
    if (!list) return {};
    auto doc = std::make_shared<pugi::xml_document>();
    doc->append_copy(list.raw());
    // The document travels with the node because a pugixml node is only a handle into its document
    // and is valid no longer than that document lives.
    return {doc, doc->document_element()};
}

/// The text after the last "/" of an address, without its extension.
std::string fileNameOf(const std::string& address) {
    // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole address is
    // kept. "./Data/Symbols/Tour_B001.pkg" becomes "Tour_B001".
    std::string name = address.substr(address.find_last_of('/') + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

// Gives null both when the table itself is missing and when it has no bank of that type, so
// callers need one check for the two cases.
rt::Ptr<load::Bank> bankOf(const std::shared_ptr<load::BankTable>& table, const char* type) {
    if (!table) return nullptr;
    auto it = table->find(type);
    return it == table->end() ? nullptr : it->second;
}

// Null whenever the current base container is not a menu app; the exit hooks use exactly this to
// tell whether a module runs inside one.
rt::Ptr<MobileLoaderBase> menuApp() { return std::dynamic_pointer_cast<MobileLoaderBase>(Global::baseContainer()); }

}  // namespace

// The false turns automatic start off: the menu app must first load its own files, and onPlay
// later runs the start steps by hand.
MobileLoaderBase::MobileLoaderBase() : ActivityLoaderBase(false) {}

MobileLoaderBase::~MobileLoaderBase() = default;

void MobileLoaderBase::describe(rt::ClassBuilder<MobileLoaderBase>& b) {
    b.property("baseUrl", [](MobileLoaderBase& o) { return rt::Value(o.baseUrl()); })
        .property("loadList", [](MobileLoaderBase& o) {
            rt::List list(o.loadList().begin(), o.loadList().end());
            return rt::Value::list(std::move(list));
        })
        .property("loadIndex", [](MobileLoaderBase& o) { return rt::Value(o.loadIndex()); })
        .property("loadingMc", [](MobileLoaderBase& o) { return rt::Value(o.loadingMc()); })
        .property("containerMc", [](MobileLoaderBase& o) { return rt::Value(o.containerMc()); })
        .property("btnContainer", [](MobileLoaderBase& o) { return rt::Value(o.btnContainer()); })
        .property("desMc", [](MobileLoaderBase& o) { return rt::Value(o.desMc()); })
        .property("bgMc", [](MobileLoaderBase& o) { return rt::Value(o.bgMc()); })
        .property("gameMc", [](MobileLoaderBase& o) { return rt::Value(o.gameMc()); })
        .property("myAudioBank", [](MobileLoaderBase& o) { return rt::Value(o.myAudioBank()); })
        .property("context", [](MobileLoaderBase& o) { return rt::Value(o.context()); })
        .method("resetLoader", [](MobileLoaderBase& o, const rt::Args&) { o.resetLoader(); return rt::Value(); })
        .method("startLoader", [](MobileLoaderBase& o, const rt::Args& a) {
            // Called without an argument this passes null, which hands nothing on and only
            // requests the next entry.
            o.startLoader(a.empty() ? nullptr : a[0].as<rt::LoadInfo>());
            return rt::Value();
        })
        .method("completeHandler", [](MobileLoaderBase& o, const rt::Args& a) {
            // completeHandler reads the entry's url at once, so a call without an argument is
            // dropped here.
            if (!a.empty()) o.completeHandler(a[0].as<rt::LoadInfo>());
            return rt::Value();
        })
        .method("loadResError", [](MobileLoaderBase& o, const rt::Args& a) {
            o.loadResError(a.empty() ? std::string() : a[0].toString());
            return rt::Value();
        });
}

void MobileLoaderBase::registerClasses(rt::ClassRegistry& registry) {
    registry.add<MobileLoaderBase>("com.lorvane.data.MobileLoaderBase");
    registry.add<MobileLoader>("com.lorvane.data.MobileLoader");
}

// The hooks look the app up at each call and hold no pointer to it, so they neither keep it alive
// nor go stale when the base container changes.
void MobileLoaderBase::install() {
    Func::exitHooks.insideMenuApp = [] { return menuApp() != nullptr; };
    Func::exitHooks.resetLoader = [] {
        if (auto app = menuApp()) app->resetLoader();
    };
}

void MobileLoaderBase::onCreate() {
    // The app's own domain is the main domain before the shell and the banks need it.
    _context = rt::ClassDomain::domainOf(*this);
    if (!_context) _context = rt::ClassDomain::main();
    Global::setMainDomain(_context);
    _btnContainer = rt::make<rt::Clip>();
    _btnContainer->setName("btnContainer");
    _blocker = Func::getMask(0, 0);
    ActivityLoaderBase::onCreate();

    // Addresses are relative to the app folder: a package at its root has "." for its folder.
    const std::string url = rt::ClassDomain::urlOf(*this);
    // "app/MobileLoader.pkg" gives "app", and a bare "MobileLoader.pkg" gives ".", so the first
    // list entry becomes "app/ActivityLoader.pkg" or "./ActivityLoader.pkg".
    const auto slash = url.find_last_of('/');
    _baseUrl = slash == std::string::npos ? "." : url.substr(0, slash);
    for (const char* entry : SHARED_PACKAGES) _loadList.push_back(_baseUrl + "/" + entry + ".pkg");

    // Tables and banks that already exist are kept. Both banks have to be in place before the
    // first load is requested: onFontLibrary loads the texts through the language bank, and sounds
    // are stored in the audio bank.
    if (!Global::bank) Global::bank = std::make_shared<load::BankTable>();
    if (!Config::bank) Config::bank = std::make_shared<load::BankTable>();
    if (!bankOf(Global::bank, load::BankType::AUDIO)) (*Global::bank)[load::BankType::AUDIO] = rt::make<load::Bank>();
    if (!bankOf(Global::bank, load::BankType::LANG))
        (*Global::bank)[load::BankType::LANG] = rt::make<load::Bank>(load::BankLoadType::DATA, "lang");

    // The callbacks hold the app weakly because the app owns the loaders through _loaders; a
    // strong pointer here would close a cycle and neither would be released. A callback that comes
    // in after the app is gone does nothing.
    std::weak_ptr<MobileLoaderBase> self = std::static_pointer_cast<MobileLoaderBase>(shared_from_this());
    const std::string fonts = _baseUrl + "/Data/FontLibrary.pkg";
    loadPackage(fonts, [self](const rt::Ptr<rt::LoadInfo>&) {
        if (auto app = self.lock()) app->onFontLibrary();
    }, [self, fonts] {
        if (auto app = self.lock()) app->startFailed(fonts);
    });
}

// Requests one package into the app's domain and reports through exactly the two callbacks given.
// The loader goes into _loaders before the request, since the local pointer ends with this method
// while the load is still under way.
void MobileLoaderBase::loadPackage(const std::string& address,
                                   std::function<void(const rt::Ptr<rt::LoadInfo>&)> onComplete,
                                   std::function<void()> onError) {
    auto loader = rt::make<rt::PackageLoader>();
    _loaders.push_back(loader);
    // The listener is stored on the load info itself, so a strong pointer to the info inside it
    // would keep the info alive for good.
    std::weak_ptr<rt::LoadInfo> info = loader->loadInfo();
    loader->loadInfo()->addEventListener(rt::Event::COMPLETE, rt::Callback::from([info, onComplete] {
        if (auto loaded = info.lock()) onComplete(loaded);
    }));
    // Both listeners are attached before load, so an outcome reported during that call is not
    // missed.
    loader->loadInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::Callback::from([onError] { onError(); }));
    loader->load(address, _context);
}

// Clears the success flag before dispatching, so that listeners already see the failure and
// resetLoader later does not count the module as started. Without a base container the failure is
// only traced.
void MobileLoaderBase::startFailed(const std::string& address) {
    Debug::traceError("ERROR: loadResError. " + address);
    Global::loadSuccess = false;
    if (const auto& base = Global::baseContainer())
        base->dispatchEvent(rt::make<events::LoadEvent>(events::LoadEvent::LOAD_ERROR));
}

void MobileLoaderBase::onFontLibrary() {
    Global::setModuleName(DESCRIPTION);
    std::weak_ptr<MobileLoaderBase> self = std::static_pointer_cast<MobileLoaderBase>(shared_from_this());
    // A failed file takes the bank's load-error path ("loadError" on the base container).
    bankOf(Global::bank, load::BankType::LANG)
        ->load(rt::Value(DESCRIPTION), rt::Value(rt::Callback::from([self] {
                   if (auto app = self.lock()) app->onDescription();
               })),
               _baseUrl + "/Lang/");
}

void MobileLoaderBase::onDescription() {
    std::weak_ptr<MobileLoaderBase> self = std::static_pointer_cast<MobileLoaderBase>(shared_from_this());
    const std::string config = _baseUrl + "/Data/Config.pkg";
    loadPackage(config, [self](const rt::Ptr<rt::LoadInfo>&) {
        if (auto app = self.lock()) app->onConfig();
    }, [self, config] {
        if (auto app = self.lock()) app->startFailed(config);
    });
}

void MobileLoaderBase::onConfig() {
    // No configuration file is read yet and no language variant is asked for: the list is the
    // description file alone.
    text::FillText::initialize();
    // Kept as a private copy because the shared list can be replaced while a module runs;
    // resetLoader puts it back from here.
    _textList = copyOf(text::FillText::textList);
    // The loading display is optional: when the class can not be made or is no clip, _loadingMc
    // stays null and loading goes on without it.
    _loadingMc = std::dynamic_pointer_cast<rt::Clip>(_context->instantiate(LOADING_CLASS));
    if (_loadingMc) {
        _loadingMc->setX(400);
        _loadingMc->setY(300);
    }
    showPercent(0);
    // startLoader increments before it reads, so -1 makes entry 0 the first one requested.
    _loadIndex = -1;
    startLoader();
    if (_loadingMc) addChild(_loadingMc);
}

// Does nothing when the loading clip or its "txt" field is missing, so callers need not check.
void MobileLoaderBase::showPercent(int percent) {
    if (!_loadingMc) return;
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(_loadingMc->getChildByName("txt")))
        field->setText(std::to_string(percent) + "%");
}

// Called once to begin and then by each entry's completion or failure. A failure arrives without
// info, so nothing is handed on but the index still advances; that is how one bad entry is skipped
// without stopping the chain.
void MobileLoaderBase::startLoader(const rt::Ptr<rt::LoadInfo>& info) {
    if (info) {
        const std::string& url = info->url();
        if (url.find(".mp3") != std::string::npos) {
            // A sound is stored under its bare file name, the same kind of key speakDescription
            // uses when it looks a text id up.
            if (auto bank = bankOf(Global::bank, load::BankType::AUDIO)) bank->setItem(fileNameOf(url), rt::Value(info->content()));
        } else {
            completeHandler(info);
        }
    }
    ++_loadIndex;
    const int total = static_cast<int>(_loadList.size());
    if (_loadIndex < total) {
        const std::string address = _loadList[static_cast<std::size_t>(_loadIndex)];
        std::weak_ptr<MobileLoaderBase> self = std::static_pointer_cast<MobileLoaderBase>(shared_from_this());
        loadPackage(address, [self](const rt::Ptr<rt::LoadInfo>& loaded) {
            if (auto app = self.lock()) app->startLoader(loaded);
        }, [self, address] {
            if (auto app = self.lock()) app->loadResError(address);
        });
        // The share counts entries finished before this one, rounded down: with nine entries,
        // index 0 shows 0%, index 4 shows 44% (4 / 9 * 100 = 44.4) and index 8 shows 88%. The 100%
        // comes from showMenu.
        showPercent(static_cast<int>(std::floor(static_cast<double>(_loadIndex) / total * 100)));
        return;
    }
    showMenu();
}

// Picks entries by file name, not by their place in the list, so the order can change without
// touching this method. Packages that match no name need no step here: their classes are already
// in the app's domain. Renaming one of the three files means changing its name here too.
void MobileLoaderBase::completeHandler(const rt::Ptr<rt::LoadInfo>& info) {
    const std::string name = fileNameOf(info->url());
    if (name == "Tour_B001") {
        _bgMc = std::dynamic_pointer_cast<rt::DisplayObject>(info->domain()->instantiate(TOUR_SYMBOL_CLASS));
    } else if (name == "Tour_G001") {
        auto game = std::dynamic_pointer_cast<rt::Clip>(info->domain()->instantiate(TOUR_GAME_CLASS));
        // When the class is missing or is no clip, _gameMc stays null and the menu is built
        // without the game.
        if (!game) return;
        _gameMc = game;
        game->call("init");
        game->setVisible(false);
        game->setMouseEnabled(true);
        game->setMouseChildren(true);
    } else if (name == "MobileLoaderScreen") {
        // Here the package's own root is the screen, so its content is used directly instead of
        // making an instance by class name.
        _containerMc = std::dynamic_pointer_cast<display::MobileLoaderScreenBase>(info->content());
        if (!_containerMc) return;
        std::weak_ptr<MobileLoaderBase> self = std::static_pointer_cast<MobileLoaderBase>(shared_from_this());
        _containerMc->setClickFunc(rt::Callback([self](const rt::Args& a) {
            if (auto app = self.lock()) app->onClickButton(a.empty() ? std::string() : a[0].toString());
            return rt::Value();
        }));
        _containerMc->setExitFunc(rt::Callback([self](const rt::Args& a) {
            if (auto app = self.lock()) app->exit(a.empty() ? rt::Value() : a[0]);
            return rt::Value();
        }));
    }
}

void MobileLoaderBase::loadResError(const std::string& address) {
    Debug::traceX("ERROR: loadResError.", address);
    // Moves on without info. If the menu screen's own package was the one that failed, showMenu
    // finds _containerMc null and reports it there.
    startLoader();
}

void MobileLoaderBase::showMenu() {
    showPercent(100);
    // Remembered so that resetLoader can put the same bank, with the narration already loaded,
    // back after the hub is reset.
    _myAudioBank = bankOf(Global::bank, load::BankType::AUDIO);
    _loadIndex = -1;
    if (!_containerMc) {
        // Without the menu package there is nothing to show: the load-error path says so.
        startFailed(_loadList.back());
        return;
    }
    _containerMc->setGameMc(_gameMc);
    _desMc = _containerMc->desMc();
    std::weak_ptr<MobileLoaderBase> self = std::static_pointer_cast<MobileLoaderBase>(shared_from_this());
    if (_desMc) {
        _desMc->setOnPlayFunc(rt::Callback::from([self] {
            if (auto app = self.lock()) app->onPlay();
        }));
        _desMc->setOnCloseFunc(rt::Callback::from([self] {
            if (auto app = self.lock()) app->onClose();
        }));
    }
    // Only the screen's button container is shown, moved into the app's own _btnContainer. That
    // lets onPlay and resetLoader take away and return the menu, blocker and description box as
    // one item.
    if (auto menu = _containerMc->btnContainer()) _btnContainer->addChild(menu);
    if (_loadingMc) _loadingMc->setVisible(false);
    addChild(_btnContainer);
}

void MobileLoaderBase::onClickButton(const std::string& id) {
    // The frame is noted before the module runs, so that resetLoader can return the item to it
    // when the module was not won.
    if (const auto& item = _containerMc->clickItem()) item->set("beforeFrame", item->currentFrame());
    Debug::traceX(Debug::milestone("Module [" + id + "] selected."));
    if (!_desMc) return;
    _desMc->setTitleID(id + "_tit");
    _desMc->setDesID(id + "_des");
    Global::clearModuleName();
    // Naming the module is not enough to start it: the stage and completion triggers are still
    // open until onPlay supplies them, so the learner can close the box first.
    setModuleName(id);
    // Added after the menu and before the box, so the blocker lies between them and covers the
    // menu but not the box.
    _btnContainer->addChild(_blocker);
    _btnContainer->addChild(_desMc);
    _desMc->setLanguage(_containerMc->language());
    _desMc->show();
    speakDescription(id + "_des");
}

// Stops the current reading, then takes one of three ways: plays a sound the bank has, waits for
// one already requested, or requests it. _speaking is set before any of them, because a late
// completion compares itself with it.
void MobileLoaderBase::speakDescription(const std::string& id) {
    stopSpeaking();
    auto bank = bankOf(Global::bank, load::BankType::AUDIO);
    if (!bank) return;
    _speaking = id;
    const auto play = [id] {
        if (auto audio = Global::audio()) audio->playAudio(rt::Value(id));
    };
    if (Func::getBankSound(id)) {
        play();
        return;
    }
    if (_speechLoads.count(id)) return;  // on its way: it plays when it comes in, if still wanted
    auto sound = rt::make<rt::Sound>();
    // The map entry keeps the sound alive while it loads and marks the id as requested, so a
    // second press does not load it twice.
    _speechLoads.emplace(id, sound);
    std::weak_ptr<MobileLoaderBase> self = std::static_pointer_cast<MobileLoaderBase>(shared_from_this());
    sound->addEventListener(rt::Event::COMPLETE, rt::Callback::from([self, id, play] {
        auto app = self.lock();
        if (!app) return;
        // Extracting takes the sound out of the map and hands it over in one step; an empty result
        // means the entry is already gone and there is nothing to store.
        const auto loaded = app->_speechLoads.extract(id);
        if (loaded.empty()) return;
        if (auto store = bankOf(Global::bank, load::BankType::AUDIO)) store->setItem(id, rt::Value(loaded.mapped()));
        // If A is pressed and then B before A has loaded, _speaking is B when A comes in: A goes
        // into the bank unplayed, and only B is heard.
        if (app->_speaking == id) play();
    }));
    sound->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::Callback::from([self, id] {
        // Dropping the entry lets a later press of the same item try the file again.
        if (auto app = self.lock()) app->_speechLoads.erase(id);
    }));
    sound->load(_baseUrl + DESCRIPTION_AUDIO + id + ".mp3");
}

void MobileLoaderBase::stopSpeaking() {
    // With no reading requested the method returns early, so stopAllAudio is not called for
    // nothing.
    if (_speaking.empty()) return;
    if (auto audio = Global::audio()) audio->stopAllAudio(true);
    _speaking.clear();
}

void MobileLoaderBase::onClose() {
    // The blocker has no parent when it is not on display, so closing twice does no harm here.
    if (auto holder = _blocker->parent()) holder->removeChild(_blocker);
    Global::clearModuleName();
    stopSpeaking();
    if (_desMc) _desMc->hide();
}

// Clears the menu away first, then records the language and starts the module. The tracking items
// are set before the start steps so that they are in place when the module begins to load.
void MobileLoaderBase::onPlay() {
    stopSpeaking();
    if (_desMc) _desMc->hide();
    if (auto holder = _blocker->parent()) holder->removeChild(_blocker);
    Func::removeBaseContainerItem(_btnContainer);
    if (const auto& tracker = Global::moduleTracker()) {
        const rt::Value options = display::MobileLoaderScreenBase::languageOptions();
        const auto& list = options.asList();
        // The language index is forced into the option list: with three options, 5 becomes 2 and
        // -1 becomes 0.
        const auto index = static_cast<std::size_t>(std::clamp(_containerMc->language(), 0, static_cast<int>(list.size()) - 1));
        std::string code = list[index].toString();
        // The parameter is unsigned char because std::toupper is undefined for negative values,
        // which a plain char can hold.
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
        tracker->setTrackingItem(TrackingDataItem::LANGUAGE_CODE, code);
        tracker->setTrackingItem(TrackingDataItem::TEACHER_MODE, false);
    }
    // The name, the stage and completion are the three things the shell's load waits for. The last
    // two are reported by hand here, since automatic start is off.
    _moduleName = Global::moduleName();
    onAddedToStage();
    onComplete();
}

// The order matters: the module's children go first, its result is read while the tracker still
// belongs to it, then the hub is reset, and only after that are the base container, texts, menu
// and audio bank put back, so the reset can not undo them.
void MobileLoaderBase::resetLoader() {
    if (!_containerMc) {
        // A failure before the menu was ever shown: there is no menu to go back to.
        Debug::traceX("-- No menu to return to.");
        exit();
        return;
    }
    Func::clearChildren(std::static_pointer_cast<rt::Container>(shared_from_this()));
    // Makes the shell wait for every trigger again; without it the next onPlay would find the load
    // already marked as started.
    gc();

    // A module is marked only when it really ran and every test star of it was won.
    const auto& tracker = Global::moduleTracker();
    // A missing tracker or item counts as 0.
    auto stars = [&tracker](const char* item) {
        const auto value = tracker ? tracker->getTrackingItem(item) : std::nullopt;
        return value ? value->value.toInt() : 0;
    };
    const bool started = Global::module() != nullptr && Global::loadSuccess;
    // With 3 stars to win, 3 passes and 2 does not. A total of 0 passes as well (0 >= 0), so a
    // module without test stars is marked once it has started.
    const bool allWon = started && stars(TrackingDataItem::TEST_STAR_GET) >= stars(TrackingDataItem::TEST_STAR_TOTAL);
    if (const auto& item = _containerMc->clickItem()) {
        // Frame 2 is the marked state. Otherwise the item returns to the frame noted at the press,
        // which leaves an item won earlier still marked.
        if (allWon) item->gotoAndStop(2);
        else if (const rt::Value before = item->get("beforeFrame"); !before.isNil()) item->gotoAndStop(before.toInt());
    }

    Global::resetVar();
    Global::setLoadPattern(std::string(LoadType::ACT));
    Global::initialize();
    // The app is the base container again; the shell's load-error listener on it is still there.
    Global::setBaseContainer(std::static_pointer_cast<rt::Container>(shared_from_this()));
    // A fresh copy is handed out each time, so whatever the next module does to the shared list
    // leaves the saved one intact.
    text::FillText::textList = copyOf(_textList);
    Global::clearModuleName();
    Func::addBaseContainerItem(_btnContainer);
    // The table is made anew if the reset left none, since the audio bank is written into it next.
    if (!Global::bank) Global::bank = std::make_shared<load::BankTable>();
    (*Global::bank)[load::BankType::AUDIO] = _myAudioBank;
}

}  // namespace lorvane::data
