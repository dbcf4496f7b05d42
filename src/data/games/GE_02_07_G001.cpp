/*
 * Runs a sorting game in which one draggable clip shows a shape by its frame number and is dropped
 * onto one of five spots. On go, fillTopic blocks input and speaks the instruction, then initUI
 * draws a frame and slides the clip to its resting place; right drops draw further shapes until
 * the question is complete. The intro and show steps instead chain through speech and tween
 * callbacks and finish with the pause event. BIN_FRAMES decides both the right spot and the
 * demonstration's path, and the drawn frames reach the show screen through the module root.
 */
#include "src/data/games/GE_02_07_G001.hpp"

#include <algorithm>

#include "src/data/games/ModuleGame.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::Tween;
using utils::weakCallback;

namespace {

// The wait before the shape slides in, and also the pause between the two demonstration shapes.
constexpr double SLIDE_WAIT = 0.5;
constexpr double SLIDE_TIME = 0.8;
constexpr const char* INSTRUCTION = "GE_02_07_016";

/// The intro: which category picture lights up (0: none) and its speech.
struct IntroStep {
    // Matches k of `mc<k>`, so it counts from 1; 0 equals no k and leaves every picture on frame
    // 1.
    int picture;
    const char* speech;
};
constexpr std::array<IntroStep, 8> INTRO{{{0, "GE_02_07_001"},
                                          {0, "GE_02_07_002"},
                                          {3, "GE_02_07_003"},
                                          {4, "GE_02_07_004"},
                                          {2, "GE_02_07_005"},
                                          {5, "GE_02_07_006"},
                                          {1, "GE_02_07_007"},
                                          {0, "GE_02_07_008"}}};
/// The demonstration's speeches; the empty step carries the two shapes.
constexpr std::array<const char*, 6> SHOW{"GE_02_07_009", "GE_02_07_010", "GE_02_07_011", "", "GE_02_07_012", "nowYourTurn"};

void playEffect(const char* name) {
    if (auto audio = Global::audio<media::Audio>()) audio->playEffect(rt::Value(name));
}

/// The speech of the by-name arguments: options {hideAfter, audio, txt}.
GameSpeech speechOf(bool sound, const rt::Callback& then, bool replay, const rt::Value& options) {
    GameSpeech speech{.sound = sound, .then = then, .replay = replay};
    if (!options.isDict()) return speech;
    const rt::Dict& o = options.asDict();
    speech.hideAfter = o.get("hideAfter").toBool();
    if (o.get("audio").isList())
        for (const auto& id : o.get("audio").asList()) speech.audio.push_back(id.toString());
    if (o.has("txt") && !o.get("txt").isNil()) speech.txt = o.get("txt").toString();
    return speech;
}

}  // namespace

// Index i belongs to `spot<i+1>`. Each frame from 1 to 16 stands in exactly one list; a frame
// missing from all of them would be refused by every spot.
const std::array<std::vector<int>, 5> GE_02_07_G001::BIN_FRAMES{{{3, 7, 13, 14}, {4, 5}, {9, 10, 11, 12}, {1, 2, 6, 16}, {8, 15}}};

// Turns the list index into the spot's number: frame 9 is found at index 2 and gives 3, thus
// "spot3". An unlisted frame gives 0, and since init sets up spot1 to spot5 only, "spot0" is never
// a right answer.
int GE_02_07_G001::binOf(int frame) {
    for (std::size_t bin = 0; bin < BIN_FRAMES.size(); ++bin)
        if (std::ranges::find(BIN_FRAMES[bin], frame) != BIN_FRAMES[bin].end()) return static_cast<int>(bin) + 1;
    return 0;
}

void GE_02_07_G001::describe(rt::ClassBuilder<GE_02_07_G001>& b) {
    using G = GE_02_07_G001;
    const auto op = [&b](const char* name, void (G::*fn)()) {
        b.method(name, [fn](G& g, const rt::Args&) { return (g.*fn)(), rt::Value(); });
    };
    op("fillTopic", &G::fillTopic);
    op("initUI", &G::initUI);
    op("gameWrong", &G::gameWrong);
    ModuleGame::describeSpeech(b);
    b.method("resetDragMc",
                [](G& g, const rt::Args& a) {
                    // By-name callers may leave out both arguments: the frame falls back to 1, and
                    // a second argument that is not a callback counts as none.
                    g.resetDragMc(a.empty() ? 1 : a[0].toInt(), a.size() > 1 && a[1].isCallback() ? a[1].asCallback() : rt::Callback{});
                    return rt::Value();
                })
        .property("index", [](G& g) { return g.index; }, [](G& g, const rt::Value& v) { g.index = v.toInt(); })
        .property("doFrameArr", [](G& g) {
            // Builds a new list at each read, so changing the returned list does not change the
            // game's own frames.
            rt::Value list = rt::Value::list();
            for (int f : g.doFrameArr) list.asList().push_back(f);
            return list;
        });
}

rt::Ptr<rt::Clip> GE_02_07_G001::clip(const std::string& name) const {
    // Null both when no child has the name and when the child is not a clip, so callers must test
    // the result.
    return getChildByName(name) ? std::dynamic_pointer_cast<rt::Clip>(getChildByName(name)) : nullptr;
}

GameDrag::Item GE_02_07_G001::shape() const {
    const auto all = items();
    return all.empty() ? nullptr : all.front();
}

rt::Ptr<rt::Container> GE_02_07_G001::box() const {
    return std::dynamic_pointer_cast<rt::Container>(getChildByName(screenName() + "Box"));
}

void GE_02_07_G001::init() {
    setScreenName(GO);
    for (const char* name : {"introBox", "showBox", "goBox"})
        if (auto b = getChildByName(name)) b->setVisible(false);
    if (auto b = box()) b->setVisible(true);

    rt::Value spots = rt::Value::list();
    // Every spot is required: a missing one throws here rather than leaving a shape that can't be
    // sorted. The same list then serves as the spot list and as the accepted spots of dragMc, so
    // the drag rules let the shape land on any bin and onDragReleaseRight judges whether it is the
    // right one.
    for (std::size_t bin = 0; bin < BIN_FRAMES.size(); ++bin) {
        auto spot = getChildByName("spot" + std::to_string(bin + 1));
        if (!spot) throw rt::Error("GE_02_07_G001: no spot" + std::to_string(bin + 1));
        rt::Value frames = rt::Value::list();
        for (int f : BIN_FRAMES[bin]) frames.asList().push_back(f);
        spot->set("frameArr", frames);
        spots.asList().push_back(rt::Value(spot));
    }
    spotBoxArray = spots;
    dropBoxArray = rt::Value::list({rt::Value(getChildByName("dragMc"))});
    topicOptions = rt::Value::dict({{"dragMc", rt::Value::dict({{"mySpot", spots}, {"audio", ""}})}});
    // One bin can be the answer several times in a question: frames 3 and 7, for example, both go
    // to spot1.
    rightSpotDisable = false;
    setEveryBoutNumber(1);
    setCount(5);

    for (int i = 0; i < numChildren(); ++i)
        if (auto c = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i))) c->gotoAndStop(1);
    // endMc is only a position marker: resetDragMc reads its coordinates while it stays hidden.
    for (const char* name : {"endMc", "avatar_mc"})
        if (auto c = getChildByName(name)) c->setVisible(false);

    ModuleDragGame::init();

    // An empty clip stands in when there is no avatar, so the avatar calls below need no null
    // test.
    if (!avatar()) setAvatar(rt::make<rt::Clip>());
    avatar()->setVisible(true);
    const auto& mc = shape()->mainMc();
    // The shape's off-duty place, from which every slide starts and to which it returns after a
    // right drop. It must be taken before fillTopic below, because the slide moves the clip.
    _start = {mc->x(), mc->y()};
    hideSpeech();

    const std::string screen = screenName();
    if (screen == "intro") {
        avatar()->setVisible(false);
    } else {
        for (int k = 1; k <= 5; ++k)
            if (auto c = getChildByName("mc" + std::to_string(k))) c->setVisible(false);
        // Only go starts with a drawn question; the show screen gets its frames from readGameData.
        if (screen == GO) fillTopic();
    }
}

void GE_02_07_G001::start() {
    // Only a shape on its way keeps input blocked; one that already waits is the learner's.
    if (_travelling) Func::addShade();
    ModuleDragGame::start();
}

void GE_02_07_G001::readerGame() {
    ModuleDragGame::readerGame();
    if (isRander()) {
        // Question 0 was already filled by init; filling it again would restart the instruction
        // and the slide.
        if (currentIndex() >= 1) fillTopic();
        return;
    }
    if (auto audio = Global::audio<media::Audio>()) audio->repeatSoundStop();
    setMouseEnabled(false);
    setMouseChildren(false);
    setAllDragsLockStatus(true);
}

void GE_02_07_G001::fillTopic() {
    Func::addShade();
    _travelling = true;
    // Restarts the count of sorted shapes. The bag is emptied before it is filled so that
    // leftovers of the previous question don't mix with the new range.
    index = 0;
    _bag.emptyBag();
    _bag.fillBag(1, SHAPES);
    doFrameArr.clear();
    // The first shape is drawn only after the spoken instruction, so input stays blocked through
    // both the speech and the slide.
    showSpeech(INSTRUCTION, true, weakCallback(*this, [](G_& g, const rt::Args&) { g.initUI(); }));
}

void GE_02_07_G001::initUI() {
    ModuleGame::showReplay({INSTRUCTION});
    const int frame = _bag.getRandomItem();
    doFrameArr.push_back(frame);
    // The slide must finish before the shape is released to the learner and its origin is read.
    // The origin is kept in stage coordinates, hence localToGlobal; read earlier, it would send a
    // wrongly dropped shape back to a point on the way instead of its resting place.
    resetDragMc(frame, weakCallback(*this, [](G_& g, const rt::Args&) {
                    g._travelling = false;
                    Func::removeShade();
                    const auto item = g.shape();
                    item->setOriginPoint(item->mainMc()->localToGlobal({0, 0}));
                }));
}

// Shows the frame at the start place and slides it to endMc, or leaves it at the start when there
// is no endMc. The callback comes after wait plus slide, 0.5 + 0.8 = 1.3, in both cases. The
// learner's shapes and the demonstration share this path, so what follows the arrival belongs in
// the callback.
void GE_02_07_G001::resetDragMc(int frame, const rt::Callback& then) {
    const auto& mc = shape()->mainMc();
    const auto waiting = getChildByName("endMc");
    _travelling = true;
    mc->gotoAndStop(frame);
    mc->setX(_start.x);
    mc->setY(_start.y);
    mc->setVisible(true);
    const rt::Point to = waiting ? rt::Point{waiting->x(), waiting->y()} : _start;
    Tween::to(rt::Value(mc), SLIDE_TIME,
              rt::Value::dict({{"x", to.x}, {"y", to.y}, {"delay", SLIDE_WAIT}, {"onComplete", rt::Value(then)}}));
}

// The drag rules accept any of the five bins, so the real judgement is made here by comparing the
// bin's name with binOf of the shown frame. Frame 9 on spot3 is right; on spot1 it goes the way of
// a wrong drop.
void GE_02_07_G001::onDragReleaseRight(const Item& item) {
    const auto bin = item->finalObject();
    // Frees the bin before the judgement, so that it holds no item after a right or a wrong drop;
    // the one clip is used again for the next shape.
    if (bin) bin->set("aAbove", rt::Value());
    const int frame = item->mainMc()->currentFrame();
    if (!bin || bin->name() != "spot" + std::to_string(binOf(frame))) {
        onDragReleaseErr(item);
        return;
    }
    const auto& mc = item->mainMc();
    mc->setVisible(false);
    mc->setX(_start.x);
    mc->setY(_start.y);
    playEffect("sfxThrow");
    // index still holds the shapes sorted before this one. Starting from 0, the drops at 0 to BOUT
    // - 2 each draw another shape and the one at BOUT - 1 ends the question, which makes BOUT
    // shapes in all.
    if (index < BOUT - 1) initUI();
    else gameEveryEnd(true);
    ++index;
}

// The shape stays where it was dropped until the feedback has ended, then goes home while the
// speech plays. Input is given back only by gameWrong, after that speech.
void GE_02_07_G001::onDragReleaseErr(const Item& item) {
    (void)item;
    feedback(2, weakCallback(*this, [](G_& g, const rt::Args&) {
                 g.snapHome();
                 g.showSpeech("GE_02_07_015", true, weakCallback(g, [](G_& g2, const rt::Args&) { g2.gameWrong(); }));
             }));
}

// Unlike onDragReleaseErr this gives no feedback and no speech: the shape goes home and input
// returns at once.
void GE_02_07_G001::onDragReleaseWrongErr(const Item& item) {
    (void)item;
    snapHome();
    Func::removeShade();
}

// "origin" is the point stored by initUI on arrival, not the start place of the slide.
void GE_02_07_G001::snapHome() {
    if (auto item = shape()) item->snapToTarget(rt::Value("origin"));
}

void GE_02_07_G001::gameWrong() {
    Func::removeShade();
    // Shown without sound and with replay on, so the learner has the instruction again without
    // having to wait for it.
    showSpeech(INSTRUCTION, false, {}, true);
}

// This game passes 1 after a finished question and 2 after a wrong drop.
void GE_02_07_G001::feedback(int frame, const rt::Callback& then) { ModuleGame::feedback(*this, frame, then); }

// Holds back the base's end of the question until the feedback and the speeches are over, so that
// the next step doesn't begin on top of them.
void GE_02_07_G001::gameEveryBoutEnd(bool right) {
    feedback(1, weakCallback(*this, [right](G_& g, const rt::Args&) {
                 g.showSpeech("GE_02_07_014", true, weakCallback(g, [right](G_& g2, const rt::Args&) {
                                  const auto boutEnd = weakCallback(g2, [right](G_& g3, const rt::Args&) {
                                      // The qualified call is needed: a plain call would reach
                                      // this override again and repeat the feedback without end.
                                      g3.ModuleDragGame::gameEveryBoutEnd(right);
                                  });
                                  // With five questions, index 4 is the last and gets one more
                                  // speech before the base is told.
                                  if (g2.currentIndex() >= g2.count() - 1)
                                      g2.showSpeech("GE_02_07_013", true, boutEnd, false, rt::Value::dict({{"hideAfter", true}}));
                                  else
                                      Func::runFunc(rt::Value(boutEnd));
                              }));
             }));
}

void GE_02_07_G001::showStart() {
    Func::addShade();
    showStep(0);
}

// Speaks one step and goes on from the speech's callback. The order is 0, 1, 2, then the two
// shapes at the empty step 3, then 4 and 5, and the pause event at 6.
void GE_02_07_G001::showStep(std::size_t step) {
    if (step >= SHOW.size()) {
        hideSpeech();
        sendGamePauseEvent();
        return;
    }
    if (*SHOW[step] == '\0') {
        showDrag(0);
        return;
    }
    showSpeech(SHOW[step], true, weakCallback(*this, [step](G_& g, const rt::Args&) { g.showStep(step + 1); }));
}

void GE_02_07_G001::showDrag(std::size_t k) {
    if (k >= doFrameArr.size() || k >= 2) {
        // The step after the empty entry of SHOW, which is at index 3. This number must follow if
        // entries are added or moved there.
        showStep(4);
        return;
    }
    const int frame = doFrameArr[k];
    resetDragMc(frame, weakCallback(*this, [k, frame](G_& g, const rt::Args&) {
                    const auto& mc = g.shape()->mainMc();
                    auto hand = g.mcHand ? g.mcHand : g.getHand();
                    // Half the height above the clip's own y, so that the hand points at the
                    // middle of a shape whose origin is at its foot: y 400 and height 100 give
                    // 350.
                    const rt::Point over{mc->x(), mc->y() - mc->height() / 2};
                    hand->setX(over.x);
                    hand->setY(over.y);
                    g.addChild(hand);
                    hand->setVisible(true);
                    const auto bin = g.getChildByName("spot" + std::to_string(binOf(frame)));
                    // The goal is 30 inside the bin's right edge at half its height: a bin at x
                    // 100, 200 wide, gives 270. Without a bin the goal is the present place, so
                    // nothing moves but the chain still goes on.
                    const double toX = bin ? bin->x() + bin->width() - 30 : over.x;
                    const double toY = bin ? bin->y() + bin->height() / 2 : over.y;
                    const auto carry = weakCallback(g, [k, toX, toY](G_& g2, const rt::Args&) {
                        const auto& shapeMc = g2.shape()->mainMc();
                        auto h = g2.mcHand ? g2.mcHand : g2.getHand();
                        // Half the height is added back because the goal is meant for the shape's
                        // middle. Both tweens take equal time, which keeps hand and shape
                        // together, and only the hand's carries the callback.
                        Tween::to(rt::Value(shapeMc), SLIDE_TIME,
                                  rt::Value::dict({{"x", toX}, {"y", toY + shapeMc->height() / 2}}));
                        Tween::to(rt::Value(h), SLIDE_TIME,
                                  rt::Value::dict({{"x", toX},
                                                   {"y", toY},
                                                   {"onComplete", weakCallback(g2, [k](G_& g3, const rt::Args&) {
                                                        const auto& s = g3.shape()->mainMc();
                                                        // Hidden before it is put back, so the return to the
                                                        // start place isn't seen.
                                                        s->setVisible(false);
                                                        s->setX(g3._start.x);
                                                        s->setY(g3._start.y);
                                                        (g3.mcHand ? g3.mcHand : g3.getHand())->setVisible(false);
                                                        Tween::delayedCall(SLIDE_WAIT, weakCallback(g3, [k](G_& g4, const rt::Args&) {
                                                                               g4.showDrag(k + 1);
                                                                           }));
                                                    })}}));
                    });
                    // The hand is already at this point, so the tween only lets it rest on the
                    // shape for SLIDE_TIME before carrying begins.
                    Tween::to(rt::Value(hand), SLIDE_TIME, rt::Value::dict({{"x", over.x}, {"y", over.y}, {"onComplete", carry}}));
                }));
}

void GE_02_07_G001::introStep(std::size_t step) {
    if (step >= INTRO.size()) {
        hideSpeech();
        sendGamePauseEvent();
        return;
    }
    // Sets all five pictures at each step, which also puts out the one lit before: step 2 lights
    // mc3, and step 3 lights mc4 and returns mc3 to frame 1.
    for (int k = 1; k <= 5; ++k)
        if (auto c = clip("mc" + std::to_string(k))) c->gotoAndStop(k == INTRO[step].picture ? 2 : 1);
    showSpeech(INTRO[step].speech, true, weakCallback(*this, [step](G_& g, const rt::Args&) { g.introStep(step + 1); }));
}

void GE_02_07_G001::saveGameData() {
    ModuleDragGame::saveGameData();
    rt::Value frames = rt::Value::list();
    for (int f : doFrameArr) frames.asList().push_back(f);
    // fillTopic clears the list for each question, so only the frames of the current question are
    // stored, in the order drawn.
    if (const auto& root = Global::module()) root->set("moduleData", frames);
}

// Gives the demonstration its two frames: the first two stored ones, made up with random draws
// when fewer exist. Other screens leave the list alone.
void GE_02_07_G001::readGameData() {
    if (screenName() != "show") return;
    doFrameArr.clear();
    const auto& root = Global::module();
    const rt::Value stored = root ? root->get("moduleData") : rt::Value();
    if (stored.isList())
        for (const auto& f : stored.asList())
            if (doFrameArr.size() < 2) doFrameArr.push_back(f.toInt());
    gameComponent::NumBag bag;
    bag.fillBag(1, SHAPES);
    while (doFrameArr.size() < 2) {
        const int drawn = bag.getRandomItem();
        // A draw equal to a frame already listed is dropped and repeated, so with 5 stored the
        // second shape is never 5.
        if (std::ranges::find(doFrameArr, drawn) == doFrameArr.end()) doFrameArr.push_back(drawn);
    }
}

void GE_02_07_G001::hideSpeech() { ModuleGame::hideSpeech(*this); }

void GE_02_07_G001::showSpeech(const std::string& ids, bool sound, const rt::Callback& then, bool replay,
                               const rt::Value& options) {
    ModuleGame::showSpeech(*this, ids, speechOf(sound, then, replay, options));
}

void GE_02_07_G001::showSpeech2(const std::string& ids, bool sound, const rt::Callback& then, bool replay,
                                const rt::Value& options) {
    ModuleGame::showSpeech2(*this, ids, speechOf(sound, then, replay, options));
}

}  // namespace lorvane::data::games
