/*
 * Runs a single game without its lesson. `onCreate` derives the game and module names from the
 * package's file name and hands over to the base load sequence, which comes back through
 * `loadComplete`. From there the order is game, control panel, start, because the panel reads its
 * bout count from the game. `changeSlide` goes through the same steps again with the screen kept
 * in `_goScreen`.
 */
#include "src/data/DataLoadBase.hpp"

#include "src/Global.hpp"
#include "src/LoadType.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Member.hpp"

namespace lorvane::data {
namespace {

using utils::Debug;
using utils::Func;
using utils::Member;

// Fetched from the hub at each use and not stored; callers must allow for a null result.
rt::Ptr<rt::Object> controlPanel() { return Global::controlPanelSlot().get(); }

}  // namespace

DataLoadBase::DataLoadBase() : LoadBase("", true) {}

void DataLoadBase::describe(rt::ClassBuilder<DataLoadBase>& b) {
    b.property("gameName", [](DataLoadBase& o) { return rt::Value(o.gameName()); })
        .property("gameFullName", [](DataLoadBase& o) { return rt::Value(o.gameFullName()); })
        .property("gameIns", [](DataLoadBase& o) { return rt::Value(o.gameIns()); })
        .property("goScreen", [](DataLoadBase& o) { return rt::Value(o.goScreen()); })
        .method("changeSlide", [](DataLoadBase& o, const rt::Args& a) {
            // Without an argument the screen is empty, and `initGame` then leaves the new game's
            // own `screenName` alone.
            o.changeSlide(a.empty() ? "" : a[0].toString());
            return rt::Value();
        });
}

void DataLoadBase::onCreate() {
    Global::setLoadPattern(std::string(LoadType::GAME));
    // The pattern is read back because setting it does not guarantee that it took: a running
    // lesson keeps its own.
    if (Global::loadPattern() != LoadType::GAME) {
        // A game package loaded as a game item of a running lesson: the lesson is in charge.
        DataBase::onCreate();
        return;
    }
    Global::setRelativePath("../../");
    const std::string file = Func::getModuleName(this);
    // For "NO_02_01_G001" the game name is the whole text, up to a dot if there is one, and the
    // module name is the part before the last underscore, "NO_02_01".
    _gameName = file.substr(0, file.find('.'));
    const std::size_t last = file.rfind('_');
    _moduleName = last == std::string::npos ? file : file.substr(0, last);
    _gameFullName = "com.lorvane.data.games." + _gameName;
    Debug::traceX("Construct the game instance [" + _gameName + "].");
    // Must come after the names are set: a top-level shell can reach `onComplete` inside this
    // call, which publishes `_moduleName` to the hub.
    LoadBase::onCreate();
}

void DataLoadBase::loadComplete() {
    LoadBase::loadComplete();
    const std::string rootClass = "com.lorvane.activities." + Global::moduleName();
    // The base method has just stored its lookup result in the hub; null means the module root
    // could not be made. The event goes to the base container, where `LoadBase` listens and shows
    // the error box.
    if (!Global::module()) {
        Debug::traceError("Not found the instance [" + rootClass + "].");
        Global::loadSuccess = false;
        if (const auto& base = Global::baseContainer())
            base->dispatchEvent(rt::make<events::LoadEvent>(events::LoadEvent::LOAD_ERROR));
        return;
    }
    Debug::traceX("Found the instance [" + rootClass + "].");
    display::LoadingScreen::fromHub()->hide();
    if (!initGame()) return;
    createControlPanel();
    startGame();
}

bool DataLoadBase::initGame() {
    // The old game is cleaned up and detached before its successor is looked up by the same name.
    if (_gameIns) {
        Member::call(_gameIns, "gc");
        if (auto parent = _gameIns->parent()) parent->removeChild(_gameIns);
        _gameIns.reset();
    }
    _gameIns = Func::getAnimationByName(Global::baseContainer(), _gameName, _gameFullName);
    if (!_gameIns) {
        Debug::traceX("Not found the instance [" + _gameFullName + "].");
        return false;
    }
    Debug::traceX("Found the instance [" + _gameFullName + "].");
    Func::addModuleItem(_gameIns);
    // Set before `init`, so the game initialises with the requested screen. On the first run
    // `_goScreen` is empty and the game keeps its own choice.
    if (!_goScreen.empty()) _gameIns->set("screenName", _goScreen);
    Member::call(_gameIns, "init");
    return true;
}

void DataLoadBase::initControlPanel() {
    auto panel = controlPanel();
    if (!panel) return;
    Member::call(panel, "initiateSlide", {Func::getSlideCounter()});
    // With no game, or a property that is not a list, the counter is set up for 0 bouts.
    const rt::Value bouts = _gameIns ? _gameIns->get("everyBoutIndexItem") : rt::Value();
    Member::call(panel, "initiateBottomCounter", {bouts.isList() ? static_cast<int>(bouts.asList().size()) : 0, true});
    if (auto view = std::dynamic_pointer_cast<rt::DisplayObject>(panel); view && Global::module())
        Global::module()->addChild(view);
}

void DataLoadBase::createControlPanel() {
    initControlPanel();
    auto panel = controlPanel();
    if (!panel) return;
    auto debugPanel = Member::object(panel, "gameDebugPanel");
    Member::call(debugPanel, "show");
    if (auto view = std::dynamic_pointer_cast<rt::DisplayObject>(debugPanel)) view->setVisible(true);
    // The buttons hold the shell weakly, so their callbacks do not keep it alive and do nothing
    // once it is gone.
    std::weak_ptr<DataLoadBase> self = std::static_pointer_cast<DataLoadBase>(shared_from_this());
    for (const auto& [button, screen] : {std::pair{"btnIntro", "intro"}, {"btnShow", "show"}, {"btnGo", "go"}}) {
        std::string chosen = screen;
        Member::set(Member::object(debugPanel, button), "clickFunc", rt::Callback::from([self, chosen] {
            if (auto shell = self.lock()) shell->changeSlide(chosen);
        }));
    }
    if (auto students = std::dynamic_pointer_cast<rt::Container>(Member::object(panel, "studentPanel"))) {
        for (const char* button : {"btnGo", "btnShow", "btnWrite"})
            if (auto child = students->getChildByName(button)) students->removeChild(child);
    }
    Member::callPart(panel, "btnAudioReplay", "hide");
}

void DataLoadBase::startGame() {
    if (!_gameIns) return;
    // Read from the game and not from `_goScreen`, so a game that chose its own screen starts
    // correctly too. "go" and unknown names take the last branch.
    const std::string screen = _gameIns->get("screenName").toString();
    if (screen == "show") Member::call(_gameIns, "showInit");
    else if (screen == "intro") Member::call(_gameIns, "introInit");
    else Member::call(_gameIns, "isStart");
}

// The screen must be stored first, since `initGame` reads it. Only `initControlPanel` is repeated:
// the debug buttons were wired once by `createControlPanel`, and their callbacks reach the current
// game through the shell.
void DataLoadBase::changeSlide(const std::string& screen) {
    _goScreen = screen;
    Member::call(controlPanel(), "gc");
    if (!initGame()) return;
    initControlPanel();
    startGame();
}

}  // namespace lorvane::data
