/*
 * Turns the children of a game symbol into a tap-to-explore game. init sorts the clips into groups
 * by initial and ties them together by number, so myGameLogic can go from a tapped clip to its
 * partners through one zero-based index k. A tap starts sound, character and animation side by
 * side under a shade, and their end callbacks meet through three flags that the next tap resets.
 * The end of the sound, joined with the animation or followed by the karaoke, leads through
 * nowYouTry to complete, which counts the item. init has to fill the groups before start, because
 * the demonstration taps the first item.
 */
#include "src/data/games/GameClickToHear.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/data/games/TemplateSound.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"
#include "src/utils/WeakCallback.hpp"

namespace lorvane::data::games {

using utils::Func;
using utils::weakCallback;

namespace {

constexpr const char* NAME = "GameClickToHear";

// Reads the digits after the initial: "m12" gives 12, and a name without digits gives 0. The name
// needs at least one character; init sees to that for its groups by passing over unnamed clips.
int number(const rt::Clip& clip) { return std::atoi(clip.name().c_str() + 1); }

// Gives null for a null clip, for a clip without children and for a first child that is no text
// field, so callers need just one check.
rt::Ptr<rt::TextField> firstField(const rt::Ptr<rt::Clip>& clip) {
    return clip && clip->numChildren() > 0 ? std::dynamic_pointer_cast<rt::TextField>(clip->children().front()) : nullptr;
}

}  // namespace

void GameClickToHear::describe(rt::ClassBuilder<GameClickToHear>& b) {
    using G = GameClickToHear;
    // The accessors outlive this call, so they hold the member pointer by value; the builder is
    // used by reference only while describe runs.
    const auto yes = [&b](const char* name, bool G::*member) {
        b.property(name, [member](G& g) { return g.*member; }, [member](G& g, const rt::Value& v) { g.*member = v.toBool(); });
    };
    yes("showHelp", &G::showHelp);
    yes("txtHide", &G::txtHide);
    b.property("kaFillFlag", [](G& g) { return g.kaFillFlag; }, [](G& g, const rt::Value& v) { g.kaFillFlag = v.toString(); });
    yes("cardInCard", &G::cardInCard);
    yes("shifoutianchong", &G::shifoutianchong);
    // The getter builds a new dict, so changing x or y in what it returned does not move the
    // point; a whole dict has to be assigned. A value that is no dict is ignored.
    b.property("beginPoint", [](G& g) { return rt::Value::dict({{"x", g.beginPoint.x}, {"y", g.beginPoint.y}}); },
               [](G& g, const rt::Value& v) {
                   if (v.isDict()) g.beginPoint = {v.asDict().get("x").toNumber(), v.asDict().get("y").toNumber()};
               })
        .property("txtFormat", [](G& g) { return rt::Value(g.txtFormat); },
                  [](G& g, const rt::Value& v) {
                      // A value of another type leaves the old format in place, so this setter
                      // cannot make txtFormat null; init and fillText dereference it unchecked.
                      if (auto f = v.as<rt::TextFormat>()) g.txtFormat = f;
                  });
    b.field("topicOptions", &G::topicOptions);
    b.field("audios", &G::audios);
    b.field("filltxts", &G::filltxts);
    b.field("uncontrolledList", &G::uncontrolledList);
    b.method("help", [](G& g, const rt::Args&) { return g.help(), rt::Value(); })
        .method("myGameLogic", [](G& g, const rt::Args& a) {
            // From a script this method takes the event, not the clip: the tapped clip is the
            // event's current target. Without an event, or with a target that is no clip, nothing
            // happens.
            auto event = a.empty() ? nullptr : a[0].as<rt::Event>();
            if (auto clip = event ? std::dynamic_pointer_cast<rt::Clip>(event->currentTarget()) : nullptr) g.myGameLogic(clip);
            return rt::Value();
        });
}

void GameClickToHear::onCreate() {
    GameRoot::onCreate();
    getHand(Global::HAND_START_LEFT)->setVisible(false);
}

// Comparing numbers puts "m10" after "m9"; comparing the names as text would put it before "m2".
bool GameClickToHear::biJiao(const rt::Clip& a, const rt::Clip& b) { return number(a) < number(b); }

// ---- set-up

void GameClickToHear::init() {
    // The character is looked up first so that the loop below can pass over it; neither it nor the
    // hand is stopped at frame 1.
    _people = std::dynamic_pointer_cast<rt::Clip>(getChildByName("people"));
    txtFormat->color = FILL_COLOR;
    // The groups start empty so that a second init does not list a clip twice.
    _items.clear();
    _texts.clear();
    _animations.clear();
    _karaokes.clear();
    _listeners.clear();
    const auto uncontrolled = [this](const std::string& name) {
        if (!uncontrolledList.isList()) return false;
        return std::ranges::any_of(uncontrolledList.asList(), [&](const rt::Value& v) { return v.toString() == name; });
    };
    for (const auto& child : children()) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
        if (!clip || clip == _people || clip == hand() || clip->name().empty()) continue;
        if (!uncontrolled(clip->name())) Func::stopAnimation(clip, 1);
        std::vector<Clip>* group = nullptr;
        // The initial alone decides the group, so a child that has nothing to do with the items
        // must not begin with m, t, a or k. Clips with other initials have been stopped above and
        // are otherwise left alone.
        switch (clip->name()[0]) {
            case 'm': group = &_items; break;
            case 't': group = &_texts; break;
            case 'a': group = &_animations; break;
            case 'k': group = &_karaokes; break;
            default: continue;
        }
        group->push_back(clip);
        if (group != &_items && group != &_texts) continue;
        // Items and texts stop at frame 1 even when uncontrolledList names them, because frame 2
        // is what shows them as explored.
        Func::stopAnimation(clip, 1);
        clip->setButtonMode(true);
        clip->setMouseChildren(false);
        // The clip holds its own listener, so a strong pointer in the closure would keep the clip
        // alive through itself.
        std::weak_ptr<rt::Clip> weakClip = clip;
        _listeners.emplace_back(clip->addEventListener(rt::MouseEvent::CLICK, weakCallback(*this, [weakClip](GameClickToHear& g, const rt::Args&) {
                                                           if (auto c = weakClip.lock()) g.myGameLogic(c);
                                                       })));
    }
    const auto byNumber = [](const Clip& a, const Clip& b) { return biJiao(*a, *b); };
    // _items is read by position and the other groups by number. After sorting, both agree as long
    // as the items are numbered 1 to N without a gap: "m3" then stands at _items[2], and its
    // partners are "t3", "a3" and "k3".
    for (auto* group : {&_items, &_animations, &_texts, &_karaokes}) std::ranges::stable_sort(*group, byNumber);

    if (!topicOptions.isDict()) topicOptions = rt::Value::dict();
    const std::size_t n = _items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const auto& item = _items[k];
        item->set("clicked", false);
        item->set("counted", false);
        if (auto mark = item->getChildByName("checkMark")) mark->setVisible(false);
        const std::string key = "m" + std::to_string(k + 1);
        // A missing or malformed entry becomes an empty dict, which the asDict call below relies
        // on.
        if (!topicOptions.asDict().get(key).isDict()) topicOptions.asDict().set(key, rt::Value::dict());
        auto& entry = topicOptions.asDict().get(key).asDict();
        // A list counts only when it is exactly as long as the items, and then it overwrites what
        // the entry had. With four items, a list of three sounds is ignored as a whole, not used
        // for the first three.
        for (const auto& [list, field] : {std::pair{&audios, "audio"}, std::pair{&filltxts, "txt"}})
            if (list->isList() && list->asList().size() == n) entry.set(field, list->asList()[k]);
    }
    for (std::size_t k = 0; k < n; ++k) {
        auto text = groupClip(_texts, k);
        if (!text) continue;
        text->set("counted", false);
        if (auto field = firstField(text)) {
            // With txtHide the field stays blank until fillText writes the words at a tap, which
            // happens in fill mode.
            if (txtHide) field->setText("");
            else text::FillText::fill(option(k, "txt"), field);
        }
    }
    for (const auto& clip : _karaokes) clip->setVisible(false);
    // A single animation clip does not switch the mode on: it stays where the symbol put it, and
    // taps neither move nor play it.
    _animationMode = _animations.size() > 1;
    if (_animationMode) {
        for (const auto& clip : _animations) {
            // Parked 100 beyond the right and bottom edges until a tap moves the clip to
            // beginPoint.
            clip->setX(rt::Stage::WIDTH + 100);
            clip->setY(rt::Stage::HEIGHT + 100);
        }
    }
    _fillMode = _texts.size() > 2;
    setEveryBoutNumber(1);
    GameRoot::init();
    limitQuestions(_items.size(), "items");
}

// Gives nil when the options, the item's entry or the key is missing, so callers can ask for an
// optional setting without checking first. Index 0 reads the entry "m1".
rt::Value GameClickToHear::option(std::size_t k, const char* key) const {
    if (!topicOptions.isDict()) return {};
    const auto& entry = topicOptions.asDict().get("m" + std::to_string(k + 1));
    return entry.isDict() ? entry.asDict().get(key) : rt::Value();
}

std::string GameClickToHear::soundOf(std::size_t k) const {
    const rt::Value audio = option(k, "audio");
    return audio.isNil() ? std::string() : audio.toString();
}

// Searches by number because partners are optional: with "t1" and "t3" alone, k = 1 gives null and
// k = 2 gives "t3", where a lookup by position would give the wrong clip. Of two clips with the
// same number the first one wins.
GameClickToHear::Clip GameClickToHear::groupClip(const std::vector<Clip>& group, std::size_t k) const {
    for (const auto& clip : group)
        if (number(*clip) == static_cast<int>(k + 1)) return clip;
    return nullptr;
}

// "m5" gives 4. The lower limit of 1 keeps a name without a number from becoming -1 and wrapping
// to a huge index; such a clip stands for the first item.
std::size_t GameClickToHear::numberOf(const Clip& clip) const { return static_cast<std::size_t>(std::max(1, number(*clip)) - 1); }

void GameClickToHear::toFrame2(const Clip& clip) const {
    if (cardInCard) Func::stopAnimation(clip, 2);
    else clip->gotoAndStop(2);
}

// ---- life cycle

void GameClickToHear::start() {
    if (showHelp)
        if (auto help = GamePanel::child("btnHelp")) {
            help->call("show");
            // The old hook is saved once per run. If start ran again and saved it anew, it would
            // save this game's own hook, and gc could not give the button back its first one.
            if (!_helpHooked) {
                _replacedHelpHook = help->get("onClickFunc");
                _helpHooked = true;
            }
            help->set("onClickFunc", rt::Value(weakCallback(*this, [](GameClickToHear& g, const rt::Args&) { g.help(); })));
        }
    if (_people) {
        _people->setVisible(true);
        _people->setMouseChildren(false);
        _people->setButtonMode(true);
        _listeners.emplace_back(_people->addEventListener(
            rt::MouseEvent::CLICK, weakCallback(*this, [](GameClickToHear& g, const rt::Args&) { g.help(); })));
    }
    if (gameModelling) demonstrate();
    GameRoot::start();
}

// Plays the first item as if tapped: the "watchMe" sound, then the hand's move, then the click
// sound, then the same myGameLogic a real tap calls. Each step starts in the callback of the one
// before.
void GameClickToHear::demonstrate() {
    if (_items.empty()) return;
    Func::addShade();
    auto hand = getHand();
    addChild(hand);
    hand->setVisible(true);
    TemplateSound::effect(NAME, "watchMe", later(*this, [](GameClickToHear& g) {
                              const Clip item = g._items.front();
                              // The middle is right for a clip whose origin is its top left
                              // corner: x = 100 and width = 60 send the hand to 130.
                              const rt::Point centre{item->x() + item->width() / 2, item->y() + item->height() / 2};
                              utils::Tween::to(rt::Value(g.hand()), Global::HAND_MOVE_DURATION,
                                               rt::Value::dict({{"x", centre.x}, {"y", centre.y},
                                                                {"onComplete", rt::Callback::from(later(g, [item](GameClickToHear& game) {
                                                                     game.hand()->setVisible(false);
                                                                     TemplateSound::effect(NAME, "sfxClickShort", {});
                                                                     game.myGameLogic(item);
                                                                 }))}}));
                          }));
}

// Calls `then` at once except for the first item of a demonstration. There the prompt plays under
// its own shade, and `then` waits for its end. _demoSpoken is set before the sound starts, so a
// second call meanwhile does not play it again.
void GameClickToHear::nowYouTry(std::function<void()> then) {
    if (!gameModelling || _demoSpoken || currentIndex() > 0) return then();
    _demoSpoken = true;
    Func::addShade();
    TemplateSound::effect(NAME, "nowYouTry", [then = std::move(then)] {
        Func::removeShade();
        then();
    });
}

void GameClickToHear::readerGame() {
    GameRoot::readerGame();
    // As a double, n - 1 is -1 for an empty game; the unsigned size would wrap to a huge number
    // and show the button. With four items, help comes back at index 0, 1 and 2 but not at 3.
    const double n = static_cast<double>(_items.size());
    if (isRander()) {
        if (showHelp && currentIndex() < n - 1) showHelpButton(true);
    } else {
        showHelpButton(false);
    }
}

void GameClickToHear::showHelpButton(bool show) const {
    if (auto help = GamePanel::child("btnHelp")) help->call(show ? "show" : "hide");
}

void GameClickToHear::gc() {
    // Taps are cut off first, so that none can start new sounds or delays while the running ones
    // are being stopped.
    _listeners.clear();
    utils::Delay::clearAllDelay();
    if (auto audio = Global::audio()) audio->stopAllAudio();
    if (hand()) utils::Tween::killTweensOf(rt::Value(hand()));
    // The exchange empties the saved hook as it hands it back, so the game keeps no hold on it
    // afterwards.
    if (_helpHooked)
        if (auto help = GamePanel::child("btnHelp")) help->set("onClickFunc", std::exchange(_replacedHelpHook, rt::Value()));
    _helpHooked = false;
    // This has to come before _flashing is cleared, since that list is what tells which clips help
    // is fading.
    for (const auto& clip : _flashing) utils::Tween::killTweensOf(rt::Value(clip));
    _items.clear();
    _texts.clear();
    _animations.clear();
    _karaokes.clear();
    _flashing.clear();
    topicOptions = rt::Value::dict();
    _people = nullptr;
    GameRoot::gc();
}

// ---- play

void GameClickToHear::myGameLogic(const Clip& tapped) {
    const std::size_t k = numberOf(tapped);
    // A text may have a number without an item: "t5" beside four items gives k = 4 and is ignored.
    if (k >= _items.size()) return;
    const Clip item = _items[k];
    const Clip text = groupClip(_texts, k);
    if (auto audio = Global::audio()) audio->repeatSoundStop();
    Func::addShade();
    showHelpButton(false);
    // "clicked" is set as the tap begins and steers help; "counted" belongs to the scoring and is
    // settled in complete.
    item->set("clicked", true);
    _soundOver = _animationOver = _characterOver = false;
    const bool hasKaraoke = !option(k, "karoke").isNil() && !(option(k, "karoke").isString() && option(k, "karoke").asString().empty());
    if (_people) {
        utils::Delay::handleClip(_people, {}, {}, false, weakCallback(*this, [hasKaraoke](GameClickToHear& g, const rt::Args&) {
                                     g._characterOver = true;
                                     // If the sound still runs, soundEnded will find
                                     // _characterOver set and send the character back to frame 1
                                     // itself.
                                     if (!g._soundOver || !g._people) return;
                                     g._people->gotoAndStop(1);
                                     if (!hasKaraoke) Func::removeShade();
                                 }));
    }
    if (auto mark = item->getChildByName("checkMark")) mark->setVisible(true);
    // Counted marks: either clip of an item counts it, once.
    if (text) (tapped == text ? item : text)->set("counted", true);
    if (_animationMode) {
        if (auto animation = groupClip(_animations, k)) {
            animation->setX(beginPoint.x);
            animation->setY(beginPoint.y);
            Func::doContainer(animation, 1, 1);
            utils::Delay::handleClip(animation, {}, {}, false, weakCallback(*this, [k, tapped](GameClickToHear& g, const rt::Args&) {
                                         g.animationEnded(k, tapped);
                                     }));
        } else {
            // Set before the sound is started: the sound may end at once, and its callback
            // completes the item only if it finds this flag.
            _animationOver = true;
        }
        TemplateSound::effect(NAME, soundOf(k), later(*this, [tapped](GameClickToHear& g) {
                                  g._soundOver = true;
                                  if (g._animationOver) g.nowYouTry(later(g, [tapped](GameClickToHear& game) { game.complete(tapped); }));
                              }));
    } else {
        toFrame2(tapped);
        TemplateSound::effect(NAME, soundOf(k), later(*this, [k, tapped](GameClickToHear& g) { g.soundEnded(k, tapped); }));
    }
    // Both cards of the item turn, whichever was tapped: a tap on the item takes its text along,
    // and a tap on the text takes the item along.
    if (_fillMode) {
        toFrame2(tapped);
        if (text) toFrame2(text);
        fillText(k);
        if (tapped == text) {
            toFrame2(item);
            fillText(k);
        }
    }
}

void GameClickToHear::fillText(std::size_t k) const {
    auto field = firstField(groupClip(_texts, k));
    if (!field) return;
    text::FillText::fill(option(k, "txt"), field);
    // The format goes on after the fill, so that it covers the words just written.
    if (shifoutianchong) field->setTextFormat(*txtFormat);
}

// Together with the sound callback in myGameLogic this forms a meeting point: each sets its own
// flag and goes on only if the other's is set, so the later one completes the item.
void GameClickToHear::animationEnded(std::size_t k, const Clip& tapped) {
    if (auto animation = groupClip(_animations, k)) {
        animation->setX(rt::Stage::WIDTH + 100);
        animation->setY(rt::Stage::HEIGHT + 100);
    }
    _animationOver = true;
    if (_soundOver) nowYouTry(later(*this, [tapped](GameClickToHear& g) { g.complete(tapped); }));
}

void GameClickToHear::soundEnded(std::size_t k, const Clip& tapped) {
    _soundOver = true;
    const rt::Value karoke = option(k, "karoke");
    const bool hasKaraoke = !karoke.isNil() && !(karoke.isString() && karoke.asString().empty()) &&
                            !(karoke.isList() && karoke.asList().empty());
    // The character goes back to frame 1 here only if it has finished; otherwise its own callback
    // does that when it ends.
    if (_characterOver || !_people) {
        if (_people) _people->gotoAndStop(1);
        if (!hasKaraoke) Func::removeShade();
    } else if (!hasKaraoke) {
        if (showHelp && currentIndex() < count() - 1) showHelpButton(true);
        Func::removeShade();
    }
    // With a karaoke, completion is put off: karaoke runs after the delay and afterKaraoke calls
    // complete, so returning here keeps the item from being completed twice.
    if (hasKaraoke) {
        utils::Tween::delayedCall(KARAOKE_DELAY, rt::Callback::from(later(*this, [k, tapped](GameClickToHear& g) { g.karaoke(k, tapped); })));
        return;
    }
    nowYouTry(later(*this, [tapped](GameClickToHear& g) { g.complete(tapped); }));
}

void GameClickToHear::complete(const Clip& tapped) {
    // In animation mode the shade stays up until this point; otherwise soundEnded or afterKaraoke
    // has already lowered it.
    if (_animationMode) {
        if (_people) _people->gotoAndStop(1);
        Func::removeShade();
    }
    // Keeps repeats from scoring. A tap on "t2" has marked "m2" in myGameLogic and marks "t2"
    // below, so a later tap on either plays again but returns here.
    if (tapped->get("counted").toBool()) return;
    tapped->set("counted", true);
    gameEveryEnd(true);
}

void GameClickToHear::karaoke(std::size_t k, const Clip& tapped) {
    Func::addShade();
    const Clip clip = groupClip(_karaokes, k);
    auto field = clip ? std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("txt")) : nullptr;
    const rt::Value karoke = option(k, "karoke");
    // Runs after the highlighting. A list whose second entry is "once" goes straight on; otherwise
    // the line is spoken again, from the list's first entry or, without a list, from the item's
    // own sound.
    const auto over = later(*this, [k, tapped, clip, field, karoke](GameClickToHear& g) {
        if (field) field->setTextColor(0);
        if (karoke.isList() && karoke.asList().size() > 1 && karoke.asList()[1].toString() == "once") return g.afterKaraoke(tapped);
        const std::string again = karoke.isList() ? (karoke.asList().empty() ? std::string() : karoke.asList()[0].toString()) : g.soundOf(k);
        if (!karoke.isList() && clip) clip->setVisible(false);
        TemplateSound::speech(NAME, again, later(g, [tapped](GameClickToHear& game) { game.afterKaraoke(tapped); }));
    });
    // Without a clip or its field there is nothing to highlight, but the closing steps still run,
    // so the item is counted.
    if (!clip || !field) return over();
    clip->setVisible(true);
    text::TextKaraoke::play(karoke, field,
                            rt::Value::dict({{"color", FILL_COLOR}, {"fill", kaFillFlag}, {"click", "no"},
                                             {"onComplete", rt::Callback::from(over)}}));
}

void GameClickToHear::afterKaraoke(const Clip& tapped) {
    Func::removeShade();
    if (showHelp && currentIndex() < static_cast<double>(_items.size()) - 1) showHelpButton(true);
    complete(tapped);
}

// ---- help

void GameClickToHear::help() {
    // The items are in number order, so this finds the lowest one not yet tapped.
    auto first = std::ranges::find_if(_items, [](const Clip& item) { return !item->get("clicked").toBool(); });
    if (first == _items.end()) return;  // every item tapped: nothing to show
    showHelpButton(false);
    Func::addShade();
    // The item has to come first in the list, because flash hangs the next round on entry 0.
    _flashing = {*first};
    if (auto text = groupClip(_texts, static_cast<std::size_t>(first - _items.begin()))) _flashing.push_back(text);
    flash(HELP_FLASHES);
}

// Calls itself through the tween's end, counting down: 3, 2 and 1 each fade the clips, and 0 gives
// back the button and lowers the shade. Three fades of 0.6 seconds take about 1.8 seconds.
void GameClickToHear::flash(int left) {
    if (left == 0) {
        setGameState(true);
        showHelpButton(true);
        Func::removeShade();
        return;
    }
    for (std::size_t i = 0; i < _flashing.size(); ++i) {
        rt::Value vars = rt::Value::dict({{"alpha", HELP_ALPHA}});
        // One clip alone carries the callback. If item and text both had it, each round would
        // start two more: 2, 4, then 8 calls instead of one at a time.
        if (i == 0)
            vars.asDict().set("onComplete", rt::Callback::from(later(*this, [left](GameClickToHear& g) { g.flash(left - 1); })));
        utils::Tween::from(rt::Value(_flashing[i]), HELP_FADE, vars);
    }
}

}  // namespace lorvane::data::games
