/*
 * Runs a sorting round as a chain of steps, in which a sound, movement, animation or pause
 * receives the next step as its callback. `init` records the pictures' home positions and the drag
 * tables, and `initShow` brings the board back to its start and refills the number pool.
 * `drawBoxes` and `randomAns` then choose the frames, which the display clips are set to. From
 * there the show screen runs itself through `dragItem`, while the go screen waits for drops. A
 * drop is judged by comparing the current frames of picture and box, so the clips must stay on the
 * frames they were given.
 */
#include "src/data/games/AL_03_01_G001.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "src/Global.hpp"
#include "src/data/games/ModuleGame.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::Random;
using utils::weakCallback;

namespace {

rt::Value intList(const std::vector<int>& values) {
    rt::List list(values.begin(), values.end());
    return rt::Value::list(std::move(list));
}

// Anything but a list gives an empty vector; a script that sets `ansAry` to such a value makes
// `showStart` draw new boxes.
std::vector<int> intsOf(const rt::Value& v) {
    std::vector<int> values;
    if (v.isList())
        for (const auto& entry : v.asList()) values.push_back(entry.toInt());
    return values;
}

// Takes x and y as the top left corner: an object at (10, 20) that is 40 wide and 60 high gives
// (30, 50).
rt::Point centre(const rt::DisplayObject& object) {
    return {object.x() + object.width() / 2, object.y() + object.height() / 2};
}

/// The effect, then `then`; without an audio player `then` at once.
void playEffect(const char* name, const rt::Callback& then = {}) {
    if (auto audio = Global::audio()) audio->playEffect(rt::Value(name), then ? rt::Value(then) : rt::Value());
    else if (then) then();
}

}  // namespace

void AL_03_01_G001::describe(rt::ClassBuilder<AL_03_01_G001>& b) {
    using G = AL_03_01_G001;
    b.property("ansAry", [](G& g) { return intList(g.ansAry()); },
               [](G& g, const rt::Value& v) { g._ansAry = intsOf(v); })
        .property("frameAry", [](G& g) { return intList(g.frameAry()); })
        .property("posAry",
                  [](G& g) {
                      rt::List list;
                      for (const auto& p : g.posAry()) list.push_back(rt::Value::dict({{"x", p.x}, {"y", p.y}}));
                      return rt::Value::list(std::move(list));
                  })
        .property("rightCount", [](G& g) { return g.rightCount(); })
        .property("countNum", [](G& g) { return g.countNum(); })
        .property("countAry", [](G& g) { return intList(g.countAry()); })
        .method("initShow", [](G& g, const rt::Args&) { return g.initShow(), rt::Value(); })
        .method("randomAry",
                [](G& g, const rt::Args& a) {
                    const int n = a.empty() ? 0 : a[0].toInt();
                    // Draws from the game's own pool, so numbers a script takes here are gone
                    // until `initShow` refills it.
                    return intList(randomAry(n, g._countAry));
                })
        .method("randomAns",
                [](G& g, const rt::Args& a) {
                    const auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Value(); };
                    // Without a list as third argument the frames are drawn for the boxes now in
                    // play.
                    return intList(randomAns(arg(0).toInt(), arg(1).toInt(), arg(2).isList() ? intsOf(arg(2)) : g._ansAry));
                })
        .method("dragItem", [](G& g, const rt::Args& a) { return g.dragItem(a.empty() ? 0 : a.back().toInt()), rt::Value(); });
}

void AL_03_01_G001::onCreate() {
    GameDrag::onCreate();
    setAvatar(clip("a"));
}

rt::Ptr<rt::Clip> AL_03_01_G001::clip(const std::string& name) const {
    return std::dynamic_pointer_cast<rt::Clip>(getChildByName(name));
}

// Indices count from 0 and clip names from 1, so `drop(0)` is `drop1`; the same holds for `box`.
rt::Ptr<rt::Clip> AL_03_01_G001::drop(int index) const { return clip("drop" + std::to_string(index + 1)); }

rt::Ptr<rt::Clip> AL_03_01_G001::box(int index) const { return clip("spot" + std::to_string(index + 1)); }

rt::Callback AL_03_01_G001::later(void (AL_03_01_G001::*step)()) {
    return weakCallback(*this, [step](AL_03_01_G001& g, const rt::Args&) { (g.*step)(); });
}

void AL_03_01_G001::init() {
    setEveryBoutNumber(1);
    setCount(3);
    rightSpotDisable = false;
    rt::List spots{rt::Value(box(0)), rt::Value(box(1))};
    spotBoxArray = rt::Value::list(spots);
    rt::List drops;
    rt::Value options = rt::Value::dict();
    // Emptied first, so that a repeated `init` still leaves entry i belonging to picture i.
    _posAry.clear();
    for (int i = 0; i < PICTURES; ++i) {
        auto picture = drop(i);
        // Later steps use the pictures without a null check, so a missing one stops the game here.
        // Boxes, speeches and feedback are checked where they are used.
        if (!picture) throw rt::Error("AL_03_01_G001: no picture drop" + std::to_string(i + 1));
        drops.emplace_back(picture);
        _posAry.push_back({picture->x(), picture->y()});
        // Each picture lists both boxes as possible spots; whether the box is the matching one is
        // decided in `onDragReleaseRight`.
        options.asDict().set(picture->name(), rt::Value::dict({{"mySpot", rt::Value::list(spots)}, {"audio", ""}}));
    }
    dropBoxArray = rt::Value::list(std::move(drops));
    topicOptions = options;
    getHand(Global::HAND_START_BOTTOM);
    GameDrag::init();
    // Needs `_posAry` complete, since it puts the pictures back to those positions, and has to
    // precede the draw below, since it fills `_countAry`.
    initShow();
    const std::string screen = screenName();
    // Two boxes already present, such as those from `readGameData`, are kept. A draw takes four of
    // the six numbers, so another one without `initShow` in between would throw.
    if ((screen == "intro" || screen == "show") && _ansAry.size() != 2) {
        _ansAry = drawBoxes(_countAry);
    }
}

void AL_03_01_G001::initShow() {
    _rightCount = 0;
    _countNum = 0;
    if (auto audio = Global::audio()) audio->stopAllAudio();
    Func::doContainer(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), 1, 0);
    // The pictures stay locked until `readerGame` releases them for a question.
    setAllDragsLockStatus(true);
    for (int k = 0; k < 2; ++k)
        if (auto b = box(k)) b->setVisible(false);
    for (int i = 0; i < PICTURES; ++i) {
        auto picture = drop(i);
        // A slide still running would go on moving the picture after its position is reset, so it
        // is ended first.
        utils::Tween::killTweensOf(rt::Value(picture));
        picture->setVisible(false);
        picture->setX(_posAry[static_cast<std::size_t>(i)].x);
        picture->setY(_posAry[static_cast<std::size_t>(i)].y);
    }
    for (const char* id : SPEECHES)
        if (auto speech = clip(id)) {
            ModuleGame::fillClip(speech);
            speech->setVisible(false);
        }
    for (std::size_t p = 0; p < PRAISE_CLIPS.size(); ++p)
        if (auto praise = clip(PRAISE_CLIPS[p])) {
            // Clip and sound share an index because their names can differ: `super1` is filled
            // from `super`. Without the hook the text is empty.
            ModuleGame::fillClip(praise, Global::fillTextHook ? Global::fillTextHook(PRAISE_SOUNDS[p]) : "");
            praise->setVisible(false);
        }
    if (auto feedback = clip("rightorwrong")) feedback->setVisible(false);
    // Refilled for each question: the two numbers left by the last draw would not be enough for
    // `drawBoxes`.
    _countAry = {0, 1, 2, 3, 4, 5};
}

std::vector<int> AL_03_01_G001::randomAry(int count, std::vector<int>& pool) {
    Random::disorder(pool, true);
    // A negative count takes nothing and one above the pool size takes the whole pool. With the
    // shuffled pool 3, 0, 5, 1, 4, 2 and a count of 2, the result is 3, 0 and four numbers remain.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(pool.size())));
    std::vector<int> taken(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(n));
    pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(n));
    return taken;
}

// Both calls empty the same pool, so with distinct numbers in it the groups differ and no member
// number equals a group number. Groups 2 and 5 with members 0 and 3 give the frames 6 x 2 + 0 + 1
// = 13 and 6 x 5 + 3 + 1 = 34.
std::vector<int> AL_03_01_G001::drawBoxes(std::vector<int>& pool) {
    const std::vector<int> groups = randomAry(2, pool);
    const std::vector<int> members = randomAry(2, pool);
    if (groups.size() < 2 || members.size() < 2) throw rt::Error("AL_03_01_G001: the pool holds fewer than four numbers");
    return {GROUPS * groups[0] + members[0] + 1, GROUPS * groups[1] + members[1] + 1};
}

std::vector<int> AL_03_01_G001::randomAns(int from, int to, const std::vector<int>& boxes) {
    const int n = to - from;
    // Too few boxes or pictures for a mix: all entries get the first box's frame, or 1 without a
    // box, and a negative span gives an empty result.
    if (boxes.size() < 2 || n < 3) return std::vector<int>(static_cast<std::size_t>(std::max(n, 0)), boxes.empty() ? 1 : boxes[0]);
    // The first box gets at least two pictures and the second at least one. For boxes 13 and 34,
    // six pictures and k = 4, the frames before the shuffle are 13, 13, 13, 13, 34, 34.
    const int k = 2 + Random::integer(n - 2);
    std::vector<int> frames(static_cast<std::size_t>(n), boxes[1]);
    std::fill(frames.begin(), frames.begin() + k, boxes[0]);
    return Random::disorder(frames, true);
}

void AL_03_01_G001::showBoxes() {
    for (int k = 0; k < 2; ++k)
        if (auto b = box(k)) {
            // `at` throws if fewer than two boxes have been drawn, so a draw or a read from the
            // store must come first.
            Func::stopAnimation(b, _ansAry.at(static_cast<std::size_t>(k)));
            b->setVisible(true);
        }
}

void AL_03_01_G001::showPictures() {
    for (int i = 0; i < PICTURES; ++i) {
        auto picture = drop(i);
        // Relies on `randomAns` having filled six entries; `at` throws otherwise.
        Func::stopAnimation(picture, _frameAry.at(static_cast<std::size_t>(i)));
        picture->setVisible(true);
    }
}

// ---- intro and show

void AL_03_01_G001::introStart() {
    if (avatar()) avatar()->setVisible(true);
    Func::addShade();
    sendGamePauseEvent();
}

// Starts the demonstration: boxes, pause, first speech, the `bottle` animation, then the pictures
// and the hand, the second speech, and one `dragItem` step after another until `demonstrationEnd`.
void AL_03_01_G001::showStart() {
    if (_ansAry.size() != 2) _ansAry = drawBoxes(_countAry);
    if (avatar()) avatar()->setVisible(true);
    // The distribution is drawn anew even when the boxes were handed over from another screen.
    _frameAry = randomAns(0, PICTURES, _ansAry);
    showBoxes();
    ModuleGame::afterFrames(WAIT_FRAMES, weakCallback(*this, [](AL_03_01_G001& g, const rt::Args&) {
        ModuleGame::showClip(g.clip("AL_03_01_002"), g.later(&AL_03_01_G001::demonstrationShown));
    }));
}

void AL_03_01_G001::demonstrationShown() { ModuleGame::playToEnd(clip("bottle"), later(&AL_03_01_G001::demonstrationPictures)); }

void AL_03_01_G001::demonstrationPictures() {
    showPictures();
    if (auto speech = clip("AL_03_01_002")) speech->setVisible(false);
    auto hand = getHand();
    hand->setVisible(true);
    ModuleGame::raise(hand);
    ModuleGame::moveTo(hand, 1, centre(*drop(0)), weakCallback(*this, [](AL_03_01_G001& g, const rt::Args&) {
        ModuleGame::afterFrames(WAIT_FRAMES, weakCallback(g, [](AL_03_01_G001& g, const rt::Args&) {
            ModuleGame::showClip(g.clip("AL_03_01_003"), g.later(&AL_03_01_G001::demonstrationCarry));
        }));
    }));
}

void AL_03_01_G001::demonstrationCarry() { dragItem(0); }

void AL_03_01_G001::dragItem(int index) {
    // Scripts can call this too, so an index outside 0 to 5 or a call before the frames are drawn
    // does nothing.
    if (index < 0 || index >= PICTURES || _frameAry.size() != PICTURES) return;
    auto picture = drop(index);
    rt::Ptr<rt::Clip> target;
    // The box is found by the frame it shows, not by a stored number; if neither shows the
    // picture's frame, the chain ends here.
    for (int k = 0; k < 2 && !target; ++k)
        if (auto b = box(k); b && b->currentFrame() == _frameAry[static_cast<std::size_t>(index)]) target = b;
    if (!target) return;
    auto hand = getHand();
    // The carried picture above the boxes and the hand above it, whatever the art's depth.
    ModuleGame::raise(picture);
    ModuleGame::raise(hand);
    ModuleGame::moveTo(hand, 1, centre(*target));
    // Centres the picture in the box: a box at x 100 with width 200 and a picture of width 80 give
    // x = 100 + 120 / 2 = 160. Hand and picture set off together, but the picture's move alone has
    // a callback, so the chain advances once.
    const rt::Point to{target->x() + (target->width() - picture->width()) / 2, target->y() + (target->height() - picture->height()) / 2};
    ModuleGame::moveTo(picture, 1, to, weakCallback(*this, [index](AL_03_01_G001& g, const rt::Args&) {
        g._countNum += 1;
        g.drop(index)->setVisible(false);
        playEffect("sfxDrop", weakCallback(g, [index](AL_03_01_G001& g, const rt::Args&) {
            // Begun at picture 0 with a count of 0, the count reaches six when `index` is 5, so
            // the chain ends before `drop(6)`, which does not exist, is asked for.
            if (g._countNum >= PICTURES) return g.demonstrationEnd();
            const int next = index + 1;
            // The hand travels to the next picture by itself first; the picture starts to move in
            // the next `dragItem`.
            ModuleGame::moveTo(g.getHand(), 1, centre(*g.drop(next)),
                               weakCallback(g, [next](AL_03_01_G001& g, const rt::Args&) { g.dragItem(next); }));
        }));
    }));
}

void AL_03_01_G001::demonstrationEnd() {
    getHand()->setVisible(false);
    if (auto speech = clip("AL_03_01_003")) speech->setVisible(false);
    ModuleGame::afterFrames(WAIT_FRAMES, weakCallback(*this, [](AL_03_01_G001& g, const rt::Args&) {
        ModuleGame::showClip(g.clip("AL_03_01_004"), weakCallback(g, [](AL_03_01_G001& g, const rt::Args&) {
            if (auto speech = g.clip("AL_03_01_004")) speech->setVisible(false);
            // Sent at the very end, once the closing speech has been shown and hidden.
            g.sendGamePauseEvent();
        }));
    }));
}

// ---- go

void AL_03_01_G001::readerGame() {
    GameDrag::readerGame();
    // When this does not hold, no question is set up: the repeating sound stops, and pointer input
    // and drags are shut off.
    if (!isRander()) {
        if (auto audio = Global::audio()) audio->repeatSoundStop();
        setMouseEnabled(false);
        setMouseChildren(false);
        setAllDragsLockStatus(true);
        return;
    }
    initShow();
    if (avatar()) avatar()->setVisible(true);
    // Has to follow `initShow`, which locks the drags.
    setAllDragsLockStatus(false);
    // Unlike `showStart`, this draws new boxes for each question, whatever `_ansAry` holds.
    _ansAry = drawBoxes(_countAry);
    _frameAry = randomAns(0, PICTURES, _ansAry);
    showBoxes();
    ModuleGame::playToEnd(clip("bottle"), later(&AL_03_01_G001::questionPictures));
}

void AL_03_01_G001::questionPictures() {
    showPictures();
    ModuleGame::afterFrames(WAIT_FRAMES, weakCallback(*this, [](AL_03_01_G001& g, const rt::Args&) {
        ModuleGame::showReplay({"AL_03_01_007"});
        // No follow-up step: the speech stays visible while the learner sorts, and `rightPicture`
        // hides it after the last picture.
        ModuleGame::showClip(g.clip("AL_03_01_007"), {});
    }));
}

void AL_03_01_G001::setDrag(const Item& item, int index) {
    // The accepted spots are looked up by the picture's name in `topicOptions`, which `init` must
    // have filled.
    item->setFinalObjectArray(ModuleGame::acceptedSpots(topicOptions, item->mainMc()->name()));
    GameDrag::setDrag(item, index);
}

void AL_03_01_G001::onDragPress(const Item& item) {
    GameDrag::onDragPress(item);
    ModuleGame::clearKaraoke();
}

void AL_03_01_G001::onDragRelease(const Item& item) {
    GameDrag::onDragRelease(item);
    if (auto audio = Global::audio()) audio->repeatSoundStop();
}

void AL_03_01_G001::onDragReleaseRight(const Item& item) {
    ModuleGame::clearKaraoke();
    auto spot = item->finalObject();
    // A box takes any number of pictures: its mark is cleared at once.
    if (spot) spot->set("aAbove", rt::Value::null);
    auto boxClip = std::dynamic_pointer_cast<rt::Clip>(spot);
    // Boxes from `drawBoxes` come from different groups and so show different frames, which means
    // that at most one of them can match. A missing spot, or one that is no clip, counts as wrong.
    if (boxClip && boxClip->currentFrame() == item->mainMc()->currentFrame()) rightPicture(item);
    else wrongPicture(item);
}

void AL_03_01_G001::rightPicture(const Item& item) {
    _rightCount += 1;
    auto feedback = clip("rightorwrong");
    // `wrongPicture` leaves the feedback on frame 2; it must be back on frame 1 before the child
    // `right` is looked up below.
    if (feedback) feedback->gotoAndStop(1);
    item->mainMc()->setVisible(false);
    // Pictures one to five end here: the shade goes when the drop sound is over, and the learner
    // carries on. The sixth goes on to the praise.
    if (_rightCount < PICTURES) return playEffect("sfxDrop", rt::Callback::from([] { Func::removeShade(); }));
    ModuleGame::hideReplay();
    // Drawn once and passed along through the callbacks, so that the clip shown, its sound and the
    // clip hidden afterwards belong together.
    const int praise = Random::integer(static_cast<int>(PRAISE_CLIPS.size()));
    playEffect("sfxDrop");
    if (feedback) feedback->setVisible(true);
    if (avatar()) avatar()->setVisible(false);
    if (auto speech = clip("AL_03_01_007")) speech->setVisible(false);
    auto right = feedback ? std::dynamic_pointer_cast<rt::Clip>(feedback->getChildByName("right")) : nullptr;
    ModuleGame::playToEnd(right, weakCallback(*this, [praise](AL_03_01_G001& g, const rt::Args&) { g.questionDone(praise); }));
}

void AL_03_01_G001::questionDone(int praise) {
    if (auto feedback = clip("rightorwrong")) feedback->setVisible(false);
    if (avatar()) avatar()->setVisible(true);
    ModuleGame::afterFrames(WAIT_FRAMES, weakCallback(*this, [praise](AL_03_01_G001& g, const rt::Args&) {
        auto clipOfPraise = g.clip(PRAISE_CLIPS[static_cast<std::size_t>(praise)]);
        ModuleGame::showClip(clipOfPraise, weakCallback(g, [praise](AL_03_01_G001& g, const rt::Args&) {
                                 // The praise is hidden before the question is reported as
                                 // finished, and the shade is taken away last.
                                 if (auto shown = g.clip(PRAISE_CLIPS[static_cast<std::size_t>(praise)])) shown->setVisible(false);
                                 g.gameEveryEnd(true);
                                 Func::removeShade();
                             }),
                             true, {PRAISE_SOUNDS[static_cast<std::size_t>(praise)]});
    }));
}

void AL_03_01_G001::wrongPicture(const Item& item) {
    auto feedback = clip("rightorwrong");
    if (feedback) {
        // The jump to frame 2 comes before the lookup of `wrong`, which belongs to that frame.
        feedback->gotoAndStop(2);
        feedback->setVisible(true);
    }
    if (avatar()) avatar()->setVisible(false);
    playEffect("sfxdong3");
    auto wrong = feedback ? std::dynamic_pointer_cast<rt::Clip>(feedback->getChildByName("wrong")) : nullptr;
    // Held weakly, so the waiting callback does not keep the picture alive; if it is gone by then,
    // there is nothing to slide back.
    std::weak_ptr<rt::Clip> picture = item->mainMc();
    ModuleGame::playToEnd(wrong, weakCallback(*this, [picture](AL_03_01_G001& g, const rt::Args&) {
        if (auto feedback = g.clip("rightorwrong")) feedback->setVisible(false);
        if (g.avatar()) g.avatar()->setVisible(true);
        if (auto p = picture.lock()) g.slideHome(p);
    }));
}

// Goes straight home, without the sound and the feedback animation of `wrongPicture`.
void AL_03_01_G001::onDragReleaseWrongErr(const Item& item) { slideHome(item->mainMc()); }

void AL_03_01_G001::slideHome(const rt::Ptr<rt::Clip>& picture) {
    const std::string& name = picture->name();
    // The last character of the name gives the home position: `drop4` gives 4 and so `_posAry[3]`.
    // This works for single digits only, so `PICTURES` must stay below 10 with these names.
    const int number = name.empty() ? 0 : name.back() - '0';
    if (number < 1 || number > PICTURES) {
        // Without a known home the picture stays put, but the shade still has to go, as it does
        // after a slide.
        Func::removeShade();
        return;
    }
    ModuleGame::moveTo(picture, 1, _posAry[static_cast<std::size_t>(number - 1)], rt::Callback::from([] { Func::removeShade(); }));
}

void AL_03_01_G001::gameLogic(const rt::Value& answer) {
    (void)answer;
    ModuleGame::takeAnswer(*this);
}

// ---- hand-over

void AL_03_01_G001::saveGameData() {
    // No question index: the boxes are what the next screen needs.
    if (_ansAry.size() != 2) return;
    ModuleGame::storeText("leng", "2");
    // Boxes 13 and 34 are stored as the texts "13" under `ansAry0` and "34" under `ansAry1`.
    for (std::size_t k = 0; k < 2; ++k) ModuleGame::storeText("ansAry" + std::to_string(k), std::to_string(_ansAry[k]));
}

void AL_03_01_G001::readGameData() {
    const std::string screen = screenName();
    // The go screen reads nothing back, as it draws its own boxes for each question.
    if (screen != "intro" && screen != "show") return;
    if (ModuleGame::storedText("leng").empty()) return;
    std::vector<int> frames;
    for (int k = 0; k < 2; ++k) {
        const double frame = rt::Value(ModuleGame::storedText("ansAry" + std::to_string(k))).toNumber();
        // Written as a negated range check so that NaN, for which both comparisons fail, is
        // refused as well. Returning here leaves `_ansAry` untouched, even if the first of the two
        // frames was good.
        if (!(frame >= 1 && frame <= PICTURES * GROUPS)) return;
        frames.push_back(static_cast<int>(frame));
    }
    _ansAry = frames;
}

void AL_03_01_G001::gc() {
    GameDrag::gc();
    Func::doContainer(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), 1, 0);
}

}  // namespace lorvane::data::games
