/*
 * Drives a package from creation to a loaded module root. Three things arrive in no fixed order:
 * being on the stage, the package being complete and the module name being known; each of them
 * calls `startLoad`, which goes ahead once all three hold. `LoadManager` then calls
 * `loadComplete`, while a failure reaches `onLoadError` as an event on the base container.
 * Alongside this, the shell runs the global frame list and stops it, with audio and waits, while
 * the application is inactive. Most of the state lives in `Global`, shared with the rest of the
 * player.
 */
#include "src/data/LoadBase.hpp"

#include "runtime/app/Application.hpp"
#include "runtime/core/Failures.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/Event.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "runtime/load/LoadInfo.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/time/Loop.hpp"
#include "src/Global.hpp"
#include "src/TrackingData.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/WorkObject.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/display/MessageBox.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/LoadManager.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data {
namespace {

using utils::Debug;
using utils::Func;

// The loop's time cut to whole milliseconds; both ends of an inactive period are measured with it.
std::int64_t clockMs() { return static_cast<std::int64_t>(rt::Loop::main().now()); }

bool messageBoxArtLoaded() {
    // The hub's main domain is set only in `startLoad`, so it can still be null when an early
    // failure asks.
    for (const auto& domain : {Global::mainDomain(), rt::ClassDomain::main()})
        if (domain && domain->hasDefinition(display::MessageBox::CLASS)) return true;
    return false;
}

rt::Ptr<rt::TextField> label(const std::string& text, double width, double size, bool bold) {
    auto field = rt::make<rt::TextField>();
    rt::TextFormat format;
    format.font = Global::FONT_DEFAULT;
    format.size = size;
    format.bold = bold;
    format.color = 0x333333;
    format.align = rt::TextAlign::Center;
    field->setDefaultTextFormat(format);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setWidth(width);
    field->setText(text);
    // The height is taken last, because the wrapped text height depends on the format, the width
    // and the text set above.
    field->setHeight(field->textHeight() + 6);
    return field;
}

/// The warning box for a failure before any art is in: a shade, a white box with the message and an
/// OK button, all drawn here; OK takes the box away and runs `onOk`.
void showDrawnBox(const std::string& message, const std::string& caption, std::function<void()> onOk) {
    const auto& base = Global::baseContainer();
    if (!base) return;
    // Centred on the 800-wide stage: x is (800 - 460) / 2 = 170.
    constexpr double width = 460, x = (800 - width) / 2;
    auto box = rt::make<rt::Container>();
    box->setName(display::MessageBox::NAME);
    auto shade = rt::make<rt::Shape>();
    shade->graphics().beginFill(0xFFFFFF, 0.5);
    // The shade covers the wide 1067 view, from -133.5 to 933.5, whose middle is also 400.
    shade->graphics().drawRect(-133.5, 0, 1067, 600);
    shade->graphics().endFill();
    box->addChild(shade);
    auto title = label(caption, width - 40, 20, true);
    auto text = label(message, width - 40, 16, false);
    // The box grows with its texts. With a title 30 high and a message 50 high it is 40 + 30 + 50
    // + 70 = 190 high and starts at y 205; the message ends at 309 and the button stands at 343,
    // 16 above the lower edge.
    const double height = 40 + title->height() + text->height() + 70;
    const double y = (600 - height) / 2;
    auto panel = rt::make<rt::Shape>();
    panel->graphics().lineStyle(2, 0xCC8800);
    panel->graphics().beginFill(0xFFFFFF);
    panel->graphics().drawRoundRect(x, y, width, height, 16, 16);
    panel->graphics().endFill();
    box->addChild(panel);
    title->setX(x + 20);
    title->setY(y + 16);
    text->setX(x + 20);
    text->setY(title->y() + title->height() + 8);
    box->addChild(title);
    box->addChild(text);
    auto ok = rt::make<rt::Container>();
    ok->setName("OK");
    auto face = rt::make<rt::Shape>();
    face->graphics().beginFill(0x3C8DDE);
    face->graphics().drawRoundRect(0, 0, 100, 36, 10, 10);
    face->graphics().endFill();
    ok->addChild(face);
    auto okText = label(display::DialogResult::OK, 100, 18, true);
    okText->setTextColor(0xFFFFFF);
    okText->setY((36 - okText->height()) / 2);
    ok->addChild(okText);
    ok->setX(400 - 50);
    ok->setY(y + height - 52);
    ok->setButtonMode(true);
    ok->setUseHandCursor(true);
    // Clicks then target the button itself and not its face or label.
    ok->setMouseChildren(false);
    box->addChild(ok);
    // The box owns the button and the button owns this listener, so a strong pointer here would
    // form a cycle and the box would never be freed.
    std::weak_ptr<rt::Container> weakBox = box;
    ok->addEventListener(rt::MouseEvent::CLICK, rt::Callback::from([weakBox, onOk = std::move(onOk)] {
        if (auto shown = weakBox.lock(); shown && shown->parent()) shown->parent()->removeChild(shown);
        // Runs even if the box has already been taken away by something else.
        onOk();
    }));
    base->addChild(box);
}

}  // namespace

// ---- DataBase

void DataBase::onCreate() {
    rt::Clip::onCreate();
    // Keeps the main timeline from playing on by itself; subclasses decide what is shown.
    stop();
}

// True only when the stage is the direct parent. A package inside a host's container counts as
// loaded by others, even though it is on the stage.
bool DataBase::isTopLevel() const { return std::dynamic_pointer_cast<rt::Stage>(parent()) != nullptr; }

// ---- LoadBase

LoadBase::LoadBase(std::string moduleName, bool autoStart) : _moduleName(std::move(moduleName)), _autoStart(autoStart) {}

LoadBase::~LoadBase() = default;

void LoadBase::describe(rt::ClassBuilder<LoadBase>& b) {
    // The hub's name wins; the shell's own is reported only until one has been published there.
    b.property("moduleName", [](LoadBase& o) { return rt::Value(Global::moduleName().empty() ? o._moduleName : Global::moduleName()); },
               [](LoadBase& o, const rt::Value& v) { o.setModuleName(v.toString()); })
        .property("isAddedToStage", [](LoadBase& o) { return rt::Value(o.isAddedToStage()); })
        .property("isComplete", [](LoadBase& o) { return rt::Value(o.isComplete()); })
        .property("disableTimeStart", [](LoadBase& o) { return rt::Value(static_cast<double>(o.disableTimeStart())); })
        .method("exit", [](LoadBase& o, const rt::Args&) { o.exit(); return rt::Value(); })
        .method("addGlobalEnterFrame", [](LoadBase& o, const rt::Args&) { o.addGlobalEnterFrame(); return rt::Value(); })
        .method("removeGlobalEnterFrame", [](LoadBase& o, const rt::Args&) { o.removeGlobalEnterFrame(); return rt::Value(); })
        .method("updateAll", [](LoadBase&, const rt::Args&) { updateAll(); return rt::Value(); })
        .method("activateHandler", [](LoadBase& o, const rt::Args&) { o.activateHandler(); return rt::Value(); })
        .method("deactivateHandler", [](LoadBase& o, const rt::Args&) { o.deactivateHandler(); return rt::Value(); })
        .method("onAddedToStage", [](LoadBase& o, const rt::Args&) { o.onAddedToStage(); return rt::Value(); })
        .method("onComplete", [](LoadBase& o, const rt::Args&) { o.onComplete(); return rt::Value(); })
        .method("gc", [](LoadBase& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void LoadBase::trace(const std::string& text) const {
    // `shared_from_this` in a const method gives a pointer to const, which the trace call does not
    // take, hence the cast.
    Debug::traceX(std::const_pointer_cast<rt::Object>(shared_from_this()), text);
}

void LoadBase::onCreate() {
    DataBase::onCreate();
    Global::initialize();
    Global::setBaseContainer(std::static_pointer_cast<rt::Container>(shared_from_this()));
    // The listeners below outlast single calls and some sit on the application, so they hold the
    // shell weakly and do nothing after its end.
    std::weak_ptr<LoadBase> self = std::static_pointer_cast<LoadBase>(shared_from_this());
    _loadError = rt::Callback([self](const rt::Args& a) {
        if (auto shell = self.lock()) shell->onLoadError(a.empty() ? rt::Value() : a[0]);
        return rt::Value();
    });
    if (const auto& base = Global::baseContainer()) base->addEventListener(events::LoadEvent::LOAD_ERROR, _loadError);
    _addedToStage = addEventListener(rt::Event::ADDED_TO_STAGE, rt::Callback::from([self] {
        if (auto shell = self.lock()) shell->onAddedToStage(rt::Value(true));
    }));
    if (_autoStart) {
        // A top-level package gets no completion event to wait for here and is treated as complete
        // at once; a loaded one waits for its loader's event.
        if (isTopLevel()) {
            onComplete();
        } else if (auto info = rt::LoadInfo::of(*this)) {
            _packageComplete = info->addEventListener(rt::Event::COMPLETE, rt::Callback::from([self] {
                if (auto shell = self.lock()) shell->onComplete(rt::Value(true));
            }));
        }
    } else {
        trace("-- Load manually.\n");
    }
    auto& app = rt::Application::current();
    _deactivate = app.addEventListener(rt::Event::DEACTIVATE, rt::Callback::from([self] {
        if (auto shell = self.lock()) shell->deactivateHandler();
    }));
    _activate = app.addEventListener(rt::Event::ACTIVATE, rt::Callback::from([self] {
        if (auto shell = self.lock()) shell->activateHandler();
    }));
    addGlobalEnterFrame();
}

void LoadBase::onAddedToStage(const rt::Value& event) {
    trace("-- Added to Stage.");
    // A value means the call came from the listener, which has then done its work. A direct call
    // passes nothing and leaves the listener connected.
    if (!event.isNil()) _addedToStage.disconnect();
    _isAddedToStage = true;
    startLoad();
}

void LoadBase::onComplete(const rt::Value& event) {
    trace("-- Load completed.");
    if (!event.isNil()) _packageComplete.disconnect();
    // Set before either branch below, since both lead to `startLoad`, which tests it.
    _isComplete = true;
    // No tab navigation and no focus rectangles in a lesson.
    setTabChildren(false);
    if (auto stage = this->stage()) {
        stage->setTabChildren(false);
        stage->setStageFocusRect(false);
    }
    if (isTopLevel()) {
        Global::runStandalone = true;
        trace("-- Module is running standalone.");
        // Standing alone, the shell names the module itself, and this call also starts the load.
        // In the other branch the name is the host's to set, before or after this point.
        setModuleName(_moduleName);
    } else {
        Global::runStandalone = false;
        trace("-- Module is loaded by others.");
        startLoad();
    }
}

// May be called before the package is ready: the name is stored, and `startLoad` returns until the
// other conditions hold.
void LoadBase::setModuleName(const std::string& name) {
    trace("-- Sets moduleName:" + name);
    Global::setModuleName(name);
    if (const auto& tracker = Global::moduleTracker()) tracker->setTrackingItem(TrackingDataItem::MODULE_NAME, name);
    startLoad();
}

void LoadBase::startLoad() {
    // Called from `onAddedToStage`, `onComplete` and `setModuleName`; whichever comes last gets
    // through, and later calls stop at `_loadStarted`.
    if (!_isAddedToStage || !_isComplete || _loadStarted) return;
    trace("-- Start loading processes:\n");
    if (Global::moduleName().empty()) {
        Debug::traceX("No module name specified.");
        return;
    }
    // Set only after the name check, so a call without a name does not use up the single start and
    // a later `setModuleName` can still begin the load.
    _loadStarted = true;
    // Classes are looked up in the top-level package's domain, or in the runtime's main domain if
    // the hub still has none.
    if (const auto& top = rt::LoadInfo::topLevel()) Global::setMainDomain(top->domain());
    if (!Global::mainDomain()) Global::setMainDomain(rt::ClassDomain::main());
    std::weak_ptr<LoadBase> self = std::static_pointer_cast<LoadBase>(shared_from_this());
    load::LoadManager::load(rt::Callback::from([self] {
        if (auto shell = self.lock()) shell->loadComplete();
    }));
}

void LoadBase::loadComplete() {
    Debug::traceX(Debug::milestone("Loading successful!"));
    const std::string name = Global::moduleName();
    auto base = Global::baseContainer();
    // For module "NO_02_01" the class asked for is "com.lorvane.activities.NO_02_01". The result
    // may be null; it is stored all the same, and subclasses test `Global::module()` after calling
    // this method.
    auto root = Func::getAnimationByName(base, name, "com.lorvane.activities." + name);
    Global::setModule(root);
    if (Global::module())
        Func::addBaseContainerItem(Global::module(), std::dynamic_pointer_cast<rt::DisplayObject>(Global::loadingScreenSlot().made()));
}

void LoadBase::onLoadError(const rt::Value& event) {
    // An event of another type gives a null pointer here; the message is then shown without a
    // reason.
    const auto error = event.as<events::LoadEvent>();
    showLoadError("Cannot load the module [" + Global::moduleName() + "] or its components. Please check out!\nClick OK to exit.",
                  error ? error->reason : std::string());
}

void LoadBase::showLoadError(const std::string& message, const std::string& reason) {
    // The box is the end of the run: a headless run says it on standard error and fails. The box speaks
    // to the learner; its log line also says which file failed and why.
    rt::reportFailure(reason.empty() ? message : message + "\n" + reason);
    // The message box needs art from a package. Until that is loaded the drawn box stands in, and
    // OK leads to `handleExit` in both.
    if (messageBoxArtLoaded()) {
        display::MessageBox::show(rt::Callback::from([] { Func::handleExit(); }), rt::Value(message), "Warning",
                                  display::MessageBoxButtons::OK, display::MessageBoxIcon::EXCLAMATION);
        return;
    }
    showDrawnBox(message, "Warning", [] { Func::handleExit(); });
}

void LoadBase::exit(const rt::Value&) {
    // An exception derived from `std::exception` is traced and goes no further, so a script
    // calling `exit` does not see it.
    try {
        rt::Application::current().requestClose();
    } catch (const std::exception& e) {
        Debug::traceX(e.what());
    }
}

void LoadBase::addGlobalEnterFrame() {
    // Makes repeated calls harmless; a second listener would run the whole list twice a frame.
    // `activateHandler` relies on this when the loop is already running.
    if (_loopRunning) return;
    _loopRunning = true;
    // The receiver is made once and reused after each pause. It is never added to a display list
    // here; it only carries the frame listener.
    if (!_frameReceiver) _frameReceiver = rt::make<rt::Shape>();
    _frames = _frameReceiver->addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { updateAll(); }));
    // With nothing in the list its frames do nothing: a window sleeps through them.
    rt::FrameBroadcast::setIdleTest(_frameReceiver, [] { return Global::enterFrameList.empty(); });
}

void LoadBase::removeGlobalEnterFrame() {
    _frames.disconnect();
    _loopRunning = false;
}

void LoadBase::updateAll(const rt::Value&) {
    // A copy: an entry may join or leave the list while the list runs.
    const rt::Dict entries = Global::enterFrameList;
    // Because of the copy, an entry removed during this pass still runs in it, and one added waits
    // for the next frame.
    for (const auto& [key, callback] : entries) Func::runFunc(callback);
}

void LoadBase::deactivateHandler(const rt::Value&) {
    // The start of the pause is noted first, so the time spent on the steps below counts as
    // inactive.
    _disableTimeStart = clockMs();
    _inactive = true;
    if (auto audio = Global::audio()) audio->pauseAllAudio();
    WorkObject::pauseWaits();
    removeGlobalEnterFrame();
}

void LoadBase::activateHandler(const rt::Value&) {
    // Adds the length of the pause to the running total: inactive at 12000 and active again at
    // 15500 adds 3500. The flag keeps an activation with no deactivation before it from counting,
    // as there would be no valid start time.
    if (_inactive) Global::disableTime += clockMs() - _disableTimeStart;
    _inactive = false;
    if (auto audio = Global::audio()) audio->recoverAllAudio();
    WorkObject::resumeWaits();
    // Comes last, so the frame callbacks resume after the inactive time, audio and waits have been
    // put right.
    addGlobalEnterFrame();
}

// Resets only the load conditions. Another load needs `onAddedToStage` and `onComplete` to run
// again; listeners and the frame loop stay as they are.
void LoadBase::gc() {
    _isAddedToStage = false;
    _isComplete = false;
    _loadStarted = false;
}

}  // namespace lorvane::data
