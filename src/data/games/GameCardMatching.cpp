/*
 * Plays a pair-finding card game in which one card of the top row and one of the bottom row are
 * opened and compared by their pair key. `init` sorts the cards into rows by name prefix, merges
 * the text and sound lists into `topicOptions` and deals the cards, over two screens if asked.
 * Taps run through `tapCard` and `afterCardSound`; a second card leads on to `pairDone` or
 * `closeWrongPair`, which clear the shared selection (`_first`, `_second`, `_last`, `_open`) and
 * lower the shade. With `gameModelling` set, a hand plays the first pair along the same path.
 */
#include "src/data/games/GameCardMatching.hpp"

#include <algorithm>
#include <utility>

#include "runtime/event/MouseEvent.hpp"
#include "runtime/event/TimerEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/TweenEx.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::weakCallback;

namespace {

constexpr const char* NAME = "GameCardMatching";

// True only if every column holds a matching pair, judged by the names without their first letter:
// t1 t2 t3 over b1 b2 b3 gives true, t1 t3 t2 over the same row gives false. One matching column
// among others is therefore accepted. Empty rows count as paired, which is why `layOut` checks the
// size first.
bool allPaired(const std::vector<GameCardMatching::Card>& tops, const std::vector<GameCardMatching::Card>& bottoms) {
    for (std::size_t i = 0; i < tops.size() && i < bottoms.size(); ++i)
        if (tops[i]->name().substr(1) != bottoms[i]->name().substr(1)) return false;
    return true;
}

// The order is by characters, not by number, so "t10" comes before "t2". It decides which tops go
// on the first screen of a split game.
void byName(std::vector<GameCardMatching::Card>& cards) {
    std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });
}

// Sorting the places from left to right makes index i of a row mean column i, which the comparison
// in `allPaired` relies on.
void byX(std::vector<rt::Point>& places) {
    std::stable_sort(places.begin(), places.end(), [](const rt::Point& a, const rt::Point& b) { return a.x < b.x; });
}

}  // namespace

void GameCardMatching::onCreate() {
    GameRoot::onCreate();
    _flashTimer = rt::make<rt::Timer>(FLASH_MS);
    // The timers hold weak callbacks, so a tick that comes after the game is gone does nothing.
    _flashTimer->addEventListener(rt::TimerEvent::TIMER, weakCallback(*this, [](GameCardMatching& g, const rt::Args&) { g.flash(); }));
    // One repeat, in milliseconds. `afterCardSound` sets the delay again before each run, because
    // `delayWrong` can still be changed through its property after this point.
    _closeTimer = rt::make<rt::Timer>(delayWrong * 1000, 1);
    _closeTimer->addEventListener(rt::TimerEvent::TIMER_COMPLETE,
                                  weakCallback(*this, [](GameCardMatching& g, const rt::Args&) { g.closeWrongPair(); }));
    auto hand = getHand(Global::HAND_START_LEFT);
    hand->setVisible(false);
}

void GameCardMatching::describe(rt::ClassBuilder<GameCardMatching>& b) {
    using G = GameCardMatching;
    // The accessors are used after `describe` has returned, so they capture the member pointer by
    // value; `b` is captured by reference only for the registration calls made here.
    const auto clip = [&b](const char* name, rt::Ptr<rt::Clip> G::*member) {
        b.property(name, [member](G& g) { return rt::Value(g.*member); },
                   [member](G& g, const rt::Value& v) { g.*member = v.as<rt::Clip>(); });
    };
    clip("helpMC", &G::helpMC);
    b.property("needFlicker", [](G& g) { return g.needFlicker; }, [](G& g, const rt::Value& v) { g.needFlicker = v.toBool(); })
        .property("wrongAudio", [](G& g) { return g.wrongAudio; }, [](G& g, const rt::Value& v) { g.wrongAudio = v.toString(); })
        .property("delayWrong", [](G& g) { return g.delayWrong; }, [](G& g, const rt::Value& v) { g.delayWrong = v.toNumber(); });
    b.field("splitScreen", &G::splitScreen);
    clip("animation", &G::animation);
    b.field("topicOptions", &G::topicOptions);
    b.field("topFilltxts", &G::topFilltxts);
    b.field("bottomFilltxts", &G::bottomFilltxts);
    b.field("topAudios", &G::topAudios);
    b.field("bottomAudios", &G::bottomAudios);
    b.field("audios", &G::audios);
    b.property("pairsFound", [](G& g) { return g._found; })
        .method("tapCard", [](G& g, const rt::Args& a) {
            // A call without arguments, or with something that is not a clip, is ignored.
            if (auto card = a.empty() ? nullptr : a[0].as<rt::Clip>()) g.tapCard(card);
            return rt::Value();
        });
}

// ---- set-up

void GameCardMatching::init() {
    std::vector<Card> tops;
    std::vector<Card> bottoms;
    for (const auto& child : children()) {
        auto card = std::dynamic_pointer_cast<rt::Clip>(child);
        if (!card || card->name() == "people") continue;
        // This comes before the prefix test, so clips that are not cards are halted on frame 1
        // too; only `people` is left as it is.
        Func::stopAnimation(card, 1);
        if (card->name().starts_with('t')) tops.push_back(card);
        else if (card->name().starts_with('b')) bottoms.push_back(card);
        else continue;
        card->setButtonMode(true);
    }
    setEveryBoutNumber(1);
    std::vector<rt::Point> topPlaces;
    std::vector<rt::Point> bottomPlaces;
    // Places are recorded only up to the shorter row, before the cards are sorted by name. Top and
    // bottom places need not correspond here, since `layOut` sorts each list by x. Frame 2 is the
    // closed side of a card and frame 1 the open one.
    for (std::size_t i = 0; i < tops.size() && i < bottoms.size(); ++i) {
        for (auto* row : {&tops, &bottoms}) (*row)[i]->gotoAndStop(2);
        topPlaces.push_back({tops[i]->x(), tops[i]->y()});
        bottomPlaces.push_back({bottoms[i]->x(), bottoms[i]->y()});
    }
    byName(tops);
    byName(bottoms);
    const int pairs = static_cast<int>(std::min(tops.size(), bottoms.size()));
    applyLists(pairs);

    const bool split = splitScreen.isDict();
    // Number of pairs on the first screen, kept within 0 and `pairs` so that the iterator range
    // taken from `tops` below stays valid. Without a split it equals `pairs`: the first screen is
    // then the whole table.
    _s1 = split ? std::clamp(splitScreen.asDict().get("s1").toInt(), 0, pairs) : pairs;
    if (!split) splitScreen = rt::Value::dict({{"numScreen", 1}, {"s1", pairs}});
    std::vector<Card> firstTops;
    std::vector<Card> firstBottoms;
    if (split) {
        if (animation) Func::stopAnimation(animation, 1);
        for (const auto* row : {&tops, &bottoms})
            for (const auto& card : *row) card->setVisible(false);
        firstTops.assign(tops.begin(), tops.begin() + _s1);
        // The bottoms are chosen by pair key rather than by position, so that each top on the
        // first screen can be solved there.
        for (const auto& top : firstTops)
            for (const auto& bottom : bottoms)
                if (pairOf(bottom) == pairOf(top)) firstBottoms.push_back(bottom);
        const auto without = [](std::vector<Card>& row, const std::vector<Card>& taken) {
            std::erase_if(row, [&](const Card& c) { return std::ranges::find(taken, c) != taken.end(); });
        };
        without(tops, firstTops);
        without(bottoms, firstBottoms);
        // Takes the first n places off the list and leaves the rest for the second screen. With 5
        // pairs and `s1` 2, the first screen gets 2 places per row and 3 remain.
        const auto cut = [](std::vector<rt::Point>& places, std::size_t n) {
            n = std::min(n, places.size());
            std::vector<rt::Point> first(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(n));
            places.erase(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(n));
            return first;
        };
        layOut(firstTops, firstBottoms, cut(topPlaces, firstTops.size()), cut(bottomPlaces, firstBottoms.size()));
        for (const auto* row : {&firstTops, &firstBottoms})
            for (const auto& card : *row) card->setVisible(true);
    }
    // The remaining cards on the remaining places: the whole table without a split, else the second
    // screen, hidden for now.
    layOut(tops, bottoms, std::move(topPlaces), std::move(bottomPlaces));
    if (!split) {
        firstTops = std::exchange(tops, {});
        firstBottoms = std::exchange(bottoms, {});
    }
    _firstScreen = firstTops;
    _firstScreen.insert(_firstScreen.end(), firstBottoms.begin(), firstBottoms.end());
    // First-screen cards come first, in descending name order, then the second screen in its
    // shuffled order. The front of `_tops` is thus a card that is visible at the start, which
    // `demonstrate` needs: of t1, t2 and t3 it picks t3.
    const auto row = [](std::vector<Card> first, const std::vector<Card>& second) {
        std::sort(first.begin(), first.end(), [](const auto& a, const auto& b) { return a->name() > b->name(); });
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    _tops = row(firstTops, tops);
    _bottoms = row(firstBottoms, bottoms);

    _listeners.clear();
    for (const auto* row : {&_tops, &_bottoms})
        for (const auto& card : *row) {
            card->setMouseChildren(false);
            card->setButtonMode(true);
            // The callback holds the card weakly; a strong pointer would make the card own a
            // listener that owns the card.
            std::weak_ptr<rt::Clip> weakCard = card;
            _listeners.emplace_back(card->addEventListener(
                rt::MouseEvent::CLICK, weakCallback(*this, [weakCard](GameCardMatching& g, const rt::Args&) {
                    if (auto c = weakCard.lock()) g.tapCard(c);
                })));
        }
    GameRoot::init();
    limitQuestions(_bottoms.size(), "pairs");
}

// Makes sure `topicOptions` has a dictionary for each of t1 to t`pairs`, then spreads the parallel
// lists over them, replacing values already there.
void GameCardMatching::applyLists(int pairs) {
    if (!topicOptions.isDict()) topicOptions = rt::Value::dict();
    auto& options = topicOptions.asDict();
    for (int k = 1; k <= pairs; ++k) {
        const std::string key = "t" + std::to_string(k);
        if (!options.get(key).isDict()) options.set(key, rt::Value::dict());
    }
    const std::pair<const rt::Value*, const char*> lists[] = {
        {&topFilltxts, "top_txt"}, {&bottomFilltxts, "bottom_txt"}, {&topAudios, "top_audio"},
        {&bottomAudios, "bottom_audio"}, {&audios, "audio"}};
    for (const auto& [list, field] : lists) {
        // A list counts only if it has exactly one entry per pair. With 4 pairs, a list of 3 is
        // ignored as a whole, while in a list of 4 the entry at index 0 goes to t1 and the one at
        // index 3 to t4.
        if (!list->isList() || static_cast<int>(list->asList().size()) != pairs) continue;
        for (int k = 1; k <= pairs; ++k)
            options.get("t" + std::to_string(k)).asDict().set(field, list->asList()[static_cast<std::size_t>(k - 1)]);
    }
}

// Shuffles both rows in place and puts card i on the i-th place from the left. The rows are
// references, so the caller sees the dealt order afterwards. If all columns match, reshuffling the
// tops alone is enough to break the alignment.
void GameCardMatching::layOut(std::vector<Card>& tops, std::vector<Card>& bottoms, std::vector<rt::Point> topPlaces,
                              std::vector<rt::Point> bottomPlaces) {
    byX(topPlaces);
    byX(bottomPlaces);
    utils::Random::disorder(tops, true);
    utils::Random::disorder(bottoms, true);
    // A single pair cannot leave its column; the cap keeps any unlucky draw from spinning for ever.
    for (int tries = 0; tops.size() > 1 && allPaired(tops, bottoms) && tries < MAX_RESHUFFLES; ++tries)
        utils::Random::disorder(tops, true);
    const auto place = [](const std::vector<Card>& cards, const std::vector<rt::Point>& places) {
        for (std::size_t i = 0; i < cards.size() && i < places.size(); ++i) {
            cards[i]->setX(places[i].x);
            cards[i]->setY(places[i].y);
            cards[i]->gotoAndStop(2);
        }
    };
    place(tops, topPlaces);
    place(bottoms, bottomPlaces);
}

// ---- play

std::string GameCardMatching::option(const Card& card, const char* topKey, const char* bottomKey) const {
    if (!topicOptions.isDict()) return {};
    // Both cards of a pair share the entry under the top card's key, and the row only selects the
    // field. A missing entry or field gives an empty string.
    const auto& entry = topicOptions.asDict().get(std::string("t") + pairOf(card));
    if (!entry.isDict()) return {};
    const auto& v = entry.asDict().get(isTop(card) ? topKey : bottomKey);
    return v.isNil() ? std::string() : v.toString();
}

void GameCardMatching::showText(const Card& card) const {
    auto field = std::dynamic_pointer_cast<rt::TextField>(card->getChildByName("txt"));
    if (!field) return;
    const std::string id = option(card, "top_txt", "bottom_txt");
    // An empty id clears the field, so no earlier text stays on the card.
    field->setText(id.empty() ? std::string() : text::FillText::fill(id));
}

// Raises the shade first, so each way out must see to lowering it: at once when the last card is
// tapped again, after the sound when a card of the same row replaces the open one, and otherwise
// through `afterCardSound` or the verdict it starts.
void GameCardMatching::tapCard(const Card& card) {
    Func::addShade();
    card->gotoAndStop(1);
    // A second tap on the open card closes it and leaves nothing selected.
    if (card == _last) {
        card->gotoAndStop(2);
        showText(card);
        _open = 0;
        _first = _second = _last = nullptr;
        Func::removeShade();
        return;
    }
    ++_open;
    const std::string sound = option(card, "top_audio", "bottom_audio");
    // Two cards of one row can never be a pair, so the new card takes the place of the open one.
    // Tapping t1 and then t3 raises `_open` to 2, closes t1, makes t3 `_first` and sets `_open`
    // back to 1, with no verdict.
    if (_open == 2 && _first && isTop(_first) == isTop(card)) {
        _first->gotoAndStop(2);
        showText(_first);
        _first = card;
        _open = 1;
        showText(card);
        _last = card;
        TemplateSound::effect(NAME, sound, [] { Func::removeShade(); });
        return;
    }
    if (_open == 1) {
        _first = card;
    } else {
        _second = card;
        _right = _first && pairOf(card) == pairOf(_first);
        if (_right) setHelpFlag(true);
    }
    showText(card);
    _last = card;
    TemplateSound::effect(NAME, sound, later(*this, [](GameCardMatching& g) { g.afterCardSound(); }));
}

void GameCardMatching::afterCardSound() {
    // During the demonstration the first opened card sends the hand on to its partner.
    // `_handMovedOn` limits this to one time; later single cards fall through to the last branch,
    // which only lowers the shade. The search runs over the bottoms because `demonstrate` opens a
    // top.
    if (gameModelling && !_handMovedOn && _open == 1) {
        _handMovedOn = true;
        auto partner = std::ranges::find_if(_bottoms, [this](const Card& c) { return pairOf(c) == pairOf(_first); });
        if (partner == _bottoms.end()) return;
        Card target = *partner;
        handOnto(target, later(*this, [target](GameCardMatching& g) {
                     g.tapCard(target);
                     if (g.hand()) g.hand()->setVisible(false);
                 }));
        return;
    }
    if (_open == 2 && _right) {
        character("right");
        TemplateSound::speech(NAME, option(_first, "audio", "audio"), later(*this, [](GameCardMatching& g) {
                                  if (!g.needFlicker) return g.pairDone();
                                  // The count must restart for each pair, or the next flicker
                                  // would already be over at its first tick.
                                  g._flashTicks = 0;
                                  g._flashTimer->reset();
                                  g._flashTimer->start();
                              }));
    } else if (_open == 2) {
        setHelpFlag(false);
        character("wrong");
        TemplateSound::effect(NAME, wrongAudio, later(*this, [](GameCardMatching& g) {
                                  g.gameEveryEnd(false);
                                  // Seconds become milliseconds, with negative values raised to 0:
                                  // 1.5 gives 1500. The shade stays up until `closeWrongPair`
                                  // runs, so the two open cards remain on view meanwhile.
                                  g._closeTimer->setDelay(std::max(0.0, g.delayWrong * 1000));
                                  g._closeTimer->reset();
                                  g._closeTimer->start();
                              }));
    } else {
        Func::removeShade();
    }
}

void GameCardMatching::character(const char* verdict) {
    if (!_people) return;
    _people->gotoAndStop(verdict);
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(_people->getChildByName(verdict))) utils::Delay::handleClip(clip);
}

void GameCardMatching::characterRest() {
    if (_people) _people->gotoAndStop(1);
}

// Odd ticks make the pair half transparent and even ticks opaque: 0.5, 1, 0.5 and so on. At
// `FLASH_TICKS` the timer stops and the pair is settled.
void GameCardMatching::flash() {
    ++_flashTicks;
    const double alpha = _flashTicks % 2 == 1 ? 0.5 : 1;
    for (const auto& card : {_first, _second})
        if (card) card->setAlpha(alpha);
    if (_flashTicks < FLASH_TICKS) return;
    _flashTimer->stop();
    _flashTimer->reset();
    pairDone();
}

void GameCardMatching::pairDone() {
    // The pair is copied before `gameEveryEnd` runs, so the cards hidden below are the ones just
    // judged.
    const Card first = _first;
    const Card second = _second;
    gameEveryEnd(true);
    if (gameModelling && !_demoDone) {
        _demoDone = true;
        TemplateSound::effect(NAME, "nowYouTry", later(*this, [](GameCardMatching& g) {
                                  // The blocker laid by `demonstrate` stays until this callback.
                                  // Exchanging it for null keeps `gc` from removing it a second
                                  // time.
                                  if (g._startBlocker) Func::removeModuleItem(std::exchange(g._startBlocker, nullptr));
                                  if (g.helpMC) g.showHelp(true);
                              }));
    }
    Func::removeShade();
    _last = nullptr;
    ++_found;
    for (const auto& card : {first, second})
        if (card) card->setVisible(false);
    _open = 0;
    _first = _second = nullptr;
    characterRest();
    // Both tests need the raised count and the cleared selection. With 5 pairs and `s1` 2, the
    // second pair brings the next screen and the fifth hides the help button; without a split the
    // last pair does both.
    if (_found == static_cast<int>(_bottoms.size())) showHelp(false);
    if (_found == _s1) changeScreen();
}

void GameCardMatching::closeWrongPair() {
    for (const auto& card : {_first, _second})
        if (card) {
            card->gotoAndStop(2);
            showText(card);
        }
    _open = 0;
    // `_last` must be cleared as well, or the next tap on that card would count as closing it
    // instead of opening it.
    _first = _second = _last = nullptr;
    Func::removeShade();
    characterRest();
}

void GameCardMatching::changeScreen() {
    if (!animation) return showAllButFirstScreen();
    animation->setVisible(true);
    // The remaining cards appear only after the animation has ended and has been taken off its
    // parent.
    utils::Delay::handleClip(animation, {}, {}, false, weakCallback(*this, [](GameCardMatching& g, const rt::Args&) {
                                 g.animation->setVisible(false);
                                 if (auto parent = g.animation->parent()) parent->removeChild(g.animation);
                                 g.showAllButFirstScreen();
                             }));
}

void GameCardMatching::showAllButFirstScreen() {
    // The order matters: everything is shown, then the first screen, whose pairs are solved by
    // now, is hidden again. Without a split `_firstScreen` holds all cards, so the table stays
    // empty.
    for (const auto* row : {&_tops, &_bottoms})
        for (const auto& card : *row) card->setVisible(true);
    for (const auto& card : _firstScreen) card->setVisible(false);
}

void GameCardMatching::showHelp(bool show) const {
    if (auto help = GamePanel::child("btnHelp")) help->call(show ? "show" : "hide");
}

// ---- life cycle

void GameCardMatching::start() {
    _people = std::dynamic_pointer_cast<rt::Clip>(getChildByName("people"));
    if (helpMC) {
        Func::doContainer(helpMC, 1, 0);
        if (auto panel = GamePanel::panel())
            panel->set("arrHelpObj", rt::Value::dict({{"obj", rt::Value::list({helpMC})},
                                                      {"point", rt::Value::list({rt::Value::dict({{"x", 0}, {"y", 0}})})}}));
    }
    if (!gameModelling) {
        if (_people && helpMC) {
            _people->setButtonMode(true);
            // A click on the character is passed on to the help button, which is looked up at the
            // time of the click, so nothing happens if there is none.
            _listeners.emplace_back(_people->addEventListener(rt::MouseEvent::CLICK, rt::Callback::from([] {
                if (auto help = std::dynamic_pointer_cast<rt::EventDispatcher>(GamePanel::child("btnHelp")))
                    help->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
            })));
        }
        if (helpMC) showHelp(true);
    } else {
        demonstrate();
    }
    GameRoot::start();
}

// Starts the modelled pair: after the "watchMe" sound the hand goes to a top card and taps it,
// `afterCardSound` leads it to the partner, and `pairDone` hands the game over.
void GameCardMatching::demonstrate() {
    _startBlocker = Func::getMask(0, 0);
    Func::addModuleItem(_startBlocker);
    TemplateSound::effect(NAME, "watchMe", later(*this, [](GameCardMatching& g) {
                              if (g._tops.empty()) return;
                              Card card = g._tops.front();
                              g.handOnto(card, later(g, [card](GameCardMatching& game) { game.tapCard(card); }));
                          }));
}

void GameCardMatching::handOnto(const Card& card, std::function<void()> then) {
    auto mcHand = getHand();
    addChild(mcHand);  // on top of the cards
    Func::addShade();
    mcHand->setVisible(true);
    std::weak_ptr<rt::Clip> weakCard = card;
    utils::TweenEx::to(mcHand, card, rt::Callback::from([weakCard, then = std::move(then)] {
                           auto c = weakCard.lock();
                           if (!c) return;
                           // The card opens as the hand arrives, before the click sound; `then`
                           // usually calls `tapCard`, which sets the same frame again without
                           // harm.
                           c->gotoAndStop(1);
                           TemplateSound::effect(NAME, "sfxClickShort", then);
                       }),
                       rt::Value::dict({{"moveObjAlign", "tc"}, {"toObjAlign", "cc"}}));
}

void GameCardMatching::gameEnd() {
    Func::removeShade();
    showHelp(false);
    GameRoot::gameEnd();
}

void GameCardMatching::gc() {
    if (auto audio = Global::audio()) audio->stopAllAudio();
    if (helpMC)
        if (auto help = GamePanel::child("btnHelp")) {
            help->call("hide");
            if (help->has("gc")) help->call("gc");
        }
    _listeners.clear();
    if (_startBlocker) Func::removeModuleItem(std::exchange(_startBlocker, nullptr));
    _tops.clear();
    _bottoms.clear();
    _firstScreen.clear();
    _first = _second = _last = nullptr;
    topicOptions = rt::Value::dict();
    // A stopped timer cannot call `pairDone` or `closeWrongPair` on the rows and selection emptied
    // above. Both timers must exist here, so `onCreate` has to have run.
    _flashTimer->stop();
    _closeTimer->stop();
    GameRoot::gc();
}

}  // namespace lorvane::data::games
