/*
 * Builds and drives the overlay that stays on screen while a lesson's slides change: buttons,
 * screen counter, progress bar and star counter. `install` hooks a factory and a clean-up into
 * `Global`; `onCreate` binds the children of the art to fields, putting bare objects where the art
 * has none, so later methods use the fields without null checks. A slide change goes through
 * `changeSlideAfter`, then `changeSlide`, which works from the slide index and slide list kept in
 * `Global`. Navigation methods only forward an operation name to the slide control. Scripts reach
 * the same methods through the table in `describe`.
 */
#include "src/display/ControlPanel.hpp"

#include "runtime/load/ClassDomain.hpp"
#include "src/Config.hpp"
#include "src/Global.hpp"
#include "src/TrackingDataItem.hpp"
#include "src/XMLElement.hpp"
#include "src/data/games/DraggableClip.hpp"
#include "src/data/games/GameDrag.hpp"
#include "src/data/games/TextClick.hpp"
#include "src/data/symbols/Referee.hpp"
#include "src/display/ArtChild.hpp"
#include "src/display/AudioPanel.hpp"
#include "src/display/ButtonControlAudioReplay.hpp"
#include "src/display/ButtonControlBack.hpp"
#include "src/display/ButtonControlExit.hpp"
#include "src/display/ButtonControlGo.hpp"
#include "src/display/ButtonControlHelp.hpp"
#include "src/display/ButtonControlHelp2.hpp"
#include "src/display/ButtonControlIntro.hpp"
#include "src/display/ButtonControlNext.hpp"
#include "src/display/ButtonControlRepeat.hpp"
#include "src/display/ButtonControlReplay.hpp"
#include "src/display/ButtonControlShow.hpp"
#include "src/display/ButtonControlStartAgain.hpp"
#include "src/display/ButtonControlTeacherArrow.hpp"
#include "src/display/ButtonControlTryAgain.hpp"
#include "src/display/ButtonControlVolumn.hpp"
#include "src/display/ButtonControlWrite.hpp"
#include "src/display/Counter.hpp"
#include "src/display/CounterTop.hpp"
#include "src/display/DigitSlider.hpp"
#include "src/display/ExitShow.hpp"
#include "src/display/MainTitle.hpp"
#include "src/display/SlideInformation.hpp"
#include "src/display/SubTitle.hpp"
#include "src/display/TeacherPanel.hpp"
#include "src/display/TeacherPanel2.hpp"
#include "src/display/VolumeMute.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/load/SlideObject.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/HitTest.hpp"
#include "src/utils/MemberCallback.hpp"
#include "src/utils/TalkingManager.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

using utils::Debug;
using utils::Func;

namespace {

// Cast to a signed int so that `slideCount() - 1` is -1 with no slides, instead of wrapping round
// to a huge unsigned value, and so that it compares cleanly with the slide index.
int slideCount() { return static_cast<int>(Global::moduleSlide().size()); }

bool hasSlide(std::string_view name) {
    // The slide list may hold null entries; they are passed over and never match a name.
    for (const auto& slide : Global::moduleSlide())
        if (slide && slide->name() == name) return true;
    return false;
}

/// The slide object at `index`, or null.
rt::Ptr<rt::Object> slideAt(int index) {
    const auto& slides = Global::moduleSlide();
    // The negative test has to come before the cast to `size_t`, which would turn -1 into a very
    // large index.
    if (index < 0 || index >= static_cast<int>(slides.size())) return nullptr;
    return slides[static_cast<std::size_t>(index)];
}

/// The share of the slides reached; with no slides (a game package run by itself) none.
double progress(int reached, int count) { return count > 0 ? static_cast<double>(reached) / count : 0; }

/// Calls the slide switching, when there is one.
void slideControl(std::string_view operation, const rt::Args& args = {}) {
    // Without a slide control the operation is dropped silently, so the navigation methods need no
    // check of their own.
    if (auto control = Global::slideControlSlot().get()) control->call(operation, args);
}

/// The module script's `slide` element, or an empty node.
load::XmlNode scriptSlide() {
    // Both a missing bank and a bank without a SCRIPT entry end in an empty node, so `numCounter`
    // and `counterIcon` can query the result without testing for either case.
    if (!Global::bank) return {};
    auto script = Global::bank->find(load::BankType::SCRIPT);
    if (script == Global::bank->end()) return {};
    return Func::getBankText(script->second, Global::moduleName()).child(XMLElement::NODE_SLIDE);
}

// Folds two cases into one null: no table of banks at all, and a table without an ANIMATION entry.
rt::Ptr<load::Bank> animationBank(const std::shared_ptr<load::BankTable>& banks) {
    if (!banks) return nullptr;
    auto found = banks->find(load::BankType::ANIMATION);
    return found == banks->end() ? nullptr : found->second;
}

// Stands in for C++ default arguments when a script calls with fewer values. The fallback is used
// only when the position is absent; a null passed explicitly is returned as it is. The fallbacks
// in `describe` repeat the defaults declared in the header, so a change to one must be made in the
// other.
rt::Value argOr(const rt::Args& args, std::size_t at, rt::Value fallback = {}) {
    return at < args.size() ? args[at] : fallback;
}

}  // namespace

// Each class is registered under the full name by which it is instantiated. For the panel itself,
// prefix plus "ControlPanel" gives "com.lorvane.display.ControlPanel", exactly the value of
// `CLASS`; if the two differed, `install` would ask for a name that is not registered here.
void ControlPanel::registerClasses(rt::ClassRegistry& registry) {
    const std::string prefix = "com.lorvane.display.";
    registry.add<ControlPanel>(prefix + "ControlPanel");
    registry.add<MainTitle>(prefix + "MainTitle");
    registry.add<Counter>(prefix + "Counter");
    registry.add<CounterTop>(prefix + "CounterTop");
    registry.add<AudioPanel>(prefix + "AudioPanel");
    registry.add<ButtonControlVolumn>(prefix + "ButtonControlVolumn");
    registry.add<TeacherPanel2>(prefix + "TeacherPanel2");
    registry.add<TeacherPanel>(prefix + "TeacherPanel");
    registry.add<ButtonControlTeacherArrow>(prefix + "ButtonControlTeacherArrow");
    registry.add<DigitSlider>(prefix + "DigitSlider");
    registry.add<VolumeMute>(prefix + "VolumeMute");
    registry.add<SlideInformation>(prefix + "SlideInformation");
    registry.add<ExitShow>(prefix + "ExitShow");
    registry.add<ExitShowPlay>(prefix + "ExitShowPlay");
    registry.add<ExitShowExit>(prefix + "ExitShowExit");
    registry.add<ButtonControlNext>(prefix + "ButtonControlNext");
    registry.add<ButtonControlBack>(prefix + "ButtonControlBack");
    registry.add<ButtonControlReplay>(prefix + "ButtonControlReplay");
    registry.add<ButtonControlTryAgain>(prefix + "ButtonControlTryAgain");
    registry.add<ButtonControlStartAgain>(prefix + "ButtonControlStartAgain");
    registry.add<ButtonControlRepeat>(prefix + "ButtonControlRepeat");
    registry.add<ButtonControlAudioReplay>(prefix + "ButtonControlAudioReplay");
    registry.add<ButtonControlGo>(prefix + "ButtonControlGo");
    registry.add<ButtonControlShow>(prefix + "ButtonControlShow");
    registry.add<ButtonControlWrite>(prefix + "ButtonControlWrite");
    registry.add<ButtonControlIntro>(prefix + "ButtonControlIntro");
    registry.add<ButtonControlExit>(prefix + "ButtonControlExit");
    registry.add<ButtonControlHelp>(prefix + "ButtonControlHelp");
    registry.add<ButtonControlHelp2>(prefix + "ButtonControlHelp2");
    registry.add<ButtonControlTeacherNext>(prefix + "ButtonControlTeacherNext");
    registry.add<ButtonControlTeacherBack>(prefix + "ButtonControlTeacherBack");
    registry.add<ButtonControlTeacherTest>(prefix + "ButtonControlTeacherTest");
    registry.add<ButtonControlTeacherRestart>(prefix + "ButtonControlTeacherRestart");
}

void ControlPanel::install() {
    SlideInformation::install();
    Global::controlPanelSlot().install(
        [] {
            // The program's own main domain is preferred; the runtime's default domain serves
            // until one has been set.
            const auto& domain = Global::mainDomain() ? Global::mainDomain() : rt::ClassDomain::main();
            if (auto panel = domain->instantiate(CLASS)) return panel;
            Debug::traceX("<Warning> - \"" + std::string(CLASS) + "\" is not found: a control panel without art.");
            return rt::ClassRegistry::main().create(CLASS);
        },
        [](rt::Object& panel) {
            // The slot hands over a plain `rt::Object`, so the type is checked before `gc` is
            // called.
            if (auto* own = dynamic_cast<ControlPanel*>(&panel)) own->gc();
        });
}

void ControlPanel::describe(rt::ClassBuilder<ControlPanel>& b) {
    // Adds a read-only property: no setter is given, so scripts can use a part but not replace it.
    // The member pointer `getter` is captured by value because the inner lambda outlives this
    // call, while `b` is needed only during it.
    auto part = [&b](const char* name, auto getter) {
        b.property(name, [getter](ControlPanel& o) { return rt::Value((o.*getter)()); });
    };
    part("mainTitle", &ControlPanel::mainTitle);
    part("counterMc", &ControlPanel::counterMc);
    part("audioPanel", &ControlPanel::audioPanel);
    part("btnVolumn", &ControlPanel::btnVolumn);
    part("studentPanel", &ControlPanel::studentPanel);
    part("gameDebugPanel", &ControlPanel::gameDebugPanel);
    part("teacherPanel", &ControlPanel::teacherPanel);
    part("counter_fla", &ControlPanel::counter_fla);
    part("btnExitShow", &ControlPanel::btnExitShow);
    part("mcArrows", &ControlPanel::mcArrows);
    part("btnHelp", &ControlPanel::btnHelp);
    part("backMask", &ControlPanel::backMask);
    part("btnRepeat", &ControlPanel::btnRepeat);
    part("progressBar", &ControlPanel::progressBar);
    part("screenNo", &ControlPanel::screenNo);
    part("btnAudioReplay", &ControlPanel::btnAudioReplay);
    part("btnReplay", &ControlPanel::btnReplay);
    part("btnStartAgain", &ControlPanel::btnStartAgain);
    part("btnTryAgain", &ControlPanel::btnTryAgain);
    part("btnNext", &ControlPanel::btnNext);
    part("btnGo", &ControlPanel::btnGo);
    part("btnShow", &ControlPanel::btnShow);
    part("btnWrite", &ControlPanel::btnWrite);
    part("btnBack", &ControlPanel::btnBack);
    part("btnExit", &ControlPanel::btnExit);
    part("btnNextDisable", &ControlPanel::btnNextDisable);
    part("btnBackDisable", &ControlPanel::btnBackDisable);
    // Unlike the parts above, these properties have setters.
    b.property("directlyExit", &ControlPanel::directlyExit, &ControlPanel::setDirectlyExit)
        .property("inGame", &ControlPanel::inGame, &ControlPanel::setInGame)
        .property("arrHelpObj", [](ControlPanel& o) { return o.arrHelpObj(); },
                  [](ControlPanel& o, const rt::Value& v) { o.setArrHelpObj(v); })
        .property("sawScreenList",
                  [](ControlPanel& o) {
                      // Scripts get a newly built list, so adding or removing entries in it does
                      // not touch the panel's record. To change the record, a script has to assign
                      // a list back, which goes through `setSawScreenList`.
                      rt::List list;
                      for (const auto& entry : o.sawScreenList()) list.emplace_back(entry);
                      return rt::Value::list(std::move(list));
                  },
                  [](ControlPanel& o, const rt::Value& v) { o.setSawScreenList(v); })
        .property("defaultCounterBottomLineTotal", [](ControlPanel& o) { return o.defaultCounterBottomLineTotal; },
                  [](ControlPanel& o, const rt::Value& v) { o.defaultCounterBottomLineTotal = v.toInt(); })
        .method("initiateSlide", [](ControlPanel& o, const rt::Args& a) { o.initiateSlide(a); return rt::Value(); })
        .method("initiateBottomCounter", [](ControlPanel& o, const rt::Args& a) {
            // A call without arguments gives a visible counter with 0 slots.
            o.initiateBottomCounter(argOr(a, 0, 0).toInt(), argOr(a, 1, true).toBool());
            return rt::Value();
        })
        .method("increaseBottomCounter", [](ControlPanel& o, const rt::Args& a) {
            o.increaseBottomCounter(argOr(a, 0), argOr(a, 1, true).toBool());
            return rt::Value();
        })
        .method("skipCurrentReward", [](ControlPanel& o, const rt::Args& a) {
            o.skipCurrentReward(argOr(a, 0));
            return rt::Value();
        })
        .method("batIncreaseBottomCounter", [](ControlPanel& o, const rt::Args& a) {
            o.batIncreaseBottomCounter(argOr(a, 0), argOr(a, 1));
            return rt::Value();
        })
        .method("goNextSlide", [](ControlPanel& o, const rt::Args&) { o.goNextSlide(); return rt::Value(); })
        .method("goBackSlide", [](ControlPanel& o, const rt::Args&) { o.goBackSlide(); return rt::Value(); })
        .method("replaySlide", [](ControlPanel& o, const rt::Args&) { o.replaySlide(); return rt::Value(); })
        .method("goActSlide", [](ControlPanel& o, const rt::Args&) { o.goActSlide(); return rt::Value(); })
        .method("goSlideByName", [](ControlPanel& o, const rt::Args& a) {
            o.goSlideByName(argOr(a, 0, "").toString());
            return rt::Value();
        })
        .method("restartSlide", [](ControlPanel& o, const rt::Args&) { o.restartSlide(); return rt::Value(); })
        .method("changeSlideAfter", [](ControlPanel& o, const rt::Args&) { o.changeSlideAfter(); return rt::Value(); })
        .method("changeSlide", [](ControlPanel& o, const rt::Args&) { o.changeSlide(); return rt::Value(); })
        .method("gc", [](ControlPanel& o, const rt::Args&) { o.gc(); return rt::Value(); })
        .method("clearForSlideChange", [](ControlPanel& o, const rt::Args& a) {
            o.clearForSlideChange(argOr(a, 0, true).toBool(), argOr(a, 1, true).toBool(), argOr(a, 2, true).toBool());
            return rt::Value();
        })
        .method("slideGameReplay", [](ControlPanel& o, const rt::Args&) { return rt::Value(o.slideGameReplay()); })
        .method("freeze", [](ControlPanel& o, const rt::Args& a) { o.freeze(argOr(a, 0, true).toBool()); return rt::Value(); })
        .method("initiateTeacherPanel", [](ControlPanel& o, const rt::Args&) { o.initiateTeacherPanel(); return rt::Value(); });
}

// Binds the art in two stages: the panel's direct children first, then those inside the student
// panel, which needs `_studentPanel` to be set already. The initial visibility comes last, since
// it works on the bound fields.
void ControlPanel::onCreate() {
    Clip::onCreate();
    _sawScreenList.clear();
    _backMask = Func::getMask(0xFFFFFF, 0);
    _backMask->setVisible(false);

    // The string is the instance name in the art and can differ from the property name scripts
    // use: the title is "mcMainTitle" in the art but `mainTitle` to scripts, the Volume button
    // "btnVolume" but `btnVolumn`. Renaming one does not rename the other.
    _mainTitle = artChild<MainTitle>(*this, "mcMainTitle");
    _counterMc = artChild<Counter>(*this, "mcCounter");
    _audioPanel = artChild<AudioPanel>(*this, "audioPanel");
    _btnVolumn = artChild<ButtonControlVolumn>(*this, "btnVolume");
    _studentPanel = artChild<rt::Container>(*this, "mcStudentPanel");
    _gameDebugPanel = artChild<rt::Container>(*this, "gameDebugPanel");
    _teacherPanel = artChild<TeacherPanel2>(*this, "mcTeacherPanel");
    _btnExitShow = artChild<ExitShow>(*this, "btnExitShow");
    _mcArrows = artChild<rt::Clip>(*this, "mcArrows");
    _btnHelp = artChild<ButtonControlHelp>(*this, "btnHelp");
    // The flying star is required by the art; without it the stars fill their slots unseen.
    _counterFla = std::dynamic_pointer_cast<rt::Clip>(getChildByName("counter_fla"));
    if (!_counterFla) {
        Debug::traceX("<Warning> - The control panel has no \"counter_fla\": stars land without a flight.");
        // This clip is not added to the panel, so it is never drawn; it only keeps `_counterFla`
        // non-null for `restCounterStar` and for readers of `counter_fla`.
        _counterFla = rt::make<rt::Clip>();
    }
    if (!_counterFla->getChildByName("mc")) {
        auto star = rt::make<rt::Clip>();
        star->setName("mc");
        _counterFla->addChild(star);
    }

    const auto& student = *_studentPanel;
    _btnRepeat = artChild<ButtonControlRepeat>(student, "btnRepeat");
    _progressBar = artChild<rt::Container>(student, "progressBar");
    // `setScreenCounter` scales the child named "bar"; art without one gets an empty clip under
    // that name.
    if (!_progressBar->getChildByName("bar")) {
        auto bar = rt::make<rt::Clip>();
        bar->setName("bar");
        _progressBar->addChild(bar);
    }
    // The number sits two levels down: the container "screenNo" holds the text field "txt". Only
    // the field is kept, so `_screenNo` is the text and not its container.
    _screenNo = artChild<rt::TextField>(*artChild<rt::Container>(student, "screenNo"), "txt");
    _btnAudioReplay = artChild<ButtonControlAudioReplay>(student, "btnAudioReplay");
    _btnReplay = artChild<ButtonControlReplay>(student, "btnReplay");
    _btnStartAgain = artChild<ButtonControlStartAgain>(student, "btnStartAgain");
    _btnTryAgain = artChild<ButtonControlTryAgain>(student, "btnTryAgain");
    _btnNext = artChild<ButtonControlNext>(student, "btnNext");
    _btnGo = artChild<ButtonControlGo>(student, "btnGo");
    _btnShow = artChild<ButtonControlShow>(student, "btnShow");
    _btnWrite = artChild<ButtonControlWrite>(student, "btnWrite");
    _btnBack = artChild<ButtonControlBack>(student, "btnBack");
    _btnExit = artChild<ButtonControlExit>(student, "btnExit");
    _btnNextDisable = artPart(student, "btnNextDisable");
    _btnBackDisable = artPart(student, "btnBackDisable");

    // The art shows each child as it places it, after the child's own set-up hid it.
    _mainTitle->setVisible(false);
    _counterMc->setVisible(false);
    _btnExitShow->setVisible(false);
    _btnNextDisable->setVisible(false);
    _btnBackDisable->setVisible(false);
    defaultCounterBottomLineTotal = COUNTER_LINE_TOTAL;
    setVisible(false);
    setTabChildren(false);
    // Needs `_counterFla`, so it can run only after the star has been bound or replaced above.
    restCounterStar();
    _mcArrows->gotoAndStop(1);
    // Clears whatever the art placed inside the counter; `initiateBottomCounter` fills it again.
    _counterMc->removeChildren();
    _gameDebugPanel->setVisible(false);

    // Has to exist before `setDirectlyExit(true)` is called, which passes it to the delayed call.
    _onArrowsDue = utils::memberCallback(*this, &ControlPanel::showArrows);
}

// ---- module start and slides

void ControlPanel::initiateSlide(const rt::Args& args) {
    Debug::traceX("initiateSlide", rt::Value::list(rt::List(args.begin(), args.end())));
    setVisible(true);
    // The title is looked up under the module name with "_000" appended: a module named "M01" uses
    // the text "M01_000".
    _mainTitle->setTitle(text::FillText::fill(Global::moduleName() + "_000"));
    _mainTitle->setVisible(true);
    if (!hasSlide("write")) _btnWrite->hide();
    if (!hasSlide("show")) _btnShow->hide();
    // The single number only selects the full reset. Its value is not read: the run length comes
    // from `slideCount()`. Other argument shapes, such as two values or one string, skip both
    // branches and still get the counter rebuilt below.
    if (args.empty()) _counterMc->setVisible(true);
    else if (args.size() == 1 && args[0].isNumber()) resetForRun(slideCount());
    // Must follow `resetForRun`, which leaves the counter's `Total` at 10; this call replaces it
    // with the module's own number and builds the slots.
    initiateBottomCounter(numCounter(), true);
    setVisible(true);
    setDirectlyExit(false);
}

// Puts the parts back to their state at the start of a run. `count` must not be negative, as it is
// cast to an unsigned size for the list; the caller passes the size of the slide list, which
// cannot be.
void ControlPanel::resetForRun(int count) {
    // One null entry per slide means that none has been seen: 12 slides give 12 nulls. This also
    // drops the marks of the previous run.
    _sawScreenList.assign(static_cast<std::size_t>(count), nullptr);
    _btnExit->show();
    _mainTitle->setVisible(true);
    _studentPanel->setVisible(true);
    _audioPanel->setVisible(false);
    _teacherPanel->setVisible(Config::teacherMode);
    _btnNextDisable->setVisible(false);
    _btnBackDisable->setVisible(false);
    _btnNext->hide();
    _btnBack->hide();
    _btnReplay->hide();
    _btnRepeat->hide();
    _btnTryAgain->hide();
    _btnStartAgain->hide();
    _teacherPanel->btnTeacherNext()->show();
    _teacherPanel->btnTeacherTest()->show();
    _teacherPanel->btnTeacherRestart()->show();
    _teacherPanel->btnTeacherBack()->hide();
    _inGame = false;
    _counterMc->gap = COUNTER_GAP;
    // The row length is copied into the counter only here, so a script's change to
    // `defaultCounterBottomLineTotal` takes effect at the next full reset, not at the next slide.
    _counterMc->lineTotal = defaultCounterBottomLineTotal;
    _counterMc->setIndex(1);
    _counterMc->Total = 10;
    _mcArrows->setVisible(false);
    _mcArrows->gotoAndStop(1);
    setScreenCounter(0, count);
}

// Takes a zero-based index and shows it one-based. Index 2 of 12 slides gives the text "3/12" and
// a bar scaled to 3 / 12 = 0.25; the last slide, index 11, gives 1, the full bar. With a count of
// 0 the bar gets 0 instead of a division by zero.
void ControlPanel::setScreenCounter(int index, int count) {
    _screenNo->setText(std::to_string(index + 1) + "/" + std::to_string(count));
    if (auto bar = _progressBar->getChildByName("bar")) bar->setScaleX(progress(index + 1, count));
}

// Looks in two places. The module root's `moduleInformation` wins, whether it is a dictionary or
// an object; the script's `slide` element is read only when there is no root or the information is
// neither. Information that is present therefore hides the number in the script.
int ControlPanel::numCounter() {
    if (const auto& root = Global::module()) {
        const rt::Value info = root->get("moduleInformation");
        if (info.isDict()) return info.asDict().get("numCounter").toInt();
        if (auto record = info.as<rt::Object>()) return record->get("numCounter").toInt();
    }
    return Func::getSlideCounterItem(scriptSlide(), "numCounter");
}

// Picks the icon by name, then by place. The script's attribute comes first, then the configured
// default. With a name, say "star", the common bank's "CounterIcons" is asked for
// "com.lorvane.display.CounterIcon_star"; with no name at all, the module's own "_L001" animation
// is asked for its `CounterBottomMc`.
rt::Ptr<rt::Clip> ControlPanel::counterIcon() {
    std::string icon = Func::getXMLAttr(scriptSlide(), XMLElement::ATTR_COUNTER_BOTTOM);
    if (icon.empty()) icon = Config::defaultBottomCounter;
    rt::Ptr<rt::Container> prototype =
        icon.empty()
            ? Func::getBankAnimation(animationBank(Global::bank), Global::moduleName() + "_L001",
                                     "com.lorvane.display.CounterBottomMc")
            : Func::getBankAnimation(animationBank(Global::bankCommon), "CounterIcons",
                                     "com.lorvane.display.CounterIcon_" + icon);
    // A missing prototype and one that is not a clip both become an empty clip, so callers never
    // receive null.
    auto clip = std::dynamic_pointer_cast<rt::Clip>(prototype);
    return clip ? clip : rt::make<rt::Clip>();
}

// Icon, total and index are set before `initiateCounter`, which builds from them; the old children
// are removed first so that slots of the previous slide do not stay behind. The index restarts at
// 1, so filling begins again from the first slot. Row length and gap are not set here but come
// from `resetForRun` and `changeSlideAfter`.
void ControlPanel::initiateBottomCounter(int total, bool visible) {
    _counterMc->mcCounter = counterIcon();
    _counterMc->noVisible = !visible;
    _counterMc->removeChildren();
    _counterMc->Total = total;
    _counterMc->setIndex(1);
    _counterMc->initiateCounter();
    _counterMc->setVisible(visible);
    // Each rebuild writes the total to the tracking record, and `changeSlide` rebuilds on every
    // slide.
    Func::setTrackingItem(TrackingDataItem::TEST_STAR_TOTAL, total);
}

// Clears what the old slide may have left running or on screen. Delays and audio are stopped
// first, then the static helpers and buttons are cleaned up, and the tweens are killed after that.
// The buttons are set again for the new slide by `changeSlide`, so the two belong together.
void ControlPanel::changeSlideAfter() {
    clearForSlideChange();
    // Undoes a gap set during the slide, so that it does not carry over to the next one.
    _counterMc->gap = COUNTER_GAP;
    // The cast gives null both for an empty slot and for an object of another class; the step is
    // then skipped. The audio player below is handled the same way.
    if (auto subTitle = std::dynamic_pointer_cast<SubTitle>(Global::subTitleSlot().made())) subTitle->gc();
    data::games::DraggableClip::gc();
    data::symbols::Referee::gc();
    text::TextKaraoke::gc();
    utils::TalkingManager::gc();
    _btnNext->gc();
    _btnRepeat->gc();
    _btnReplay->gc();
    _btnTryAgain->gc();
    _btnExitShow->gc();
    // The help picture would stay on the module root over the next slides: its fades are killed below.
    _btnHelp->clean();
    _btnStartAgain->hide();
    _mcArrows->gotoAndStop(1);
    _mcArrows->setVisible(false);
    _teacherPanel->btnTeacherRestart()->show();
    if (auto player = std::dynamic_pointer_cast<media::Audio>(Global::audioSlot().made())) player->repeatSoundStop();
    utils::Tween::killAll();
    // This flag is static and shared by all users of `GameDrag`, so a value set during one slide
    // would otherwise still hold on the next.
    data::games::GameDrag::teacherEvent = true;
    // A hint interrupted by the slide change would leave its tap-taking cover over the next slides.
    data::games::TextClick::gc();
    Func::removeShade();
}

// Reads the current index and the work flow, so both must already belong to the new slide when it
// is called. The Next and Back buttons are decided in layers: the position and the presence of a
// game first, then the seen record, then teacher mode, where the later layer overrides the
// earlier.
void ControlPanel::changeSlide() {
    const int i = Global::idSldObj();
    const int n = slideCount();
    _btnGo->gotoAndStop(ButtonBase::UP);
    restCounterStar();
    initiateBottomCounter(numCounter(), true);
    Global::currentMouthTarget.reset();
    _audioPanel->setVisible(false);
    _btnAudioReplay->hide();
    if (i < n) _teacherPanel->btnTeacherNext()->show();
    auto flow = Global::workFlowSlot().get();
    // -1 means that the slide has no game, and also stands for a missing work flow.
    const int firstGame = flow ? flow->get("firstGame").toInt() : -1;
    // On a slide with a game, Next is not shown by this rule; on the last slide it is hidden in
    // either case.
    if (i == n - 1) _btnNext->hide();
    else if (firstGame == -1) _btnNext->show();
    utils::HitTest::debug = false;
    setDirectlyExit(false);
    _inGame = false;
    if (i == 0) _btnBack->hide();
    else _btnBack->show();
    // A slide already seen offers Next again on a return visit, even with a game. Null slides are
    // excluded first, because unseen entries are null too and would otherwise compare equal. The
    // size test covers a list shorter than the module, for instance one that a script assigned.
    if (auto slide = slideAt(i); slide && i < static_cast<int>(_sawScreenList.size()) &&
                                 _sawScreenList[static_cast<std::size_t>(i)] == slide)
        _btnNext->autoShow();
    // Teachers may move freely, so only the position counts and this block has to come last. At
    // index 1 of 5 on a slide with a game, the rule above leaves Next alone and this one shows it.
    if (Config::teacherMode) {
        if (i == 0) _btnBack->hide();
        else _btnBack->show();
        if (i == n - 1) _btnNext->hide();
        else _btnNext->show();
    }
    _btnStartAgain->show();
    setScreenCounter(i, n);
}

// The order matters: the index goes to 0 and the work flow is cleared before `changeSlide`, so
// that it sets the panel up for the first slide and not for the one just left. Hiding comes last.
// The `Global` slot also calls this as its clean-up.
void ControlPanel::gc() {
    changeSlideAfter();
    if (Global::module()) Global::setIdSldObj(0);
    if (auto flow = Global::workFlowSlot().made()) flow->call("gc");
    changeSlide();
    setVisible(false);
}

void ControlPanel::clearForSlideChange(bool, bool stopAudio, bool clearDelay) {
    // Returns before the delays as well as the audio, so without a bank neither is touched.
    if (!Global::bank) return;
    if (clearDelay) utils::Delay::clearAllDelay();
    if (stopAudio)
        if (auto player = std::dynamic_pointer_cast<media::Audio>(Global::audioSlot().made())) player->stopAllAudio(true);
}

// ---- star counter

void ControlPanel::increaseBottomCounter(const rt::Value& callback, bool won) {
    // The callback is passed on whether the bout was won or lost, so the caller does not need a
    // separate path for a loss.
    if (won) _counterMc->increaseCounter(callback);
    else skipCurrentReward(callback);
}

void ControlPanel::skipCurrentReward(const rt::Value& callback) { _counterMc->skipCounter(callback); }

void ControlPanel::batIncreaseBottomCounter(const rt::Value& slots, const rt::Value& callback) {
    _counterMc->batIncreaseCounter(slots, callback);
}

// Can be const because it changes the clip the pointer refers to, not the pointer held by the
// panel.
void ControlPanel::restCounterStar() const {
    Func::stopAnimation(_counterFla, 1);
    _counterFla->setVisible(false);
}

// ---- navigation

void ControlPanel::goNextSlide() {
    if (!Global::module()) return;
    Debug::traceX("gotoNextSlide");
    slideControl("gotoNextSlide");
}

void ControlPanel::goBackSlide() {
    if (!Global::module()) return;
    Debug::traceX("gotoBackSlide");
    slideControl("gotoBackSlide");
}

void ControlPanel::replaySlide() {
    if (!Global::module()) return;
    Debug::traceX("replaySlide");
    // Enters the slide at the current index again; `restartSlide` uses the same operation after
    // setting that index to 0.
    slideControl("gotoCurSlide");
}

void ControlPanel::goActSlide() {
    if (!Global::module()) return;
    Debug::traceX("goActSlide");
    slideControl("gotoActSlide");
}

void ControlPanel::goSlideByName(const std::string& name) {
    if (!Global::module()) return;
    Debug::traceX("go", name, "slide");
    slideControl("gotoSlideByName", {name});
}

void ControlPanel::restartSlide() {
    if (!Global::module()) return;
    Debug::traceX("restartSlide");
    // The index must be 0 before the calls below: "gotoCurSlide" enters whichever slide is
    // current, and would otherwise reopen the one the learner was on.
    Global::setIdSldObj(0);
    // Passing the slide counter as the only argument selects the full reset in `initiateSlide`,
    // which also empties the seen record.
    initiateSlide({Func::getSlideCounter()});
    slideControl("gotoCurSlide");
    Func::resetTrackingItems();
}

// Works on one-based positions in the work flow. With `firstGame` 3 and `length` 5, items 3, 4 and
// 5 are copied, `remove` and `setIndex` both receive 2, the three copies are added in their old
// order, and `next` starts the flow from there. A `firstGame` below 1 means there is nothing to
// replay.
bool ControlPanel::slideGameReplay() {
    clearForSlideChange();
    auto flow = Global::workFlowSlot().get();
    const int first = flow ? flow->get("firstGame").toInt() : -1;
    if (first < 1) return false;
    // Every item from the first game on is rebuilt as the module script gave it, however long the slide.
    const int length = flow->get("length").toInt();
    // All copies are taken before `remove` is called, since the items can no longer be read from
    // the flow by position afterwards.
    std::vector<std::pair<rt::Value, rt::Value>> copies;
    for (int position = first; position <= length; ++position) {
        auto item = flow->call("getObjByIndex", {position}).as<rt::Object>();
        if (!item) continue;
        const rt::Value type = item->get("type");
        // A deep copy keeps the new item's parameters apart from those the old item was using,
        // nested values included. Anything that is not a dictionary is replaced by an empty one,
        // so that the keys below can be set.
        rt::Value params = item->get("param").deepCopy();
        if (!params.isDict()) params = rt::Value::dict();
        // A "func" item keeps its function in `obj`, outside `param`, so copying the parameters
        // alone would lose it; it is put into the dictionary under "func" for `addObj`.
        if (type.toString() == "func") {
            params.asDict().set("func", item->get("obj"));
            params.asDict().set("type", "func");
        }
        copies.emplace_back(type, params);
    }
    flow->call("remove", {first - 1});
    Func::removeShade();
    for (const auto& [type, params] : copies) flow->call("addObj", {type, params});
    flow->call("setIndex", {first - 1});
    flow->call("next");
    return true;
}

// ---- state

void ControlPanel::freeze(bool frozen) {
    // The teacher panel is converted to the container type so that both entries of the list have
    // one type. Both switches are needed: one covers the panel itself, the other the buttons
    // inside it.
    for (const rt::Ptr<rt::Container>& part : {_studentPanel, rt::Ptr<rt::Container>(_teacherPanel)}) {
        part->setMouseEnabled(!frozen);
        part->setMouseChildren(!frozen);
    }
}

void ControlPanel::initiateTeacherPanel() { _teacherPanel->setVisible(true); }

void ControlPanel::setDirectlyExit(bool on) {
    _directlyExit = on;
    if (on) utils::Tween::delayedCall(ARROWS_DELAY, _onArrowsDue);
    else _mcArrows->setVisible(false);
}

// Runs from the delayed call that `setDirectlyExit` starts. The position is set on every showing,
// so it does not depend on where the art placed the arrow.
void ControlPanel::showArrows() {
    _mcArrows->setX(ARROWS_X);
    _mcArrows->setY(ARROWS_Y);
    _mcArrows->setVisible(true);
    _mcArrows->play();
}

// A value that is not a list leaves the record empty. The size checks in `changeSlide` and
// `markCurrentSlideSeen` then make every slide count as unseen.
void ControlPanel::setSawScreenList(const rt::Value& list) {
    _sawScreenList.clear();
    if (!list.isList()) return;
    for (const auto& entry : list.asList()) _sawScreenList.push_back(entry.as<rt::Object>());
}

// Stores the slide object itself and not a flag, because `changeSlide` compares it with the object
// now at that index: a different slide in the same place does not count as seen. Before
// `resetForRun` has sized the list, the range check turns the call into a no-op.
void ControlPanel::markCurrentSlideSeen() {
    const int i = Global::idSldObj();
    if (i < 0 || i >= static_cast<int>(_sawScreenList.size())) return;
    _sawScreenList[static_cast<std::size_t>(i)] = slideAt(i);
}

// With no slides the comparison is against -1, so index 0 is not taken for the last slide.
bool ControlPanel::onLastSlide() { return Global::idSldObj() == slideCount() - 1; }

}  // namespace lorvane::display
