/*
 * Runs a game in which animal pictures are dragged into rows of cells, each row headed by one
 * animal. `init` collects cells and pictures, `fillTopic` draws the animals and their numbers,
 * `initUI` puts them on the stage and `outBall` lets the pictures fly in. Releases arrive in
 * `onDragReleaseRight`, and `gameRight` fills the row's next free cell. `doneClick` checks for
 * leftovers and finishes the question. The rows' animals, `pictures` and `nextCell` are shared by
 * all these steps. On the "intro" and "show" screens chained speeches and moves replace the
 * dragging.
 */
#include "src/data/games/DA_01_02_G001.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/core/Error.hpp"
#include "src/Global.hpp"
#include "src/data/games/ModuleGame.hpp"
#include "src/display/ButtonControl.hpp"
#include "src/media/Audio.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/TweenEx.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::Random;
using utils::Tween;
using utils::weakCallback;

namespace {

// Also the delay after which `step1` plays on, so the clip resumes as the pictures land.
constexpr double FLY_TIME = 0.6;
/// Seconds per point of distance of the demonstration's moves.
constexpr double MOVE_RATE = 3.0 / 800.0;
// The frame of `step1` that triggers `outBall`.
constexpr int FLY_FRAME = 20;

// Number 0 gives "a", 1 gives "b", matching the names of the picture children.
std::string pictureName(int k) { return std::string(1, static_cast<char>('a' + k)); }
// Serves as child name and as match key: `initUI` writes it into `info` of the row's cells and
// pictures, and a release compares the two.
std::string header(int row) { return "spotInfo" + std::to_string(row); }

// A borrowed pointer that may be null, so each use tests it.
media::Audio* audio() { return Global::audio<media::Audio>().get(); }

}  // namespace

// One frame number picks the animal in the row header, the cells and the pictures alike, so the
// frames of all three must follow this table.
const std::array<DA_01_02_G001::Animal, 7> DA_01_02_G001::ANIMALS{{{"horse", 1, "DA_01_02_016"},
                                                                   {"cow", 2, "DA_01_02_017"},
                                                                   {"sheep", 3, "DA_01_02_018"},
                                                                   {"pig", 4, "DA_01_02_019"},
                                                                   {"cock", 5, "DA_01_02_020"},
                                                                   {"goat", 6, "DA_01_02_021"},
                                                                   {"hen", 7, "DA_01_02_022"}}};

// Throws for a name outside the table, the empty one included, so names restored from saved data
// must come from it.
const DA_01_02_G001::Animal& DA_01_02_G001::animal(const std::string& name) {
    for (const auto& a : ANIMALS)
        if (name == a.name) return a;
    throw rt::Error("DA_01_02_G001: no animal " + name);
}

void DA_01_02_G001::describe(rt::ClassBuilder<DA_01_02_G001>& b) {
    using G = DA_01_02_G001;
    b.method("fillTopic", [](G& g, const rt::Args& a) { return g.fillTopic(a.empty() ? 0 : a[0].toInt()), rt::Value(); })
        .method("initUI", [](G& g, const rt::Args&) { return g.initUI(), rt::Value(); })
        .method("showBall", [](G& g, const rt::Args& a) { return g.showBall(!a.empty() && a[0].toBool()), rt::Value(); })
        .method("outBall", [](G& g, const rt::Args&) { return g.outBall(), rt::Value(); })
        .method("doneClick", [](G& g, const rt::Args&) { return g.doneClick(), rt::Value(); })
        .method("goNormal", [](G& g, const rt::Args&) { return g.goNormal(), rt::Value(); })
        .property("topicNum", [](G& g) { return g.topicNum; });
    ModuleGame::describeSpeech(b);
}

rt::Ptr<rt::Clip> DA_01_02_G001::clip(const std::string& name) const {
    return std::dynamic_pointer_cast<rt::Clip>(getChildByName(name));
}

// The box follows the current screen: "intro" leads to "introBox".
rt::Ptr<rt::Container> DA_01_02_G001::box() const {
    return std::dynamic_pointer_cast<rt::Container>(getChildByName(screenName() + "Box"));
}

// Row 1, column 0 is the child "spot_1_0".
rt::Ptr<rt::DisplayObject> DA_01_02_G001::cell(int row, int column) const {
    return getChildByName("spot_" + std::to_string(row) + "_" + std::to_string(column));
}

// The pointer leads into the `pictures` vector and must not be kept across `init` or `showBall`,
// which remove entries. Delayed callbacks therefore hold the picture's name and search again.
DA_01_02_G001::Picture* DA_01_02_G001::pictureOf(const Item& item) {
    for (auto& p : pictures)
        if (p.name == item->mainMc()->name()) return &p;
    return nullptr;
}

GameDrag::Item DA_01_02_G001::itemOf(const Picture& picture) const {
    for (const auto& item : items())
        if (item->mainMc()->name() == picture.name) return item;
    return nullptr;
}

void DA_01_02_G001::init() {
    // Has to precede `box()`, which builds its child name from the screen name.
    setScreenName(GO);
    for (const char* name : {"introBox", "showBox", "goBox"})
        if (auto b = getChildByName(name)) b->setVisible(false);
    if (auto b = box()) b->setVisible(true);

    rt::Value cells = rt::Value::list();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < CELLS; ++c) {
            auto spot = cell(r, c);
            // Later code uses the cells without a null test, so a gap in the art has to stop the
            // game here.
            if (!spot) throw rt::Error("DA_01_02_G001: no spot_" + std::to_string(r) + "_" + std::to_string(c));
            if (auto sc = std::dynamic_pointer_cast<rt::Clip>(spot)) sc->gotoAndStop(1);
            // A cell stays transparent until `gameRight` makes it opaque in place of the dropped
            // picture.
            spot->setAlpha(0);
            cells.asList().push_back(rt::Value(spot));
        }
    spotBoxArray = cells;
    std::vector<int> order(PICTURES);
    for (int k = 0; k < PICTURES; ++k) order[static_cast<std::size_t>(k)] = k;
    // `fillTopic` deals from the front of `pictures`, so this shuffle decides which pictures are
    // used when fewer than all are needed.
    order = Random::disorder(order);
    pictures.clear();
    rt::Value drops = rt::Value::list();
    topicOptions = rt::Value::dict();
    for (int k : order) {
        auto mc = getChildByName(pictureName(k));
        if (!mc) throw rt::Error("DA_01_02_G001: no picture " + pictureName(k));
        Picture p;
        p.name = pictureName(k);
        // Remembered because flights and drops move the picture; `initUI` puts it back here.
        p.home = {mc->x(), mc->y()};
        pictures.push_back(p);
        drops.asList().push_back(rt::Value(mc));
        // Each picture lists all cells as targets; whether the row fits is decided in
        // `onDragReleaseRight`.
        topicOptions.asDict().set(p.name, rt::Value::dict({{"mySpot", cells}, {"audio", ""}}));
    }
    dropBoxArray = drops;
    rightSpotDisable = false;
    setEveryBoutNumber(1);
    // A default for running without a module; in a lesson the root `init` replaces it with the
    // module's number times the bout size of 1.
    setCount(5);

    // Numbers and pictures must be ready by now: the root `init` checks the count and calls
    // `readGameData`, which writes into `pictures`.
    ModuleDragGame::init();

    // Read again after the base `init`, since the branches below depend on a screen name that may
    // no longer be `GO`.
    const std::string screen = screenName();
    if (auto msk = getChildByName("msk")) msk->setVisible(screen != GO);
    for (const char* name : {"avatar", "avatar_right", "avatar_wrong"})
        if (auto c = clip(name)) {
            c->gotoAndStop(1);
            c->setVisible(false);
        }
    auto step1 = clip("step1");
    if (step1) {
        step1->gotoAndStop(1);
        step1->setVisible(false);
        step1->addFrameScript(FLY_FRAME, weakCallback(*this, [](G_& g, const rt::Args&) { g.outBall(); }));
        // Stops the clip at its end, so it does not loop and set off `outBall` again.
        step1->addFrameScript(step1->totalFrames(), weakCallback(*this, [](G_& g, const rt::Args&) {
                                  if (auto s = g.clip("step1")) s->stop();
                              }));
    }
    for (const char* name : {"avatar_right", "avatar_wrong"})
        if (auto c = clip(name))
            c->addFrameScript(c->totalFrames(), weakCallback(*this, [](G_& g, const rt::Args&) { g.goNormal(); }));
    screenTopicNum.clear();
    // The totals are drawn after the base `init`, because only then is the number of questions
    // settled.
    for (int q = 0; q < static_cast<int>(count()); ++q) screenTopicNum.push_back(Random::getInt(6, 14));

    if (screen == "intro") {
        // Leaves `step1` as the one visible clip; `introStart` brings the needed children back.
        for (int i = 0; i < numChildren(); ++i)
            if (auto c = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i)); c && c != step1) c->setVisible(false);
        if (step1) step1->setVisible(true);
        return;
    }
    if (screen == "show") {
        // A topic restored by `readGameData` is shown again as it was; otherwise a new one is
        // drawn.
        if (_stored) initUI();
        else fillTopic(0);
        showBall(false);
        if (avatar()) avatar()->setVisible(true);
        if (step1) step1->gotoAndPlay(1), step1->setVisible(true);
        return;
    }
    if (auto speech = box() ? std::dynamic_pointer_cast<rt::Container>(box()->getChildByName(GO_SPEECH)) : nullptr)
        if (auto done = std::dynamic_pointer_cast<display::ButtonControl>(speech->getChildByName("btnDone")))
            done->setClickFunc(rt::Value(weakCallback(*this, [](G_& g, const rt::Args&) { g.doneClick(); })));
    if (step1) step1->setVisible(true);
    fillTopic(0);
    // Input stays off until `start` turns it on, although the pictures of question 0 already fly
    // in.
    setMouseEnabled(false);
    setMouseChildren(false);
    if (step1) step1->gotoAndPlay(1);
}

void DA_01_02_G001::start() {
    Func::addShade();
    setMouseEnabled(true);
    setMouseChildren(true);
    ModuleDragGame::start();
}

void DA_01_02_G001::fillTopic(int question) {
    std::vector<std::string> names;
    for (const auto& a : ANIMALS) names.emplace_back(a.name);
    names = Random::disorder(names);
    // Taking the front of one shuffled list gives each row a different animal.
    for (int r = 0; r < ROWS; ++r) topicArr[static_cast<std::size_t>(r)] = names[static_cast<std::size_t>(r)];
    // A question past the list uses the last total: with five totals, question 7 reads index 4.
    // Before any totals are drawn, 6 is used.
    const int total = screenTopicNum.empty() ? 6
                                             : screenTopicNum[static_cast<std::size_t>(
                                                   std::clamp(question, 0, static_cast<int>(screenTopicNum.size()) - 1))];
    Random::TopicSettings settings;
    settings.maxEqual = true;
    settings.minEqual = true;
    settings.maxCount = CELLS;
    settings.returnMode = 1;
    std::vector<int> counts;
    const rt::Value drawn = Random::randomTopic(ROWS, total, settings);
    for (const auto& n : drawn.asList()) counts.push_back(n.toInt());
    counts = Random::disorder(counts);
    for (int r = 0; r < ROWS; ++r) topicArr1[static_cast<std::size_t>(r)] = counts[static_cast<std::size_t>(r)];
    std::size_t k = 0;
    // Deals pictures row by row: if the first two counts are 3 and 2, pictures 0 to 2 get the
    // first row's animal and 3 to 4 the second's. The counts together must not exceed the number
    // of entries in `pictures`.
    for (int r = 0; r < ROWS; ++r)
        for (int n = 0; n < topicArr1[static_cast<std::size_t>(r)]; ++n, ++k) {
            auto& p = pictures[k];
            p.animal = topicArr[static_cast<std::size_t>(r)];
            p.frame = animal(p.animal).frame;
        }
    // Frame -1 marks a picture as unused in this question; the other methods skip or remove such
    // entries.
    for (; k < pictures.size(); ++k) {
        pictures[k].animal.clear();
        pictures[k].frame = -1;
    }
    initUI();
}

// Draws the stage from `topicArr` and `pictures` without choosing anything new, so it serves fresh
// and restored topics alike.
void DA_01_02_G001::initUI() {
    for (int r = 0; r < ROWS; ++r) {
        const auto& a = animal(topicArr[static_cast<std::size_t>(r)]);
        auto info = std::dynamic_pointer_cast<rt::Container>(getChildByName(header(r)));
        if (info) {
            if (auto mc = std::dynamic_pointer_cast<rt::Clip>(info->getChildByName("mc"))) mc->gotoAndStop(a.frame);
            info->set("animal", a.name);
        }
        // Rows fill from column 0 upwards.
        nextCell[static_cast<std::size_t>(r)] = 0;
        for (int c = 0; c < CELLS; ++c) {
            auto spot = cell(r, c);
            spot->set("info", header(r));
            spot->setAlpha(0);
            if (auto sc = std::dynamic_pointer_cast<rt::Clip>(spot)) sc->gotoAndStop(a.frame);
        }
    }
    topicNum = 0;
    for (auto& p : pictures) {
        auto mc = clip(p.name);
        p.placed = false;
        p.row = -1;
        mc->setVisible(false);
        // An unused picture stays hidden and is not counted in `topicNum`.
        if (p.frame < 0) {
            mc->gotoAndStop(1);
            continue;
        }
        mc->gotoAndStop(p.frame);
        // The row is found through the animal's name, because saved data holds no row. This works
        // as no two rows share an animal.
        for (int r = 0; r < ROWS; ++r)
            if (topicArr[static_cast<std::size_t>(r)] == p.animal) p.row = r;
        mc->set("info", header(p.row));
        mc->setX(p.home.x);
        mc->setY(p.home.y);
        ++topicNum;
    }
}

void DA_01_02_G001::showBall(bool visible) {
    // Unused pictures are removed for good, not just hidden; the next `init` builds the full list
    // again.
    std::erase_if(pictures, [](const Picture& p) { return p.frame < 0; });
    for (const auto& p : pictures) clip(p.name)->setVisible(visible);
}

void DA_01_02_G001::outBall() {
    if (auto step1 = clip("step1")) step1->stop();
    for (const auto& p : pictures) {
        if (p.frame < 0) continue;
        auto mc = clip(p.name);
        // The resting place must be read before the picture is moved to the fly-out point, as it
        // is the goal of the tween.
        const rt::Point to{mc->x(), mc->y()};
        if (auto item = itemOf(p)) {
            const auto parent = mc->parent();
            // Given in global coordinates, so that a picture snapping back returns to its resting
            // place and not to the fly-out point.
            item->setOriginPoint(parent ? parent->localToGlobal(to) : to);
        }
        mc->setVisible(true);
        mc->setX(FLY_X);
        mc->setY(FLY_Y);
        Tween::to(rt::Value(mc), FLY_TIME, rt::Value::dict({{"x", to.x}, {"y", to.y}}));
    }
    Tween::delayedCall(FLY_TIME, weakCallback(*this, [](G_& g, const rt::Args&) {
                           if (auto step1 = g.clip("step1")) step1->play();
                           // In the flight begun by `init` the index is still -1 and the shade is
                           // left alone; from question 0 on the landing takes it away.
                           if (g.currentIndex() >= 0) Func::removeShade();
                       }));
}

void DA_01_02_G001::readerGame() {
    ModuleDragGame::readerGame();
    // Cleared first so that the ending branch leaves no shade behind; a further question puts one
    // up again below.
    Func::removeShade();
    if (!isRander()) {
        if (auto a = audio()) a->repeatSoundStop();
        setMouseEnabled(false);
        setMouseChildren(false);
        setAllDragsLockStatus(true);
        return;
    }
    // Drops the cells remembered from the previous question, which would otherwise still count as
    // filled by these items.
    for (const auto& item : items()) item->setFinalObject(nullptr);
    // Stays up during the flight, until the delayed call in `outBall` removes it.
    Func::addShade();
    // Question 0 was already filled by `init`; filling it again would change the pictures while
    // they are on view.
    if (currentIndex() >= 1) fillTopic(static_cast<int>(currentIndex()));
    if (auto step1 = clip("step1")) {
        step1->setVisible(true);
        step1->gotoAndPlay(1);
    }
    if (avatar()) avatar()->setVisible(true);
    showSpeech(GO_SPEECH, true, {}, true);
}

void DA_01_02_G001::introStart() {
    auto module = Global::module();
    auto scenery = module ? module->getChildByName("DA_01_02_C002") : nullptr;
    if (scenery) scenery->setVisible(false);
    // Brings the scenery and the intro's children back, then plays two speeches in turn, and the
    // end of the second finishes the game.
    const auto next = weakCallback(*this, [](G_& g, const rt::Args&) {
        auto m = Global::module();
        if (auto s = m ? m->getChildByName("DA_01_02_C002") : nullptr) s->setVisible(true);
        for (const char* name : {"qiche", "avatar", "introBox"})
            if (auto c = g.getChildByName(name)) c->setVisible(true);
        g.showSpeech("DA_01_02_001", true, weakCallback(g, [](G_& g2, const rt::Args&) {
                         g2.showSpeech("DA_01_02_002", true, weakCallback(g2, [](G_& g3, const rt::Args&) {
                                           g3.hideSpeech();
                                           g3.gameEnd();
                                       }));
                     }));
    });
    // Without an audio object the chain is run directly, or the intro would never end.
    if (auto a = audio()) a->playAudio(rt::Value::list({"DA_01_02_020"}), rt::Value(next));
    else Func::runFunc(rt::Value(next));
}

// Opens the demonstration: after this speech a picture goes to a wrong row, the Continue button
// leads to `showStep3`, and then the pictures move to their right places one by one.
void DA_01_02_G001::showStart() {
    showSpeech("DA_01_02_004", true, weakCallback(*this, [](G_& g, const rt::Args&) { g.showStep1(); }));
}

void DA_01_02_G001::moveOnto(const rt::Ptr<rt::DisplayObject>& mc, const rt::Ptr<rt::DisplayObject>& onto,
                             const rt::Callback& then) {
    // Adding the children again puts the picture above its siblings and `msk` above the picture,
    // so the order of the two calls matters.
    addChild(mc);
    if (auto msk = getChildByName("msk")) addChild(msk);
    const rt::Point from{mc->x(), mc->y()}, to{onto->x(), onto->y()};
    // At `MOVE_RATE` a distance of 400 points takes 1.5 seconds. Picture and cell are both
    // children of the game, so their coordinates need no conversion.
    Tween::to(rt::Value(mc), utils::TweenEx::getTweenTime(from, to, MOVE_RATE),
              rt::Value::dict({{"x", to.x}, {"y", to.y}, {"onComplete", rt::Value(then)}}));
}

void DA_01_02_G001::showStep1() {
    if (pictures.empty()) return;
    const auto& first = pictures.front();
    // Starting from the picture's own row makes the loop draw until it finds another, so this move
    // is wrong on purpose. It needs at least two rows.
    int row = first.row;
    while (row == first.row) row = Random::getInt(0, ROWS - 1);
    moveOnto(clip(first.name), cell(row, nextCell[static_cast<std::size_t>(row)]),
             weakCallback(*this, [](G_& g, const rt::Args&) {
                 auto speech = g.box() ? std::dynamic_pointer_cast<rt::Container>(g.box()->getChildByName("DA_01_02_010")) : nullptr;
                 if (auto button = speech ? std::dynamic_pointer_cast<display::ButtonControl>(speech->getChildByName("btnContinue")) : nullptr)
                     button->setClickFunc(rt::Value(weakCallback(g, [](G_& g2, const rt::Args&) { g2.showStep3(); })));
                 g.showSpeech("DA_01_02_010", true, {}, true);
             }));
}

void DA_01_02_G001::showStep3() {
    if (auto a = audio()) a->stopAllAudio();
    // The first picture still lies in the wrong row; step 0 moves it from there to its own.
    showSpeech("DA_01_02_004");
    gotoNextStep(0);
}

// Handles one picture per call; the end of its move calls the method with the next index, and past
// the last picture a closing speech ends the game.
void DA_01_02_G001::gotoNextStep(std::size_t k) {
    if (k >= pictures.size()) {
        showSpeech("nowYourTurn", true, weakCallback(*this, [](G_& g, const rt::Args&) {
                       g.gameEnd();
                   }));
        return;
    }
    const auto& p = pictures[k];
    if (k > 0)
        if (auto a = audio()) a->playEffect(rt::Value(animal(p.animal).sound));
    const auto row = static_cast<std::size_t>(p.row);
    moveOnto(clip(p.name), cell(p.row, nextCell[row]), weakCallback(*this, [k, row](G_& g, const rt::Args&) {
                 // Held at the last column, so the index stays valid when the row is full.
                 g.nextCell[row] = std::min(g.nextCell[row] + 1, CELLS - 1);
                 g.gotoNextStep(k + 1);
             }));
}

void DA_01_02_G001::onDragReleaseRight(const Item& item) {
    const auto spot = item->finalObject();
    auto* picture = pictureOf(item);
    // Without a cell or a known picture there is nothing to judge, so the picture goes back
    // without a speech.
    if (!spot || !picture) return onDragReleaseWrongErr(item);
    spot->set("aAbove", rt::Value());
    // The keys differ when the cell belongs to another animal's row; the picture then stays there
    // until the speech is over and snaps back.
    if (spot->get("info").toString() != header(picture->row)) {
        playFeedback("avatar_wrong");
        showSpeech("DA_01_02_005", true, weakCallback(*this, [item](G_& g, const rt::Args&) {
                       item->snapToTarget(rt::Value("origin"));
                       g.instructionAgain();
                   }));
        return;
    }
    // Within the right row only the first free cell counts as exact. With `nextCell` at 2, a drop
    // on column 4 gets the speech below and is then put into column 2.
    const auto next = cell(picture->row, nextCell[static_cast<std::size_t>(picture->row)]);
    if (spot == next) {
        gameRight(*picture, spot, true);
        return;
    }
    item->setFinalObject(next);
    playFeedback("avatar_wrong");
    const std::string name = picture->name;
    showSpeech("DA_01_02_009", true, weakCallback(*this, [name, next](G_& g, const rt::Args&) {
                   // Looks the picture up by name, since the entry may have moved or gone by the
                   // time the speech ends.
                   for (auto& p : g.pictures)
                       if (p.name == name) g.gameRight(p, next, false);
               }));
}

void DA_01_02_G001::gameRight(Picture& picture, const rt::Ptr<rt::DisplayObject>& onto, bool nameSound) {
    auto mc = clip(picture.name);
    mc->setX(onto->x());
    mc->setY(onto->y());
    // The picture is hidden and the cell, already showing the same animal frame, takes its place.
    mc->setVisible(false);
    onto->setAlpha(1);
    picture.placed = true;
    if (auto item = itemOf(picture)) item->setFinalObject(onto);
    auto& next = nextCell[static_cast<std::size_t>(picture.row)];
    next = std::min(next + 1, CELLS - 1);
    instructionAgain();
    // The animal's sound is left out after a corrected drop.
    if (nameSound)
        if (auto a = audio()) a->playEffect(rt::Value(animal(picture.animal).sound));
}

// The common way back to play after feedback: the instruction returns without its sound and the
// shade goes.
void DA_01_02_G001::instructionAgain() {
    showSpeech(GO_SPEECH, false, {}, true);
    Func::removeShade();
}

void DA_01_02_G001::onDragReleaseErr(const Item& item) {
    item->snapToTarget(rt::Value("origin"));
    // The shade goes when the sound has ended, or at once without audio, since nothing else here
    // would remove it.
    if (auto a = audio()) a->playEffect(rt::Value("sfxDoing1"), rt::Value(rt::Callback::from([] { Func::removeShade(); })));
    else Func::removeShade();
}

void DA_01_02_G001::onDragReleaseWrongErr(const Item& item) {
    item->snapToTarget(rt::Value("origin"));
    Func::removeShade();
}

void DA_01_02_G001::returnToOriginPoint(const Item& item) {
    ModuleDragGame::returnToOriginPoint(item);
    instructionAgain();
}

void DA_01_02_G001::doneClick() {
    // Placed pictures are skipped, and so are unused ones, whose frame is -1.
    int left = 0;
    for (const auto& p : pictures)
        if (p.frame >= 0 && !p.placed && clip(p.name)->visible()) ++left;
    Func::addShade();
    if (left == 0) {
        // Stops a wrong-answer clip that is still playing; its last frame would call `goNormal`
        // and hide the right-answer clip too early.
        if (auto wrong = clip("avatar_wrong")) wrong->gotoAndStop(1);
        playFeedback("avatar_right");
        // Each question is a bout of its own here, so this leads to the star counter and from
        // there to the next question.
        showSpeech("wellDone", true, weakCallback(*this, [](G_& g, const rt::Args&) { g.gameEveryEnd(true); }));
        return;
    }
    playFeedback("avatar_wrong");
    showSpeech(left == 1 ? "DA_01_02_012" : "DA_01_02_011", true,
               weakCallback(*this, [](G_& g, const rt::Args&) { g.instructionAgain(); }));
}

// Swaps the avatar for the feedback clip; that clip's last frame calls `goNormal`, which swaps
// them back. Without the clip the avatar stays on view.
void DA_01_02_G001::playFeedback(const char* clipName) {
    auto c = clip(clipName);
    if (!c) return;
    if (avatar()) avatar()->setVisible(false);
    c->setVisible(true);
    Func::playAnimation(c, 1);
}

void DA_01_02_G001::goNormal() {
    for (const char* name : {"avatar_right", "avatar_wrong"})
        if (auto c = clip(name)) {
            c->setVisible(false);
            c->gotoAndStop(1);
        }
    if (avatar()) avatar()->setVisible(true);
}

void DA_01_02_G001::gameEnd() {
    ModuleDragGame::gameEnd();
    hideSpeech();
}

void DA_01_02_G001::saveGameData() {
    ModuleDragGame::saveGameData();
    const auto& root = Global::module();
    if (!root) return;
    rt::Value data = root->get("moduleData");
    // An existing dictionary is reused, so entries under other keys survive.
    if (!data.isDict()) data = rt::Value::dict();
    rt::Value arr = rt::Value::list(), arr1 = rt::Value::list(), obj = rt::Value::dict();
    for (int r = 0; r < ROWS; ++r) {
        const auto& name = topicArr[static_cast<std::size_t>(r)];
        // Skipping empty names avoids the throw in `animal`. The lists then come out shorter than
        // `ROWS`, and `readGameData` does not accept them as a stored topic.
        if (name.empty()) continue;
        arr.asList().push_back(name);
        arr1.asList().push_back(topicArr1[static_cast<std::size_t>(r)]);
        obj.asDict().set(name, rt::Value::dict({{"frame", animal(name).frame}, {"name", name}}));
    }
    for (const auto& p : pictures)
        obj.asDict().set("drop" + p.name, p.frame < 0 ? rt::Value::dict({{"frame", -1}})
                                                      : rt::Value::dict({{"name", p.animal},
                                                                         {"frame", p.frame},
                                                                         {"point", rt::Value::dict({{"x", p.home.x}, {"y", p.home.y}})}}));
    data.asDict().set("arr", arr);
    data.asDict().set("arr1", arr1);
    data.asDict().set("obj", obj);
    data.asDict().set("currentTopicLen", topicNum);
    root->set("moduleData", data);
}

void DA_01_02_G001::readGameData() {
    const auto& root = Global::module();
    const rt::Value data = root ? root->get("moduleData") : rt::Value();
    if (!data.isDict()) return;
    const rt::Dict& d = data.asDict();
    const rt::Value arr = d.get("arr"), arr1 = d.get("arr1"), obj = d.get("obj");
    if (d.has("currentTopicLen")) topicNum = d.get("currentTopicLen").toInt();
    // Both lists need exactly `ROWS` entries, because the loop below reads them by row index.
    // Otherwise the topic stays as it is.
    _stored = arr.isList() && arr.asList().size() == ROWS && arr1.isList() && arr1.asList().size() == ROWS && obj.isDict();
    if (!_stored) return;
    for (int r = 0; r < ROWS; ++r) {
        topicArr[static_cast<std::size_t>(r)] = arr.asList()[static_cast<std::size_t>(r)].toString();
        topicArr1[static_cast<std::size_t>(r)] = arr1.asList()[static_cast<std::size_t>(r)].toInt();
    }
    for (auto& p : pictures) {
        // Looked up by name, as `init` has shuffled `pictures` into a new order since the data was
        // saved.
        const rt::Value entry = obj.asDict().get("drop" + p.name);
        // A picture without an entry is treated like one saved as unused.
        if (!entry.isDict() || entry.asDict().get("frame").toInt() < 0) {
            p.frame = -1;
            p.animal.clear();
            continue;
        }
        p.animal = entry.asDict().get("name").toString();
        p.frame = entry.asDict().get("frame").toInt();
        if (const rt::Value point = entry.asDict().get("point"); point.isDict())
            p.home = {point.asDict().get("x").toNumber(), point.asDict().get("y").toNumber()};
    }
}

void DA_01_02_G001::gc() {
    ModuleDragGame::gc();
    // Rewinding also stops the clips, so their frame scripts do not call back into a game that has
    // been left.
    for (const char* name : {"step1", "avatar_right", "avatar_wrong"})
        if (auto c = clip(name)) c->gotoAndStop(1);
}

void DA_01_02_G001::hideSpeech() { ModuleGame::hideSpeech(*this); }

void DA_01_02_G001::showSpeech(const std::string& ids, bool sound, const rt::Callback& then, bool replay) {
    ModuleGame::showSpeech(*this, ids, {.sound = sound, .then = then, .replay = replay});
}

void DA_01_02_G001::showSpeech2(const std::string& ids, bool sound, const rt::Callback& then, bool replay) {
    // Fails loudly when the screen has no box for the speech, a test that `showSpeech` does not
    // make itself.
    if (!ModuleGame::speechBox(*this)) throw rt::Error("DA_01_02_G001: no " + screenName() + "Box");
    ModuleGame::showSpeech2(*this, ids, {.sound = sound, .then = then, .replay = replay});
}

}  // namespace lorvane::data::games
