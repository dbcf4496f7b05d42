/*
 * Runs a pair-matching game screen by screen. init sorts the cards into one Screen per screen
 * digit and notes their places; readerGame copies the next Screen into _current, and layOut
 * shuffles and shows it, at once or from the intro clip's last frame. A tap travels from tapCard
 * through the card's sound to compare, which leads to flash and pairFound for partners, or closes
 * both cards of a wrong pair. _top and _bottom hold the open cards, and _matched tells readerGame
 * when the screen is used up. The shade raised by tapCard comes down on whichever branch ends the
 * tap.
 */
#include "src/data/games/GameCardMatchingVersion2.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/text/FillText.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Random.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::weakCallback;

namespace {

constexpr const char* NAME = "GameCardMatchingVersion2";

void placeOn(const rt::Ptr<rt::Clip>& card, const rt::Point& at) {
    card->setX(at.x);
    card->setY(at.y);
}

}  // namespace

void GameCardMatchingVersion2::describe(rt::ClassBuilder<GameCardMatchingVersion2>& b) {
    using G = GameCardMatchingVersion2;
    // A flaArr that is no list becomes an empty one here, while topicOptions is kept as given and
    // tested by idOf when it is used.
    b.property("topicOptions", [](G& g) { return g.topicOptions; }, [](G& g, const rt::Value& v) { g.topicOptions = v; })
        .property("flaArr", [](G& g) { return g.flaArr; }, [](G& g, const rt::Value& v) { g.flaArr = v.isList() ? v : rt::Value::list(); })
        .property("aNormal", [](G&) { return rt::Value(aNormal); })
        .property("aRight", [](G&) { return rt::Value(aRight); })
        .property("aWrong", [](G&) { return rt::Value(aWrong); })
        .method("stopEndAnimation", [](G&, const rt::Args& a) {
            if (!a.empty()) stopEndAnimation(a[0].as<rt::Clip>());
            return rt::Value();
        });
}

void GameCardMatchingVersion2::stopEndAnimation(const rt::Ptr<rt::Clip>& clip) {
    if (clip && clip->currentFrame() == clip->totalFrames()) clip->stop();
}

std::string GameCardMatchingVersion2::idOf(const Card& card) const {
    if (!topicOptions.isDict()) return {};
    const auto& entry = topicOptions.asDict().get(card->name());
    const rt::Value id = entry.isDict() ? entry.asDict().get("txt") : rt::Value();
    return id.isNil() ? std::string() : id.toString();
}

void GameCardMatchingVersion2::init() {
    _options = std::dynamic_pointer_cast<rt::Clip>(getChildByName("mcOptions"));
    _screens.clear();
    _listeners.clear();
    _screen = _laidOut = -1;
    _matched = 0;
    std::vector<Card> tops;
    std::vector<Card> bottoms;
    int count = 0;
    if (_options)
        for (const auto& child : _options->children()) {
            auto card = std::dynamic_pointer_cast<rt::Clip>(child);
            // Three characters are the least that hold row letter, screen digit and pair digit,
            // which name()[1] and keyOf rely on.
            if (!card || card->name().size() < 3) continue;
            const char initial = card->name()[0];
            if (initial != 't' && initial != 'b') continue;
            card->setVisible(false);
            card->gotoAndStop(1);
            card->setMouseChildren(false);
            card->setButtonMode(true);
            std::weak_ptr<rt::Clip> weakCard = card;
            _listeners.emplace_back(card->addEventListener(
                rt::MouseEvent::CLICK, weakCallback(*this, [weakCard](GameCardMatchingVersion2& g, const rt::Args&) {
                    if (auto c = weakCard.lock()) g.tapCard(c);
                })));
            if (initial == 't') {
                tops.push_back(card);
                // The highest screen digit among the top cards sets the number of screens: t11,
                // t12 and t21 give 2.
                count = std::max(count, card->name()[1] - '0');
            } else {
                bottoms.push_back(card);
            }
        }
    _screens.resize(static_cast<std::size_t>(std::max(0, count)));
    for (std::size_t s = 0; s < _screens.size(); ++s) {
        const char digit = static_cast<char>('1' + s);
        for (const auto& card : tops)
            if (card->name()[1] == digit) {
                _screens[s].tops.push_back(card);
                _screens[s].topPlaces.push_back({card->x(), card->y()});
            }
        for (const auto& card : bottoms)
            if (card->name()[1] == digit) {
                _screens[s].bottoms.push_back(card);
                _screens[s].bottomPlaces.push_back({card->x(), card->y()});
            }
    }
    _people = std::dynamic_pointer_cast<rt::Clip>(getChildByName("mcPeople"));
    if (_people) {
        _people->gotoAndStop(aNormal);
        _people->setMouseChildren(false);
        if (auto normal = std::dynamic_pointer_cast<rt::Clip>(_people->getChildByName(aNormal))) normal->gotoAndPlay(1);
    }
    setEveryBoutNumber(1);
    GameRoot::init();
    limitQuestions(tops.size(), "pairs");
}

// After the base class's own step, a new screen opens if the current one is used up and another
// follows. With 3 top cards, a call at _matched 1 or 2 leaves the screen alone and one at 3 moves
// on.
void GameCardMatchingVersion2::readerGame() {
    GameRoot::readerGame();
    const bool screenDone = _screen < 0 || _matched >= static_cast<int>(_current.tops.size());
    if (!screenDone || _screen + 1 >= screens()) return;
    ++_screen;
    _matched = 0;
    // A copy, so that layOut reorders _current and leaves the stored screen as it was.
    _current = _screens[static_cast<std::size_t>(_screen)];
    const auto& intros = flaArr.isList() ? flaArr.asList() : rt::List{};
    if (intros.empty()) return layOut();
    auto intro = static_cast<std::size_t>(_screen) < intros.size() ? intros[static_cast<std::size_t>(_screen)].as<rt::Clip>() : nullptr;
    if (!intro) return layOut();
    // The script is tied to this screen's number: should the intro reach its last frame again
    // during a later screen, the numbers differ and nothing is laid out.
    const int screen = _screen;
    intro->addFrameScript(intro->totalFrames(), weakCallback(*this, [screen](GameCardMatchingVersion2& g, const rt::Args&) {
                              if (g._screen == screen && g._laidOut != screen) g.layOut();  // once, should it loop
                          }));
}

void GameCardMatchingVersion2::layOut() {
    // Set before the cards move, this bars the intro script from laying out the same screen a
    // second time.
    _laidOut = _screen;
    auto& tops = _current.tops;
    auto& bottoms = _current.bottoms;
    const auto inColumns = [&] {
        for (const auto& top : tops)
            for (const auto& bottom : bottoms)
                if (keyOf(bottom) == keyOf(top) && bottom->x() != top->x()) return false;
        return true;
    };
    // A layout that puts every pair in one column is drawn again, a bounded number of times: a screen
    // of one pair whose places share an x can never be laid out otherwise.
    for (int tries = 0; tries <= MAX_RESHUFFLES; ++tries) {
        utils::Random::disorder(tops, true);
        utils::Random::disorder(bottoms, true);
        for (std::size_t i = 0; i < tops.size() && i < _current.topPlaces.size(); ++i) {
            tops[i]->setVisible(true);
            placeOn(tops[i], _current.topPlaces[i]);
        }
        for (std::size_t i = 0; i < bottoms.size() && i < _current.bottomPlaces.size(); ++i) {
            bottoms[i]->setVisible(true);
            placeOn(bottoms[i], _current.bottomPlaces[i]);
        }
        if (!inColumns()) break;
    }
    const int n = static_cast<int>(tops.size());
    // One or two pairs leave no index between the first and the last card, and list.back() needs
    // at least one entry.
    if (n <= 2) return;
    std::vector<int> list(static_cast<std::size_t>(n - 2));
    std::iota(list.begin(), list.end(), 1);
    utils::Random::disorder(list, true);
    // The last entry of the shuffled list doubles as the random number of trades, from 1 to n-2.
    // With n = 4 the list holds 1 and 2: in the order 2, 1 it gives m = 1 and tops[2] trades; in
    // the order 1, 2 it gives m = 2 and both trade. The indices 0 and n-1 are not in the list.
    const int m = list.back();
    for (int i = 0; i < m; ++i) {
        const auto& top = tops[static_cast<std::size_t>(list[static_cast<std::size_t>(i)])];
        auto partner = std::ranges::find_if(bottoms, [&](const Card& b) { return keyOf(b) == keyOf(top); });
        if (partner == bottoms.end()) continue;
        const rt::Point a{top->x(), top->y()};
        placeOn(top, {(*partner)->x(), (*partner)->y()});
        placeOn(*partner, a);
    }
}

void GameCardMatchingVersion2::tapCard(const Card& card) {
    Func::addShade();
    // A reference, so the assignments below change _top or _bottom itself. The name picks the
    // slot, not the position, because layOut may have moved the card to the other row.
    Card& selected = card->name()[0] == 't' ? _top : _bottom;
    if (selected == card && card->currentFrame() == 2) {
        card->gotoAndStop(1);
        selected = nullptr;
        Func::removeShade();
        return;
    }
    if (selected && selected != card) selected->gotoAndStop(1);
    selected = card;
    card->gotoAndStop(2);
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(card->getChildByName("txt"))) text::FillText::fill(idOf(card), field);
    TemplateSound::effect(NAME, idOf(card), later(*this, [](GameCardMatchingVersion2& g) { g.compare(); }));
}

// Runs after a card's sound. With one slot empty it lifts the shade and waits for the other card;
// otherwise equal keys, such as 11 for t11 and b11, make a pair.
void GameCardMatchingVersion2::compare() {
    if (!_top || !_bottom) {
        Func::removeShade();
        return;
    }
    if (keyOf(_top) == keyOf(_bottom)) {
        character(aRight);
        return flash(FLASHES);
    }
    character(aWrong);
    // Both cards stay open under the shade until this sound has ended.
    TemplateSound::effect(NAME, "tryAgain", later(*this, [](GameCardMatchingVersion2& g) {
                              for (const auto& card : {g._top, g._bottom})
                                  if (card) card->gotoAndStop(1);
                              g._top = g._bottom = nullptr;
                              Func::removeShade();
                          }));
}

// The label serves as the frame of _people and as the name of the clip in that frame. Without such
// a clip the character stays on the frame, as nothing would signal an end.
void GameCardMatchingVersion2::character(const char* label) {
    if (!_people) return;
    _people->gotoAndStop(label);
    auto clip = std::dynamic_pointer_cast<rt::Clip>(_people->getChildByName(label));
    if (!clip) return;
    utils::Delay::handleClip(clip, {}, {}, false, weakCallback(*this, [](GameCardMatchingVersion2& g, const rt::Args&) {
                                 if (!g._people) return;
                                 g._people->gotoAndStop(aNormal);
                                 if (auto normal = std::dynamic_pointer_cast<rt::Clip>(g._people->getChildByName(aNormal))) normal->gotoAndPlay(1);
                             }));
}

// Plays one flash and passes left - 1 on, so 3, 2, 1 reach pairFound at 0, after about 3 x 0.6 =
// 1.8 seconds. onComplete hangs on the top card's tween alone; on both, the count would run down
// twice.
void GameCardMatchingVersion2::flash(int left) {
    if (left == 0) return pairFound();
    utils::Tween::from(rt::Value(_top), FLASH_SECONDS,
                       rt::Value::dict({{"alpha", FLASH_ALPHA},
                                        {"onComplete", rt::Callback::from(later(*this, [left](GameCardMatchingVersion2& g) { g.flash(left - 1); }))}}));
    utils::Tween::from(rt::Value(_bottom), FLASH_SECONDS, rt::Value::dict({{"alpha", FLASH_ALPHA}}));
}

void GameCardMatchingVersion2::pairFound() {
    for (const auto& card : {_top, _bottom})
        if (card) card->setVisible(false);
    _top = _bottom = nullptr;
    // Raised before gameEveryEnd, because readerGame compares it with the screen's top cards to
    // decide on the next screen.
    ++_matched;
    setGameState(true);
    Func::removeShade();
    gameEveryEnd(true);
}

void GameCardMatchingVersion2::gc() {
    _listeners.clear();
    _screens.clear();
    _current = {};
    _top = _bottom = nullptr;
    _people = nullptr;
    GameRoot::gc();
}

}  // namespace lorvane::data::games
