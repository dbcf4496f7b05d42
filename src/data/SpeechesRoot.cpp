/*
 * Visits the symbol's labelled frames once in `onCreate`, files their clips in two maps and then
 * serves lookups, text changes and display calls from those maps. An empty label stands for the
 * name of the slide at the current index in Global, so the same call gives other clips once that
 * index moves. The maps hold shared pointers, which keep the clips alive while they are on no
 * parent. `showNowScreen` and `clean` work as a pair: one attaches parentless clips, the other
 * detaches them and leaves the maps as they are.
 */
#include "src/data/SpeechesRoot.hpp"

#include "runtime/display/Shape.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/load/SlideObject.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Func.hpp"

namespace lorvane::data {

void SpeechesRoot::addHitArea(rt::Clip& clip, const rt::Ptr<rt::DisplayObject>& txt) {
    // A clip met again under another label keeps the hit area it has, so repeated calls do not
    // stack shapes.
    if (clip.getChildByName("txtHit")) return;
    auto hit = rt::make<rt::Shape>();
    hit->graphics().beginFill(0x000000, 0.5);
    hit->graphics().drawRect(0, 0, 10, 10);
    hit->graphics().endFill();
    hit->setAlpha(0);
    hit->setX(txt->x());
    hit->setY(txt->y());
    // Named, so that `txtHit` finds it as the clip's field and as its child.
    hit->setName("txtHit");
    // `txt` must be a child of `clip`, as its index decides the place. Children that were above
    // `txt` move up by one, so indices read before this call may be out of date.
    clip.addChildAt(hit, clip.getChildIndex(txt.get()) + 1);
}

// The base constructor switches mouse children off, so this has to run after it; the symbol itself
// stays mouse-disabled.
SpeechesRoot::SpeechesRoot() : SymbolRoot(true) { setMouseChildren(true); }

void SpeechesRoot::describe(rt::ClassBuilder<SpeechesRoot>& b) {
    // A missing argument reads as an empty text, which is how a script's `showNowScreen()` or
    // `clean()` comes to mean the current slide.
    auto text = [](const rt::Args& a, std::size_t i) { return a.size() > i ? a[i].toString() : std::string(); };
    b.property("currentScreenSpeeches", [](SpeechesRoot& o) {
         rt::List list;
         for (const auto& clip : o.currentScreenSpeeches()) list.emplace_back(clip);
         return rt::Value(std::make_shared<rt::List>(std::move(list)));
     })
        .method("getSpeechesByName", [text](SpeechesRoot& o, const rt::Args& a) { return rt::Value(o.getSpeechesByName(text(a, 0))); })
        .method("getChildByName", [text](SpeechesRoot& o, const rt::Args& a) { return rt::Value(o.childOrSpeech(text(a, 0))); })
        .method("getSpeechText", [text](SpeechesRoot& o, const rt::Args& a) { return rt::Value(o.getSpeechText(text(a, 0))); })
        .method("setSpeechText", [text](SpeechesRoot& o, const rt::Args& a) {
            o.setSpeechText(text(a, 0), text(a, 1));
            return rt::Value();
        })
        .method("setSpeechAudio", [text](SpeechesRoot& o, const rt::Args& a) {
            o.setSpeechAudio(text(a, 0), a.size() > 1 ? a[1] : rt::Value());
            return rt::Value();
        })
        .method("showNowScreen", [text](SpeechesRoot& o, const rt::Args& a) { o.showNowScreen(text(a, 0)); return rt::Value(); })
        .method("clean", [text](SpeechesRoot& o, const rt::Args& a) { o.clean(text(a, 0)); return rt::Value(); })
        .method("replayKalaok", [](SpeechesRoot& o, const rt::Args&) { o.replayKalaok(); return rt::Value(); });
}

void SpeechesRoot::onCreate() {
    SymbolRoot::onCreate();
    for (const auto& label : currentLabels()) {
        // The children of a frame can be read only while the playhead stands on it, so the jump
        // comes before the loop over them.
        gotoAndStop(label.frame);
        Frame entry{label.frame, {}};
        for (int i = 0; i < numChildren(); ++i) {
            auto clip = std::dynamic_pointer_cast<rt::Clip>(getChildAt(i));
            if (!clip) continue;
            entry.clips.push_back(clip);
            // A clip `T1$2` under the label `s3` is filed as `_speechesList["T1"]["s3"]`. A name
            // without "$" goes into the frame's list alone.
            if (const auto at = clip->name().find('$'); at != std::string::npos)
                _speechesList[clip->name().substr(0, at)][label.name] = clip;
            // The hit area becomes a child of the clip, not of the symbol, so the running loop
            // over `numChildren()` is not disturbed.
            if (auto txt = clip->getChildByName("txt")) addHitArea(*clip, txt);
        }
        // If two frames carry the same label, the later one replaces the earlier one's list.
        _speechesFrame[label.name] = std::move(entry);
    }
    gotoAndStop(1);
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

std::string SpeechesRoot::currentLabel() const {
    const auto& slides = Global::moduleSlide();
    const int index = Global::idSldObj();
    if (index < 0 || index >= static_cast<int>(slides.size())) return {};
    return slides[static_cast<std::size_t>(index)]->name();
}

// Null means an unknown label, as opposed to a known frame without clips. The pointer stays valid
// after `onCreate`, the one place that fills the map.
const std::vector<rt::Ptr<rt::Clip>>* SpeechesRoot::clipsOf(const std::string& label) const {
    auto it = _speechesFrame.find(label.empty() ? currentLabel() : label);
    return it == _speechesFrame.end() ? nullptr : &it->second.clips;
}

std::vector<rt::Ptr<rt::Clip>> SpeechesRoot::currentScreenSpeeches() const {
    const auto* clips = clipsOf("");
    return clips ? *clips : std::vector<rt::Ptr<rt::Clip>>{};
}

rt::Ptr<rt::Clip> SpeechesRoot::getSpeechesByName(const std::string& name) const {
    if (const auto* clips = clipsOf(""))
        for (const auto& clip : *clips)
            if (clip->name() == name) return clip;
    return nullptr;
}

rt::Ptr<rt::Clip> SpeechesRoot::speechByPrefix(const std::string& prefix) const {
    auto byPrefix = _speechesList.find(prefix);
    if (byPrefix == _speechesList.end()) return nullptr;
    auto byLabel = byPrefix->second.find(currentLabel());
    return byLabel == byPrefix->second.end() ? nullptr : byLabel->second;
}

rt::Ptr<rt::DisplayObject> SpeechesRoot::childOrSpeech(const std::string& name) const {
    if (auto own = getChildByName(name)) return own;
    return getSpeechesByName(name);
}

// An empty result can mean no such clip, no `txt` text field in it, or a field without text.
std::string SpeechesRoot::getSpeechText(const std::string& name) const {
    auto clip = getSpeechesByName(name);
    auto txt = clip ? std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("txt")) : nullptr;
    return txt ? txt->text() : std::string();
}

void SpeechesRoot::setSpeechText(const std::string& name, const std::string& text) {
    auto clip = getSpeechesByName(name);
    if (auto txt = clip ? std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("txt")) : nullptr) txt->setText(text);
}

void SpeechesRoot::setSpeechAudio(const std::string& name, const rt::Value& audio) {
    auto clip = getSpeechesByName(name);
    if (!clip) return;
    if (!audio.isList()) {
        clip->set("audio", audio.toString());
        return;
    }
    std::string joined;
    // The separator is put in before an id once something has been joined: the list a, b, c gives
    // `a$b$c`, and an empty list gives an empty text.
    for (const auto& id : audio.asList()) joined += (joined.empty() ? "" : "$") + id.toString();
    clip->set("audio", joined);
}

void SpeechesRoot::showNowScreen(const std::string& label) {
    const auto* clips = clipsOf(label);
    if (!clips) return;
    for (const auto& clip : *clips) {
        // Done before the parent check, so that clips already on screen get their button back too.
        if (auto button = clip->getChildByName("btnContinue")) button->setVisible(true);
        if (clip->parent()) continue;
        utils::Func::addModuleItem(clip);
        for (int i = 0; i < clip->numChildren(); ++i) {
            auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildAt(i));
            // The field's name is the key handed to `FillText`, so fields named "instance..." keep
            // their text and height.
            if (!field || field->name().starts_with("instance")) continue;
            text::FillText::fill(rt::Value(field->name()), field);
            // Measured after the fill, since height and line count depend on the new text: 3 lines
            // with a text height of 60 give 64.5.
            field->setHeight(field->textHeight() + 1.5 * field->numLines());
        }
    }
}

void SpeechesRoot::clean(const std::string& label) {
    // The loop runs over the stored list and not over a parent's children, so removing a clip does
    // not upset it.
    if (const auto* clips = clipsOf(label))
        for (const auto& clip : *clips)
            if (auto parent = clip->parent()) parent->removeChild(clip);
}

void SpeechesRoot::replayKalaok() {
    if (auto karaoke = Global::speechKaraoke()) karaoke->replay();
}

}  // namespace lorvane::data
