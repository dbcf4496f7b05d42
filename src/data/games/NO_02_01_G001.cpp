/*
 * Runs an arithmetic sentence game in which one deal of two numbers drives the rest: the sum is
 * derived, each card shows the number of its role, and the operation picks the sign, the speech
 * and the check. Control goes from fillTopic through the arrival clip to arrived, which branches
 * by screen. Drags record which card lies in which slot; doneClick reads the slots and goes to
 * right, which ends the round, or to wrong, which clears the slots and keeps the question. Steps
 * that wait for a sound, clip or tween continue in weak callbacks.
 */
#include "src/data/games/NO_02_01_G001.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/data/games/ModuleGame.hpp"
#include "src/data/games/gameComponent/FuncLib.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using gameComponent::FuncLib;
using utils::Delay;
using utils::Func;
using utils::weakCallback;

namespace {

// One demonstration step uses this twice, once for the hand to reach the card and once to carry
// it, so a step takes 1.2 seconds and three steps 3.6.
constexpr double HAND_SECONDS = 0.6;
const std::array<std::string, 3> CARDS{"a", "b", "c"};
const std::array<std::string, 3> SLOTS{"A", "B", "C"};
const std::array<std::string, 3> ROLES{"add0", "add1", "sum1"};

rt::Ptr<rt::TextField> txtOf(const rt::Ptr<rt::DisplayObject>& clip) {
    auto box = std::dynamic_pointer_cast<rt::Container>(clip);
    return box ? std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt")) : nullptr;
}

void setText(const rt::Ptr<rt::DisplayObject>& clip, const std::string& text) {
    if (auto txt = txtOf(clip)) txt->setText(text);
}

void setShown(const rt::Ptr<rt::DisplayObject>& object, bool shown) {
    if (object) object->setVisible(shown);
}

// The bounds are asked for in the coordinates of space, so the result can serve as a tween target
// there; bounds at x 100 with width 60 give 130.
rt::Point centreOf(const rt::DisplayObject& object, const rt::Container& space) {
    const rt::Rectangle r = object.getBounds(&space);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

void NO_02_01_G001::describe(rt::ClassBuilder<NO_02_01_G001>& b) {
    // Each lambda calls a void method and then yields an empty Value through the comma operator.
    // Missing arguments get defaults: fillTopic without one deals new numbers.
    b.method("fillTopic", [](NO_02_01_G001& g, const rt::Args& a) { return g.fillTopic(a.empty() ? 0 : a[0].toInt()), rt::Value(); })
        .method("showDoneSpeech", [](NO_02_01_G001& g, const rt::Args& a) {
            return g.showDoneSpeech(a.empty() ? nullptr : a[0].as<rt::Container>()), rt::Value();
        })
        .method("doneClick", [](NO_02_01_G001& g, const rt::Args&) { return g.doneClick(), rt::Value(); })
        .method("show", [](NO_02_01_G001& g, const rt::Args&) { return g.show(), rt::Value(); })
        .method("showRightResult", [](NO_02_01_G001& g, const rt::Args& a) {
            return g.showRightResult(a.empty() ? "" : a[0].toString(), a.size() > 1 ? a[1].toInt() : 0), rt::Value();
        })
        .method("right", [](NO_02_01_G001& g, const rt::Args&) { return g.right(), rt::Value(); })
        .method("playRightAudio", [](NO_02_01_G001& g, const rt::Args&) { return g.playRightAudio(), rt::Value(); })
        .method("wrong", [](NO_02_01_G001& g, const rt::Args&) { return g.wrong(), rt::Value(); })
        .property("addtion", [](NO_02_01_G001& g) { return rt::Value(g._addtion); })
        .property("rightNum", [](NO_02_01_G001& g) { return rt::Value(g._rightNum); })
        .property("addNumObj", [](NO_02_01_G001& g) {
            return rt::Value::dict({{"add0", g._add0}, {"add1", g._add1}, {"sum1", g._add0 + g._add1}});
        });
}

rt::Ptr<rt::Container> NO_02_01_G001::childBox(const std::string& name) const {
    return std::dynamic_pointer_cast<rt::Container>(getChildByName(name));
}

rt::Ptr<rt::Clip> NO_02_01_G001::childClip(const rt::Ptr<rt::Container>& in, const std::string& name) const {
    return in ? std::dynamic_pointer_cast<rt::Clip>(in->getChildByName(name)) : nullptr;
}

rt::Ptr<rt::DisplayObject> NO_02_01_G001::slot(int k) const {
    auto box = childBox("box");
    return box ? box->getChildByName(SLOTS.at(static_cast<std::size_t>(k))) : nullptr;
}

// Null and foreign objects give -1. The spot is tested before the comparison because a missing
// slot is null too and would otherwise match.
int NO_02_01_G001::slotOf(const rt::Ptr<rt::DisplayObject>& spot) const {
    for (int k = 0; k < 3; ++k)
        if (spot && slot(k) == spot) return k;
    return -1;
}

rt::Ptr<rt::Container> NO_02_01_G001::questionSpeech() const { return childBox(_addtion == 0 ? ADD_SPEECH : SUBTRACT_SPEECH); }

// The sum has no field of its own, so it can't drift from the two addends; an unknown or empty
// role gives 0.
int NO_02_01_G001::number(const std::string& r) const {
    if (r == "add0") return _add0;
    if (r == "add1") return _add1;
    return r == "sum1" ? _add0 + _add1 : 0;
}

std::string NO_02_01_G001::role(const Item& card) const {
    const auto kept = _roles.find(card.get());
    return kept == _roles.end() ? "" : kept->second;
}

GameDrag::Item NO_02_01_G001::slotCard(int k) const { return k >= 0 && k < 3 ? _slots.at(static_cast<std::size_t>(k)) : nullptr; }

void NO_02_01_G001::init() {
    setEveryBoutNumber(1);
    setCount(5);
    if (auto figure = std::dynamic_pointer_cast<rt::Clip>(getChildByName("avatar"))) setAvatar(figure);
    std::vector<std::string> speeches{ADD_SPEECH, SUBTRACT_SPEECH, WRONG_SPEECH};
    speeches.insert(speeches.end(), PRAISES.begin(), PRAISES.end());
    for (const auto& id : speeches) {
        auto speech = childBox(id);
        if (!speech) continue;
        ModuleGame::fillClip(speech);
        speech->setVisible(false);
        if (auto done = speech->getChildByName("btnDone"))
            done->set("clickFunc", rt::Value(weakCallback(*this, [](NO_02_01_G001& g, const rt::Args&) { g.doneClick(); })));
    }
    _praises = utils::Random::find(PRAISES, PRAISE_COUNT);

    rt::List cards, spots;
    for (const auto& name : CARDS) {
        auto card = getChildByName(name);
        if (!card) throw rt::Error("NO_02_01_G001: the game clip has no card " + name);
        setText(card, "");
        card->setVisible(false);
        cards.emplace_back(card);
    }
    for (int k = 0; k < 3; ++k) spots.emplace_back(slot(k));
    spotBoxArray = rt::Value::list(spots);
    dropBoxArray = rt::Value::list(cards);
    topicOptions = rt::Value::dict();
    // Each card accepts all three slots, so a wrong sentence can be laid and it is doneClick that
    // judges it. setDrag reads this table by card name, so it has to be filled before the drags
    // are set up.
    for (const auto& name : CARDS) topicOptions.asDict().set(name, rt::Value::dict({{"mySpot", rt::Value::list(spots)}, {"audio", ""}}));
    rightSpotDisable = false;
    setShown(getChildByName("box"), false);
    for (const char* name : {"goMc", "awayMc", "avatar_mc"}) {
        if (auto clip = getChildByName(name)) {
            Func::stopAnimation(clip, 1);
            clip->setVisible(false);
        }
    }
    GameDrag::init();
    _order = items();
    if (count() > static_cast<double>(PRAISE_COUNT))
        rt::trace("NO_02_01_G001: numCounter " + rt::numberToString(count()) + " asks for more right answers than the " +
                  std::to_string(PRAISE_COUNT) + " praises; they come round again in a new order");
    Func::addShade();
    if (screenName() == GO) fillTopic(0);
}

void NO_02_01_G001::setDrag(const Item& item, int index) {
    item->setFinalObjectArray(ModuleGame::acceptedSpots(topicOptions, item->name()));
    GameDrag::setDrag(item, index);
}

void NO_02_01_G001::introStart() {
    if (avatar()) avatar()->setVisible(true);
    auto dealt = weakCallback(*this, [](NO_02_01_G001& g, const rt::Args&) { g.fillTopic(0); });
    if (auto audio = Global::audio()) audio->playSound(rt::Value("theme"), rt::Value(dealt));
    else dealt();
}

void NO_02_01_G001::readerGame() {
    GameDrag::readerGame();
    if (isRander()) {
        // On the go screen init has already dealt the question of index 0; dealing again here
        // would replace it.
        if (currentIndex() > 0) fillTopic(0);
        return;
    }
    if (auto audio = Global::audio()) audio->repeatSoundStop();
    setMouseChildren(false);
    setMouseEnabled(false);
    setAllDragsLockStatus(true);
}

void NO_02_01_G001::setCardNumber(const Item& card) { setText(card->mainMc(), std::to_string(number(role(card)))); }

void NO_02_01_G001::fillTopic(int mode) {
    setShown(getChildByName("box"), false);
    // Once initFinish() holds and isRander() no longer does, a call hides the sentence and leaves
    // numbers, cards and slots as they were.
    if (initFinish() && !isRander()) return;
    if (mode == 0) {
        _add0 = static_cast<int>(FuncLib::pickRangeValue(9, 1));
        _add1 = static_cast<int>(FuncLib::pickRangeValue(9, 1));
        // An even draw gives 0, addition, and an odd one 1, subtraction. Subtraction needs no
        // numbers of its own: with 4 and 7 the cards show 4, 7 and 11, and 11 - 4 = 7 is a valid
        // sentence.
        _addtion = static_cast<int>(FuncLib::pickRangeValue(18, 1)) % 2;
        _order = utils::Random::disorder(_order);
    }
    if (auto box = childBox("box")) setText(box->getChildByName("fh1"), _addtion == 0 ? "+" : "-");
    std::size_t dealt = 0;
    for (const auto& card : _order) {
        card->mainMc()->setVisible(false);
        // A card that already has a role keeps it, so after the first deal the shuffle changes no
        // role. For a restored question, show has filled in the roles beforehand. The role has to
        // be set before setCardNumber, which reads it.
        if (role(card).empty()) _roles[card.get()] = ROLES.at(dealt);
        ++dealt;
        setCardNumber(card);
    }
    for (int k = 0; k < 3; ++k) {
        _slots.at(static_cast<std::size_t>(k)) = nullptr;
        if (auto spot = slot(k)) {
            setText(spot, "");
            Func::stopAnimation(spot, 1);
        }
    }
    auto arrival = std::dynamic_pointer_cast<rt::Clip>(getChildByName("goMc"));
    // Both paths end in arrived: directly on the show screen or without an arrival clip, otherwise
    // from the callback given to handleClip.
    if (screenName() == "show" || !arrival) {
        arrived();
        return;
    }
    arrival->setVisible(true);
    if (auto inner = childClip(childClip(arrival, "p"), "fla")) inner->play();
    Delay::handleClip(arrival, {}, {}, false, weakCallback(*this, [](NO_02_01_G001& g, const rt::Args&) { g.arrived(); }));
}

void NO_02_01_G001::arrived() {
    setShown(getChildByName("box"), true);
    auto character = childBox("awayMc");
    setShown(character, true);
    if (auto inner = childClip(childClip(character, "p"), "fla")) inner->play();
    if (auto arrival = getChildByName("goMc")) {
        Func::stopAnimation(arrival, 1);
        arrival->setVisible(false);
    }
    const std::string screen = screenName();
    if (screen != "intro")
        for (const auto& card : _order) card->mainMc()->setVisible(true);
    if (screen == GO) {
        showDoneSpeech(questionSpeech());
    } else if (screen == "intro") {
        setShown(getChildByName("box"), false);
        sendGamePauseEvent();
    } else {
        showRightResult(_addtion == 0 ? "add0" : "sum1", 0);
    }
}

void NO_02_01_G001::showDoneSpeech(const rt::Ptr<rt::Container>& speech) {
    if (!speech) return;
    ModuleGame::showReplay({speech->name(), "clickBtnDone"});
    setShown(speech->getChildByName("btnDone"), true);
    speech->setVisible(true);
    ModuleGame::showClip(speech, {}, true, {speech->name(), "clickBtnDone"});
    Func::removeShade();
}

void NO_02_01_G001::onDragPress(const Item& item) {
    // Kept as a stage point because the card may lie at its origin or in a slot; releaseStart
    // hands it back, or the origin before any press.
    _pickedUpAt = item->mainMc()->localToGlobal({0, 0});
    // A lifted card leaves its slot at once, so doneClick can't count it there, and dropping it in
    // another slot leaves no second entry.
    for (auto& held : _slots)
        if (held == item) held = nullptr;
    GameDrag::onDragPress(item);
    ModuleGame::clearKaraoke();
}

rt::Point NO_02_01_G001::releaseStart(const Item& item) const { return _pickedUpAt.value_or(item->originPoint()); }

void NO_02_01_G001::onDragRelease(const Item& item) {
    GameDrag::onDragRelease(item);
    if (auto audio = Global::audio()) audio->repeatSoundStop();
}

void NO_02_01_G001::onDragReleaseRight(const Item& item) {
    auto spot = item->finalObject();
    item->snapToTarget("final");
    Func::removeShade();
    const int k = slotOf(spot);
    if (k < 0) return;
    auto& held = _slots.at(static_cast<std::size_t>(k));
    // Dropping card b on a slot that holds a sends a home first. sendHome empties this slot, and
    // held is a reference to it, so the new card is stored only afterwards.
    if (held && held != item) sendHome(held);
    held = item;
    spot->set("aAbove", rt::Value::null);
}

void NO_02_01_G001::onDragReleaseErr(const Item& item) { onDragReleaseWrongErr(item); }

void NO_02_01_G001::onDragReleaseWrongErr(const Item& item) {
    sendHome(item);
    Func::removeShade();
}

void NO_02_01_G001::sendHome(Item card) {  // a copy: the slot that holds it is cleared first
    for (auto& held : _slots)
        if (held == card) held = nullptr;
    card->setFinalObject(nullptr);
    card->snapToTarget("origin");
}

void NO_02_01_G001::clearSlots(bool hideCards) {
    for (const auto& card : _order) {
        sendHome(card);
        if (hideCards) card->mainMc()->setVisible(false);
    }
}

void NO_02_01_G001::doneClick() {
    ModuleGame::hideReplay();
    int shown[3] = {0, 0, 0};
    bool full = true;
    for (int k = 0; k < 3; ++k) {
        const auto& card = _slots.at(static_cast<std::size_t>(k));
        // An empty first slot leaves three zeros in shown, which would satisfy both 0 + 0 = 0 and
        // 0 - 0 = 0; the separate flag full keeps that from counting as right.
        if (!card) {
            full = false;
            break;
        }
        auto txt = txtOf(card->mainMc());
        shown[k] = txt ? std::atoi(txt->text().c_str()) : 0;
    }
    // The order of the slots matters in a subtraction: 11 - 4 = 7 and 11 - 7 = 4 both pass, while
    // 4 - 11 = 7 fails because the left side is -7.
    const bool sentence = _addtion == 0 ? shown[2] == shown[0] + shown[1] : shown[2] == shown[0] - shown[1];
    if (full && sentence) right();
    else wrong();
}

// The holder stands in for the avatar while the reaction plays, on frame 1 for right and 2 for
// wrong, so the avatar is hidden here and shown again in done. Without a holder the avatar is left
// as it is.
void NO_02_01_G001::feedback(int frame) {
    auto holder = std::dynamic_pointer_cast<rt::Clip>(getChildByName("avatar_mc"));
    if (!holder) return;
    if (avatar()) avatar()->setVisible(false);
    holder->gotoAndStop(frame);
    holder->setVisible(true);
    std::weak_ptr<rt::Clip> weakHolder = holder;
    auto done = weakCallback(*this, [weakHolder](NO_02_01_G001& g, const rt::Args&) {
        if (auto h = weakHolder.lock()) {
            Func::stopAnimation(h, 1);
            h->setVisible(false);
        }
        if (g.avatar()) g.avatar()->setVisible(true);
    });
    ModuleGame::playToEnd(childClip(holder, "m"), done);
}

void NO_02_01_G001::right() {
    Func::addShade();
    setShown(questionSpeech(), false);
    feedback(1);
    playRightAudio();
}

void NO_02_01_G001::playRightAudio() {
    if (_praises.empty()) _praises = utils::Random::find(PRAISES, PRAISE_COUNT);
    // With five praises, _rightNum 3 picks index 3, 5 gives index 0 and a new draw, and 7 gives
    // index 2. The list is filled above because an empty one would make this divide by zero.
    const std::size_t at = static_cast<std::size_t>(_rightNum) % _praises.size();
    // Round again in a new order once every praise has been said.
    if (at == 0 && _rightNum > 0) _praises = utils::Random::find(PRAISES, PRAISE_COUNT);
    auto praise = childBox(_praises.at(at));
    std::weak_ptr<rt::Container> weakPraise = praise;
    auto after = weakCallback(*this, [weakPraise](NO_02_01_G001& g, const rt::Args&) {
        // Counted once the praise is over, so the index chosen above belongs to the answer being
        // praised. The cards go home hidden here and are shown again by arrived after the next
        // deal.
        ++g._rightNum;
        setShown(g.getChildByName("box"), false);
        g.clearSlots(true);
        setShown(weakPraise.lock(), false);
        auto character = std::dynamic_pointer_cast<rt::Clip>(g.getChildByName("awayMc"));
        if (!character) return g.gameEveryEnd(true);
        std::weak_ptr<rt::Clip> weakCharacter = character;
        Delay::handleClip(character, {}, {}, false, weakCallback(g, [weakCharacter](NO_02_01_G001& game, const rt::Args&) {
                              if (auto c = weakCharacter.lock()) {
                                  c->setVisible(false);
                                  Func::stopAnimation(c, 1);
                                  auto p = std::dynamic_pointer_cast<rt::Container>(c->getChildByName("p"));
                                  if (auto inner = p ? std::dynamic_pointer_cast<rt::Clip>(p->getChildByName("fla")) : nullptr)
                                      inner->play();
                              }
                              game.gameEveryEnd(true);
                          }));
    });
    if (!praise) {
        after();
        return;
    }
    praise->setVisible(true);
    ModuleGame::showClip(praise, after);
}

// Neither the numbers nor _rightNum change and gameEveryEnd isn't called, so the learner answers
// the same question again.
void NO_02_01_G001::wrong() {
    setShown(questionSpeech(), false);
    Func::addShade();
    auto speech = childBox(WRONG_SPEECH);
    setShown(speech, true);
    feedback(2);
    auto after = weakCallback(*this, [](NO_02_01_G001& g, const rt::Args&) { g.afterWrong(); });
    if (speech) ModuleGame::showClip(speech, after);
    else after();
}

void NO_02_01_G001::afterWrong() {
    // The cards go home but stay visible for the next try. _addtion is unchanged, so
    // questionSpeech finds the very speech that wrong hid.
    clearSlots(false);
    Func::removeShade();
    setShown(getChildByName(WRONG_SPEECH), false);
    auto speech = questionSpeech();
    if (!speech) return;
    setShown(speech->getChildByName("btnDone"), true);
    speech->setVisible(true);
    ModuleGame::showClip(speech, {}, false);
    ModuleGame::showReplay({speech->name()});
}

void NO_02_01_G001::show() {
    bool stored = true;
    for (const auto& card : _order) stored = stored && !ModuleGame::storedText(card->name()).empty();
    if (!stored) return fillTopic(0);
    for (const auto& card : _order) {
        // Roles and addends come back card by card: stored 4 as add0, 7 as add1 and 11 as sum1
        // give _add0 = 4 and _add1 = 7; the 11 isn't copied because number() adds it up again.
        const std::string r = ModuleGame::storedText(card->name() + "attr");
        _roles[card.get()] = r;
        const int n = std::atoi(ModuleGame::storedText(card->name()).c_str());
        if (r == "add0") _add0 = n;
        if (r == "add1") _add1 = n;
    }
    _addtion = ModuleGame::storedText(name() + "addtion") == "1" ? 1 : 0;
    fillTopic(1);
}

// Works as a chain of callbacks: the hand moves to the card, carry takes both to the slot, and
// next calls this method for the following slot. After slot 2 the hand is hidden and the game
// pauses.
void NO_02_01_G001::showRightResult(const std::string& r, int k) {
    Item card;
    for (const auto& candidate : _order)
        if (role(candidate) == r) card = candidate;
    auto spot = slot(k);
    auto hand = mcHand;
    if (!card || !spot || !hand) return;
    const auto& clip = card->mainMc();
    hand->setVisible(true);
    const rt::Point grab{clip->x() + clip->width() / 2, clip->y() + clip->height() / 2};
    std::weak_ptr<rt::Clip> weakClip = clip;
    std::weak_ptr<rt::DisplayObject> weakSpot = spot;
    auto carry = weakCallback(*this, [weakClip, weakSpot, r, k](NO_02_01_G001& g, const rt::Args&) {
        auto c = weakClip.lock();
        auto s = weakSpot.lock();
        if (!c || !s || !g.mcHand) return;
        // The targets below are in the game's own coordinates, so the card and the hand become its
        // direct children; the hand is added second to lie above the card.
        g.addChild(c);
        g.addChild(g.mcHand);
        const rt::Point to = g.globalToLocal(s->localToGlobal({0, 0}));
        const rt::Point centre = centreOf(*s, g);
        // The card's own point goes to the slot's origin while the hand goes to the slot's centre;
        // equal durations keep the two moving together.
        utils::Tween::to(rt::Value(c), HAND_SECONDS, rt::Value::dict({{"x", to.x}, {"y", to.y}}));
        // In a subtraction slots 0, 1 and 2 take sum1, add0 and add1, so 4 and 7 are laid out as
        // 11 - 4 = 7.
        const std::array<std::string, 3> order =
            g._addtion == 0 ? std::array<std::string, 3>{"add0", "add1", "sum1"} : std::array<std::string, 3>{"sum1", "add0", "add1"};
        auto next = weakCallback(g, [order, k](NO_02_01_G001& game, const rt::Args&) {
            if (k < 2) return game.showRightResult(order.at(static_cast<std::size_t>(k + 1)), k + 1);
            if (game.mcHand) game.mcHand->setVisible(false);
            game.sendGamePauseEvent();
        });
        utils::Tween::to(rt::Value(g.mcHand), HAND_SECONDS,
                         rt::Value::dict({{"x", centre.x}, {"y", centre.y}, {"onComplete", rt::Value(next)}}));
    });
    utils::Tween::to(rt::Value(hand), HAND_SECONDS, rt::Value::dict({{"x", grab.x}, {"y", grab.y}, {"onComplete", rt::Value(carry)}}));
}

void NO_02_01_G001::saveGameData() {
    for (const auto& card : _order) {
        auto txt = txtOf(card->mainMc());
        // init leaves the card texts empty, so a save before the first deal stops here and writes
        // nothing.
        if (!txt || txt->text().empty()) return;
        ModuleGame::storeText(card->name(), txt->text());
        ModuleGame::storeText(card->name() + "attr", role(card));
    }
    ModuleGame::storeText(name() + "addtion", std::to_string(_addtion));
}

}  // namespace lorvane::data::games
