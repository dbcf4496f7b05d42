/*
 * Moves the module from slide to slide: moveTo() checks and sets the index, gotoSlide() stops the
 * old flow and mutes the sound, buildAndStart() fills the work flow, and exeWorkFlow() starts it
 * on a delayed call. When the slide's files are not loaded, waitForFiles() shows the loading
 * screen and onLoadFinish() resumes later, with _waitIntro or _waitChange telling it where. A
 * transition clip, when set, comes in between and gets buildAndStart() as its callFunc. _savedMute
 * carries the sound state from the start of a change to initWorkFlow().
 */
#include "src/utils/SlideControl.hpp"

#include "runtime/display/Clip.hpp"
#include "src/Global.hpp"
#include "src/WorkFlow.hpp"
#include "src/display/LoadingScreen.hpp"
#include "src/events/LoadEvent.hpp"
#include "src/load/SlideObject.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Member.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::utils {
namespace {

// Null for an index outside the slides; the other methods use this as their range check.
rt::Ptr<load::SlideObject> slideAt(int index) {
    const auto& slides = Global::moduleSlide();
    if (index < 0 || index >= static_cast<int>(slides.size())) return nullptr;
    return slides[static_cast<std::size_t>(index)];
}

void showLoadingScreen() {
    auto screen = display::LoadingScreen::fromHub();
    screen->show();
    if (const auto& base = Global::baseContainer(); base && screen->parent() != base) base->addChild(screen);
}

void creditScreenTime() { Func::setTrackingScreenItem("", rt::Value()); }

}  // namespace

SlideControl::SlideControl() = default;
SlideControl::~SlideControl() = default;

void SlideControl::describe(rt::ClassBuilder<SlideControl>& b) {
    auto none = [](auto fn) { return [fn](SlideControl& o, const rt::Args&) { (o.*fn)(); return rt::Value(); }; };
    b.property("GO_SLIDE", [](SlideControl&) { return rt::Value(GO_SLIDE); })
        .property("SHOW_SLIDE", [](SlideControl&) { return rt::Value(SHOW_SLIDE); })
        .property("INTRO_SLIDE", [](SlideControl&) { return rt::Value(INTRO_SLIDE); })
        .method("gotoCurSlide", none(&SlideControl::gotoCurSlide))
        .method("gotoNextSlide", none(&SlideControl::gotoNextSlide))
        .method("gotoBackSlide", none(&SlideControl::gotoBackSlide))
        .method("gotoActSlide", none(&SlideControl::gotoActSlide))
        .method("gotoSlide", none(&SlideControl::gotoSlide))
        .method("initSlide", none(&SlideControl::initSlide))
        .method("initWorkFlow", none(&SlideControl::initWorkFlow))
        .method("exeWorkFlow", none(&SlideControl::exeWorkFlow))
        .method("gc", none(&SlideControl::gc))
        .method("gotoSlideByName", [](SlideControl& o, const rt::Args& a) {
            o.gotoSlideByName(a.empty() ? "" : a[0].toString());
            return rt::Value();
        })
        .method("getSlideIndex", [](SlideControl& o, const rt::Args& a) {
            return rt::Value(o.getSlideIndex(a.empty() ? "" : a[0].toString()));
        })
        .method("getCurrentSlideName", [](SlideControl& o, const rt::Args&) { return rt::Value(o.getCurrentSlideName()); });
}

void SlideControl::install() { Global::slideControlSlot().install<SlideControl>(); }

// The first of several equal names wins; -1 makes moveTo() do nothing.
int SlideControl::getSlideIndex(const std::string& name) const {
    const auto& slides = Global::moduleSlide();
    for (std::size_t i = 0; i < slides.size(); ++i)
        if (slides[i]->name() == name) return static_cast<int>(i);
    return -1;
}

std::string SlideControl::getCurrentSlideName() const {
    auto slide = slideAt(Global::idSldObj());
    return slide ? slide->name() : std::string(GO_SLIDE);
}

bool SlideControl::inRange() const { return slideAt(Global::idSldObj()) != nullptr; }

// ---- moving

void SlideControl::moveTo(int index) {
    // Turned down before anything changes, so Next on the last slide leaves the index and the
    // running flow alone.
    if (!slideAt(index)) return;
    creditScreenTime();
    Global::setIdSldObj(index);
    gotoSlide();
}

void SlideControl::gotoCurSlide() { gotoSlide(); }
void SlideControl::gotoNextSlide() { moveTo(Global::idSldObj() + 1); }
void SlideControl::gotoBackSlide() { moveTo(Global::idSldObj() - 1); }
void SlideControl::gotoActSlide() { gotoSlideByName(ACT_SLIDE); }
void SlideControl::gotoSlideByName(const std::string& name) { moveTo(getSlideIndex(name)); }

// ---- the change

void SlideControl::saveMute() {
    auto audio = Global::audio();
    if (!audio) return;
    // Only the first save counts. A second save while muted would store true, and restoreMute()
    // would then leave the sound off for someone who had it on.
    if (!_savedMute) _savedMute = audio->mute();
    audio->setMute(true);
}

void SlideControl::restoreMute() {
    auto audio = Global::audio();
    if (audio && _savedMute) audio->setMute(*_savedMute);
    _savedMute.reset();
}

bool SlideControl::waitForFiles() {
    auto slide = slideAt(Global::idSldObj());
    if (!slide || slide->loaded) return false;
    if (Global::idSldObj() != static_cast<int>(Global::numSlideLoaded)) Global::tSlideObject = slide;
    showLoadingScreen();
    if (!_loadFinish) {
        // Held weakly because the callback is stored in this object and among its own listeners; a
        // strong pointer would keep the control alive for good.
        std::weak_ptr<SlideControl> self = std::static_pointer_cast<SlideControl>(shared_from_this());
        _loadFinish = rt::Callback([self](const rt::Args& args) {
            if (auto control = self.lock()) control->onLoadFinish(args.empty() ? rt::Value() : args[0]);
            return rt::Value();
        });
    }
    addEventListener(events::LoadEvent::LOAD_FINISH, _loadFinish);
    return true;
}

void SlideControl::gotoSlide() {
    _changing = true;
    // The slide left may still have work pending (an item's timer, a sound's end, a delayed call): its
    // flow stops listening now, or a late completion would run its next items from the new index.
    if (auto flow = Global::workFlowSlot().made()) std::static_pointer_cast<WorkFlow>(flow)->stop();
    // A change that waited for its files keeps the mute state saved when it began.
    if (!_waitChange) _savedMute.reset();
    saveMute();
    // Lowered here and raised again only if files are still to come; the mute handling above has
    // to read it first.
    _waitChange = false;
    if (waitForFiles()) {
        _waitChange = true;
        return;
    }
    if (const auto& transition = Global::transitions) {
        std::weak_ptr<SlideControl> self = std::static_pointer_cast<SlideControl>(shared_from_this());
        Func::addBaseContainerItem(transition, std::dynamic_pointer_cast<rt::DisplayObject>(Global::loadingScreenSlot().made()));
        // The rest of the change is left to the clip: nothing is built until callFunc runs. It is
        // set before gotoAndPlay so that the function is in place when the clip starts.
        transition->set("callFunc", rt::Callback::from([self] {
            if (auto control = self.lock()) control->buildAndStart();
        }));
        transition->set("midFunc", rt::Value());
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(transition)) clip->gotoAndPlay("start");
        return;
    }
    buildAndStart();
}

void SlideControl::buildAndStart() {
    // A build that fails starts nothing: the change is over, and Next and Back take presses again.
    try {
        initWorkFlow();
    } catch (...) {
        _changing = false;
        throw;
    }
    // Made once and reused, because killTweensOf() finds the waiting call by this object; a new
    // callback each time would leave earlier starts pending.
    if (!_exeWorkFlow) {
        std::weak_ptr<SlideControl> self = std::static_pointer_cast<SlideControl>(shared_from_this());
        _exeWorkFlow = rt::Callback::from([self] {
            if (auto control = self.lock()) control->exeWorkFlow();
        });
    }
    // Only the latest change of a frame starts a flow.
    Tween::killTweensOf(_exeWorkFlow);
    Tween::delayedCall(1, _exeWorkFlow, {}, true);
    Member::call(Global::controlPanelSlot().get(), "changeSlide");
}

void SlideControl::initWorkFlow() {
    auto slide = slideAt(Global::idSldObj());
    if (!slide) return;
    // Old sounds are stopped while still muted; restoring the mute state first could let them be
    // heard.
    if (auto audio = Global::audio()) audio->stopAllAudio(true);
    restoreMute();
    Member::call(Global::controlPanelSlot().get(), "changeSlideAfter");
    auto flow = Global::workFlow();
    // Emptied first, or the items of the slide just left would stay in the flow beside the new
    // ones.
    flow->clear();
    flow->addSSF(slide->node());
    if (auto screen = std::dynamic_pointer_cast<display::LoadingScreen>(Global::loadingScreenSlot().made())) screen->hide();
}

void SlideControl::exeWorkFlow() {
    // Cleared before the range test so that a change ends even when there is no slide to start.
    _changing = false;
    if (!inRange()) return;
    Global::workFlow()->start();
    creditScreenTime();
}

// Builds the current slide without starting it: no exeWorkFlow() call is scheduled here, and no
// transition plays.
void SlideControl::initSlide() {
    _savedMute.reset();
    saveMute();
    if (waitForFiles()) {
        _waitIntro = true;
        return;
    }
    initWorkFlow();
}

void SlideControl::onLoadFinish(const rt::Value& event) {
    auto loaded = event.as<events::LoadEvent>();
    const std::string name = loaded ? loaded->slideName : std::string();
    const std::string current = getCurrentSlideName();
    // Other slides may finish loading in the meantime. With slide "b" current, the end of "a" is
    // only logged and the listener stays for "b".
    if (name != current) {
        Debug::traceX("###[" + name + "] -- Load completed. [" + current + "] -- Is queueing...");
        return;
    }
    Debug::traceX("###[" + name + "] -- Load completed. [" + current + "] -- Will be playing...");
    // Removed before going on: gotoSlide() may have to wait again and add the listener anew, and a
    // later removal would drop it.
    removeEventListener(events::LoadEvent::LOAD_FINISH, _loadFinish);
    if (_waitIntro) {
        _waitIntro = false;
        initWorkFlow();
    } else if (_waitChange) {
        // _waitChange is still set, which tells gotoSlide() to keep the saved mute state.
        gotoSlide();
    }
}

void SlideControl::gc() {
    // Drops a pending wait: with the listener and flags gone, a load that ends later resumes
    // nothing.
    if (_loadFinish) removeEventListener(events::LoadEvent::LOAD_FINISH, _loadFinish);
    _waitIntro = false;
    _waitChange = false;
    _changing = false;
}

}  // namespace lorvane::utils
