/*
 * Plays the sounds of a list of ids while a highlight spreads over the field's text. A run ends
 * the other colouring karaokes, starts the sounds and tweens a counter in the options record;
 * updates colour up to that counter, and the tween's end leads to a short hold, then the event,
 * the restored text and the completion callback. A run can be undone at any point without that
 * callback, which is how a replay begins. A static registry holds the karaokes strongly, grouped
 * by field, and removal only flags them until gc lets them go.
 */
#include "src/text/TextKaraoke.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "runtime/audio/Sound.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/text/UbbDecoder.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/TalkingManager.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::text {
namespace {

using utils::Func;
using utils::Tween;

std::vector<std::string> idList(const rt::Value& ids) {
    if (!ids.isList()) return TextFieldCommon::split(ids.isNil() ? std::string() : ids.toString(), '|');
    std::vector<std::string> list;
    for (const auto& id : ids.asList()) list.push_back(id.toString());
    return list;
}

/// A text that ends with a line break, real or written as in the language files ("\n", "\r").
bool endsWithBreak(const std::string& text) {
    if (text.empty()) return false;
    const char last = text.back();
    if (last == '\r' || last == '\n') return true;
    // UbbDecoder::decode later turns a written backslash with n or r into a line break, so it
    // counts as one here. The casts are needed because tolower is undefined for negative char
    // values.
    return text.size() >= 2 && text[text.size() - 2] == '\\' && (std::tolower(static_cast<unsigned char>(last)) == 'n' ||
                                                                 std::tolower(static_cast<unsigned char>(last)) == 'r');
}

// An empty children value leaves the container's setting for its children as it is; clear uses
// this, while start and endActions set both.
void setPointer(const rt::Ptr<rt::DisplayObject>& object, bool self, std::optional<bool> children) {
    if (!object) return;
    object->setMouseEnabled(self);
    if (auto box = std::dynamic_pointer_cast<rt::Container>(object); box && children) box->setMouseChildren(*children);
}

/// The hub's shared karaoke set-up for a speech clip (`speech`, `func`, `isReplay`, `arr`).
void speechKaraObj(const rt::Value& settings) {
    auto karaoke = Global::speechKaraoke();
    if (!karaoke) return;
    // Comes before the checks below, so a call with no usable settings still stops the running
    // speech.
    karaoke->clear();
    if (!settings.isDict()) return;
    const rt::Dict& s = settings.asDict();
    auto clip = s.get("speech").as<rt::Container>();
    auto txt = clip ? clip->get("txt").as<rt::TextField>() : nullptr;
    if (!txt) return;
    auto txtHit = clip->getChildByName("txtHit");
    if (txtHit) {
        const int hitAt = clip->getChildIndex(txtHit.get()), txtAt = clip->getChildIndex(txt.get());
        // Puts txtHit directly above txt. Taking it from below shifts txt down by one: from 1 with
        // txt at 3, the right index is 3; from 5, it is 4.
        clip->setChildIndex(txtHit, hitAt < txtAt ? txtAt : txtAt + 1);
        txtHit->setWidth(txt->width());
        txtHit->setHeight(txt->height());
    }
    txt->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
    const std::vector<std::string> ids = s.has("arr") ? idList(s.get("arr")) : TextFieldCommon::split(clip->name(), '$');
    karaoke->setUpSpeech(txt, txtHit, ids, s.get("func"));
    if (!s.has("isReplay") || s.get("isReplay").toBool()) karaoke->replay();
}

}  // namespace

TextKaraoke::TextKaraoke(const rt::Value& ids, rt::Ptr<rt::TextField> field, const rt::Value& options)
    : _id(idList(ids)), _type(std::move(field)), _param(options.isDict() ? options : rt::Value::dict()) {
    rt::Dict& o = this->options();
    _clickFunc = o.get("clickFunc");
    auto hit = o.get("hit").as<rt::DisplayObject>();
    _hit = hit ? hit : std::static_pointer_cast<rt::DisplayObject>(_type);
    // Held weakly only: a hit object such as the subtitle keeps its karaoke, not the other way round.
    o.remove("hit");
    if (!o.has("fill")) o.set("fill", "yes");
    o.set("isWeak", o.has("isWeak") ? o.get("isWeak").toBool() : true);
}

TextKaraoke::~TextKaraoke() = default;

void TextKaraoke::onCreate() {
    // The callbacks capture weakly because this object stores them itself; a strong capture would
    // keep it alive for good.
    std::weak_ptr<TextKaraoke> weak = std::static_pointer_cast<TextKaraoke>(shared_from_this());
    _replayHandler = rt::Callback::from([weak] {
        if (auto me = weak.lock()) me->replay();
    });
    _holdEnd = rt::Callback::from([weak] {
        if (auto me = weak.lock()) me->holdEnded();
    });
    _sayEndHandler = rt::Callback::from([] {});
    addEventListener(SAY_END, _sayEndHandler);

    auto hit = this->hit();
    auto hitBox = std::dynamic_pointer_cast<rt::Container>(hit);
    if (hit && clickable()) {
        if (hitBox) {
            hitBox->setMouseChildren(false);
            hitBox->setButtonMode(true);
        }
        hit->addEventListener(rt::MouseEvent::CLICK, _replayHandler);
    }
    // A clip or the subtitle names the karaoke it replays; the one it named before is ended quietly.
    if (hitBox) {
        // Must come before the field is filled: clear puts the older karaoke's HTML back, which
        // would overwrite the new text if both use one field.
        auto previous = hitBox->get("karaoke").as<TextKaraoke>();
        if (previous && previous.get() != this && !previous->_isRemove) {
            previous->clearEvent();
            previous->clear();
        }
        hitBox->set("karaoke", rt::Value(shared_from_this()));
    }

    _onComplete = options().get("onComplete");
    if (_type) {
        _type->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
        if (options().get("fill").toString() != "no") fillField();
        _oldTextFormat = _type->defaultTextFormat();
        _textFormat = _type->defaultTextFormat();
        const double color = options().get("color").toNumber();
        // NaN and 0 both fall back to DEFAULT_COLOR, so plain black cannot be chosen.
        _textFormat.color = std::isnan(color) || color == 0 ? DEFAULT_COLOR : static_cast<std::uint32_t>(color);
        _originHtmlText = _type->htmlText();
    }

    auto& entries = registry();
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const Registered& r) { return r.field.lock() == _type; });
    if (entry == entries.end()) entry = entries.insert(entries.end(), Registered{_type, {}});
    entry->karaokes.push_back(std::static_pointer_cast<TextKaraoke>(shared_from_this()));
}

void TextKaraoke::describe(rt::ClassBuilder<TextKaraoke>& b) {
    b.property("name", [](TextKaraoke& k) { return rt::Value(k._name); })
        .property("isRemove", &TextKaraoke::isRemove, &TextKaraoke::setIsRemove)
        .property("onComplete", &TextKaraoke::onComplete, &TextKaraoke::setOnComplete)
        .property("param", [](TextKaraoke& k) { return k._param; })
        .method("start", [](TextKaraoke& k, const rt::Args&) { k.start(); return rt::Value(); })
        .method("replay", [](TextKaraoke& k, const rt::Args&) { k.replay(); return rt::Value(); })
        .method("clear", [](TextKaraoke& k, const rt::Args&) { k.clear(); return rt::Value(); })
        .method("removeEvent", [](TextKaraoke& k, const rt::Args&) { k.removeEvent(); return rt::Value(); })
        .method("clearEvent", [](TextKaraoke& k, const rt::Args&) { k.clearEvent(); return rt::Value(); });
}

void TextKaraoke::install() {
    // Made from an empty id on a field that is never shown; each speech clip sets it up anew.
    Global::speechKaraokeSlot().install([] { return rt::Ptr<rt::Object>(rt::make<TextKaraoke>("", rt::make<rt::TextField>())); });
    Global::speechKaraObjHook = speechKaraObj;
}

rt::Ptr<TextKaraoke> TextKaraoke::play(const rt::Value& ids, const rt::Ptr<rt::TextField>& field, const rt::Value& options) {
    auto karaoke = rt::make<TextKaraoke>(ids, field, options);
    karaoke->_name = ids.toString();
    if (!karaoke->options().get("noStart").toBool()) karaoke->start();
    // Callbacks run by start may have made a newer karaoke on this field or emptied the registry;
    // the newest listed one is returned, else the one made here.
    const auto made = field ? list(*field) : std::vector<rt::Ptr<TextKaraoke>>{};
    return made.empty() ? karaoke : made.back();
}

// ---- running

void TextKaraoke::start() {
    if (_isRemove || !_type) return;
    const auto keep = shared_from_this();
    // Walks a copy, since the callbacks run by endActions may add or remove karaokes. One in its
    // end hold has its flag off and is left to finish.
    for (const auto& entry : std::vector(registry()))
        for (const auto& other : entry.karaokes)
            if (other.get() != this && !other->_isRemove && other->tweenObjStart() && other->_type && other->_type->stage()) {
                other->clear();
                other->endActions();
            }
    if (_isRemove) return;  // another's callback may have removed this one

    // Taken anew at each start, so clear restores text changed since creation. A run still
    // colouring must be cleared first, as replay does, or its highlight would be taken for plain
    // text.
    _originHtmlText = _type->htmlText();
    double soundLength = 0;
    // Sounds of 2000 and 3000 ms give 6000, and the tween below lasts 6 - 0.5 = 5.5 s: both sounds
    // and the pause between them. The last pause covers the end hold. Ids without a sound add
    // nothing.
    for (const auto& id : _id)
        if (auto sound = std::dynamic_pointer_cast<rt::Sound>(Func::getBankSound(id))) soundLength += sound->length() + SOUND_PAUSE;
    rt::Dict& o = options();
    o.set("soundLength", soundLength);
    if (clickable()) setPointer(hit(), false, false);
    utils::TalkingManager::playMouth = true;
    playSounds();

    o.set("typeLength", _type->length());
    o.set("jishu", 1);
    _coloured = 0;
    std::weak_ptr<TextKaraoke> weak = std::static_pointer_cast<TextKaraoke>(keep);
    Tween::to(_param, soundLength / 1000 - END_HOLD,
              rt::Value::dict({{"jishu", _type->length()},
                               {"ease", Tween::easeNormal()},
                               {"onUpdate", rt::Callback::from([weak] {
                                    if (auto me = weak.lock()) me->colour();
                                })},
                               {"onComplete", rt::Callback::from([weak] {
                                    if (auto me = weak.lock()) me->colouringEnded();
                                })}}));
    setTweenStart(true);
}

void TextKaraoke::playSounds() {
    auto audio = Global::audio();
    if (!audio || _id.empty()) return;
    const bool weak = options().get("isWeak").toBool();
    const rt::Value first = rt::Value::dict({{"isOverlap", !weak}, {"isWeak", weak}});
    if (_id.size() == 1) {
        audio->playSound(_id.front(), {}, first);
        return;
    }
    rt::Value rest = rt::Value::list();
    for (std::size_t i = 1; i < _id.size(); ++i) rest.asList().push_back(_id[i]);
    // For ids a, b and c, a is played alone and its callback hands over b and c as one list. The
    // callback captures no karaoke.
    audio->playSound(_id.front(), rt::Value(rt::Callback::from([rest, weak] {
                         if (auto player = Global::audio())
                             player->playSound(rest, {},
                                               rt::Value::dict({{"delayBeforeSnd", true}, {"isOverlap", weak}, {"isWeak", weak}}));
                     })),
                     first);
}

void TextKaraoke::stopSounds() const {
    auto audio = Global::audio();
    if (!audio) return;
    for (const auto& id : _id) audio->stopAudioByName(id, true);
}

void TextKaraoke::colour(bool force) {
    if (!_type) return;
    // A counter of 12.7 colours 12 characters, 0 to 11, and 12.9 on the next frame changes
    // nothing. The clamp covers a text shortened during the run.
    const int count = std::clamp(static_cast<int>(std::floor(options().get("jishu").toNumber())), 0, _type->length());
    // Most frames of a long reading colour no new character: the field is not laid out again for them.
    if (count > 0 && (force || count != _coloured)) _type->setTextFormat(_textFormat, 0, count);
    _coloured = count;
}

void TextKaraoke::colouringEnded() {
    // Forced, so that the whole text gets the highlight even when the count has not moved since
    // the last update.
    colour(true);
    setTweenStart(false);
    Tween::delayedCall(END_HOLD, _holdEnd);
}

void TextKaraoke::holdEnded() {
    const auto keep = shared_from_this();
    dispatchEvent(SAY_END);
    // Clearing comes before the completion callback, because a callback that starts this karaoke
    // again would otherwise have its new run stopped at once.
    clear();
    endActions();
}

void TextKaraoke::endActions() {
    if (clickable()) setPointer(hit(), true, true);
    Func::runFunc(_onComplete);
}

void TextKaraoke::replay() {
    if (_isRemove) return;
    const auto keep = shared_from_this();
    // Brings the plain text back before start reads it as the original.
    clear();
    Func::runFunc(_clickFunc);
    start();
}

// Runs neither SAY_END nor _onComplete; callers that want the callback add endActions.
void TextKaraoke::clear() {
    if (_isRemove) return;
    if (_type) {
        _type->setDefaultTextFormat(_oldTextFormat);
        _type->setHtmlText(_originHtmlText);
    }
    Tween::killTweensOf(_param);
    Tween::killTweensOf(rt::Value(_holdEnd));
    setTweenStart(false);
    stopSounds();
    if (clickable()) setPointer(hit(), true, std::nullopt);
}

void TextKaraoke::removeEvent() {
    // The order matters: clear does nothing once _isRemove is set, and both calls need _hit to
    // give the mouse state back and detach the click.
    clear();
    clearEvent();
    _hit.reset();
    _isRemove = true;
}

// Leaves the text, the sounds and the running flag untouched; clear handles those.
void TextKaraoke::clearEvent() {
    Tween::killTweensOf(rt::Value(_holdEnd));
    Tween::killTweensOf(_param);
    auto hit = this->hit();
    if (!hit) return;
    hit->removeEventListener(rt::MouseEvent::CLICK, _replayHandler);
    if (auto box = std::dynamic_pointer_cast<rt::Container>(hit); box && clickable()) box->setButtonMode(false);
}

void TextKaraoke::gc() {
    // The copy ends with this loop, so it does not raise the use counts tested below. A karaoke
    // with a count of 2 has another owner and stays registered, since setUpSpeech can revive it.
    for (const auto& entry : std::vector(registry()))
        for (const auto& karaoke : entry.karaokes) karaoke->removeEvent();
    // A removed karaoke that only the registry still holds can never be revived: let it go.
    for (auto& entry : registry())
        std::erase_if(entry.karaokes, [](const rt::Ptr<TextKaraoke>& k) { return k->_isRemove && k.use_count() == 1; });
    std::erase_if(registry(), [](const Registered& r) { return r.karaokes.empty(); });
}

void TextKaraoke::clearAll() {
    // A copy again, as callbacks may make karaokes, which are not visited here. The removed flag
    // is read as each comes up, since an earlier callback may have set it.
    for (const auto& entry : std::vector(registry()))
        for (const auto& karaoke : entry.karaokes)
            if (!karaoke->_isRemove) {
                karaoke->clear();
                karaoke->endActions();
            }
}

void TextKaraoke::setUpSpeech(const rt::Ptr<rt::TextField>& txt, const rt::Ptr<rt::DisplayObject>& txtHit,
                              const std::vector<std::string>& ids, const rt::Value& onComplete) {
    // Must run while _type, _id and _hit are still those of the last speech, as it restores that
    // field and stops those sounds. On a removed karaoke it does nothing.
    clear();
    _type = txt;
    _oldTextFormat = txt->defaultTextFormat();
    _textFormat = txt->defaultTextFormat();
    _textFormat.color = DEFAULT_COLOR;
    _originHtmlText = txt->htmlText();
    _hit = txtHit;
    _id = ids;
    options().set("click", "no");
    _onComplete = onComplete;
    // Makes a removed karaoke usable again. Its registry entry keeps the field it was made with,
    // so list does not find it under a new txt.
    _isRemove = false;
}

// ---- state

bool TextKaraoke::tweenObjStart() const { return options().get("tweenObjStart").toBool(); }

void TextKaraoke::setTweenStart(bool running) const { options().set("tweenObjStart", running); }

bool TextKaraoke::clickable() const { return options().get("click").toString() != "no"; }

void TextKaraoke::fillField() {
    _type->setText("");
    std::string joined;
    for (const auto& id : _id) {
        const std::string text = FillText::fill(id);
        if (text.empty()) continue;
        if (!joined.empty() && !endsWithBreak(joined)) joined += " ";
        // Escaped as the language-text fill escapes, so "3 < 5 and 7 > 2" keeps its middle.
        joined += TextFieldCommon::filterSpecialChar(text);
    }
    _type->setHtmlText("<font color=\"#000000\">" + UbbDecoder::decode(joined) + "</font>");
    // Tests the shown text, so HTML made of tags alone counts as empty too. The ids, as in "a,b",
    // are then displayed in its place.
    if (_type->text().empty()) {
        std::string names;
        for (std::size_t i = 0; i < _id.size(); ++i) names += (i ? "," : "") + _id[i];
        _type->setText(names);
    }
}

// An entry whose field is gone locks to null and so matches no field.
std::vector<rt::Ptr<TextKaraoke>> TextKaraoke::list(const rt::TextField& field) {
    for (const auto& entry : registry())
        if (entry.field.lock().get() == &field) return entry.karaokes;
    return {};
}

std::vector<TextKaraoke::Registered>& TextKaraoke::registry() {
    static std::vector<Registered> entries;
    return entries;
}

}  // namespace lorvane::text
