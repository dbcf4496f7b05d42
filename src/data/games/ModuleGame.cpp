/*
 * Runs speeches, answer feedback and small helpers for module games as stateless functions over a
 * game's display tree. A speech passes from `showSpeech`, which clears the box and waits, to
 * `showSpeech2`, which finds the clip, fills its text and hands a settings dictionary to the
 * shared karaoke through `Global::speechKaraObj`. Deferred steps that need the game or its box
 * hold it weakly, so they neither keep it alive nor touch it once it is gone.
 */
#include "src/data/games/ModuleGame.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/text/TextField.hpp"
#include "src/Global.hpp"
#include "src/data/SpeechesRoot.hpp"
#include "src/data/games/GamePanel.hpp"
#include "src/media/Audio.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/text/TextKaraoke.hpp"
#include "src/utils/Delay.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::data::games {

namespace {

rt::Value idValues(const std::vector<std::string>& ids) {
    rt::List list;
    for (const auto& id : ids) list.emplace_back(id);
    return rt::Value::list(std::move(list));
}

// An empty result is meaningful: `showSpeech2` then falls back to the clip's own ids as the
// sounds.
std::vector<std::string> textsOf(const rt::Value& v) {
    std::vector<std::string> texts;
    if (v.isList())
        for (const auto& entry : v.asList()) texts.push_back(entry.toString());
    else if (v.isString() && !v.toString().empty())
        texts.push_back(v.toString());
    return texts;
}

}  // namespace

rt::Ptr<rt::Container> ModuleGame::speechBox(const GameRoot& game, const std::string& box) {
    return std::dynamic_pointer_cast<rt::Container>(game.getChildByName(box.empty() ? game.screenName() + "Box" : box));
}

void ModuleGame::showSpeech(GameRoot& game, const std::string& ids, const GameSpeech& speech) {
    hideSpeech(game, speech.box);
    // The game may be gone when the delay ends. With no box named, `showSpeech2` looks the box up
    // anew, so it uses the screen current at that moment.
    std::weak_ptr<rt::Object> weak = game.weak_from_this();
    utils::Tween::delayedCall(SpeechesRoot::speechDelay, rt::Callback::from([weak, ids, speech] {
        if (auto g = std::dynamic_pointer_cast<GameRoot>(weak.lock())) showSpeech2(*g, ids, speech);
    }));
}

void ModuleGame::showSpeech2(GameRoot& game, const std::string& ids, const GameSpeech& speech) {
    auto box = speechBox(game, speech.box);
    if (!box) return;
    // With ids "A$B" the parts are A and B; the clip looked for is "A$B", or just "A" under
    // `clipByFirstId`.
    const std::vector<std::string> textIds = text::TextFieldCommon::split(ids, '$');
    if (speech.clipByFirstId) raise(box);
    auto clip = std::dynamic_pointer_cast<rt::Container>(
        box->getChildByName(speech.clipByFirstId && !textIds.empty() ? textIds.front() : ids));
    if (!clip) return;
    clip->setVisible(true);
    fillClip(clip, speech.txt, textIds);
    const std::vector<std::string>& sounds = speech.audio.empty() ? textIds : speech.audio;
    rt::Callback then = speech.then;
    // `hideAfter` counts only for a speech read with sound, since the end of the sound triggers
    // it. The box is hidden before the caller's continuation, so whatever that continuation shows
    // is not hidden again by this step.
    if (speech.sound && speech.hideAfter) {
        std::weak_ptr<rt::Container> weakBox = box;
        then = rt::Callback::from([weakBox, after = speech.then] {
            if (auto b = weakBox.lock()) b->setVisible(false);
            if (after) after();
        });
    }
    Global::speechKaraObj(rt::Value::dict({{"speech", rt::Value(clip)},
                                           {"func", then ? rt::Value(then) : rt::Value()},
                                           {"isReplay", speech.sound},
                                           {"arr", idValues(sounds)}}));
    // Without sound there is no ending to wait for, so the continuation runs at once, ahead of the
    // replay button's change.
    if (!speech.sound && speech.then) speech.then();
    if (speech.replay) showReplay(sounds);
    else hideReplay();
}

void ModuleGame::hideSpeech(const GameRoot& game, const std::string& box) {
    auto speeches = speechBox(game, box);
    // With no box the call stops here, leaving the replay button and any playing audio as they
    // are.
    if (!speeches) return;
    for (const auto& child : speeches->children()) child->setVisible(false);
    hideReplay();
    if (auto audio = Global::audio()) audio->stopAllAudio();
}

void ModuleGame::prepareSpeechBox(const rt::Ptr<rt::Container>& box) {
    if (!box) return;
    for (const auto& child : box->children()) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
        auto txt = clip ? std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("txt")) : nullptr;
        // Children that are not clips, or have no text field `txt`, are skipped.
        if (!txt) continue;
        txt->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
        SpeechesRoot::addHitArea(*clip, txt);
    }
}

void ModuleGame::prepareSpeechBox(const GameRoot& game) { prepareSpeechBox(speechBox(game)); }

GameSpeech ModuleGame::speechOf(const rt::Args& args, std::size_t from) {
    // Positions past the end read as an empty `Value`, so callers may leave off trailing
    // arguments. With `from` 1, `args[0]` holds the ids and sound comes from `args[1]`.
    const auto arg = [&](std::size_t i) { return from + i < args.size() ? args[from + i] : rt::Value(); };
    GameSpeech speech;
    speech.sound = arg(0).toBool();
    if (arg(1).isCallback()) speech.then = arg(1).asCallback();
    speech.replay = arg(2).toBool();
    if (const rt::Value options = arg(3); options.isDict()) {
        const rt::Dict& o = options.asDict();
        speech.hideAfter = o.get("hideAfter").toBool();
        speech.audio = textsOf(o.get("audio"));
        // Only a real string is taken; otherwise `txt` stays empty and `fillClip` shows the texts
        // of the ids.
        if (o.get("txt").isString()) speech.txt = o.get("txt").toString();
    }
    return speech;
}

void ModuleGame::fillClip(const rt::Ptr<rt::Container>& clip, const std::string& txt, const std::vector<std::string>& ids) {
    if (!clip) return;
    auto field = clip->get("txt").as<rt::TextField>();
    if (!field) return;
    if (!txt.empty()) {
        field->setText(txt);
        return;
    }
    std::string text;
    // A clip named "A$B" with no ids given gets the text of A, a blank, the text of B and a blank.
    // Without a text hook only the two blanks remain.
    for (const auto& id : ids.empty() ? text::TextFieldCommon::split(clip->name(), '$') : ids)
        text += (Global::fillTextHook ? Global::fillTextHook(id) : std::string()) + " ";
    field->setText(text);
}

void ModuleGame::showClip(const rt::Ptr<rt::Container>& clip, const rt::Callback& then, bool start,
                          const std::vector<std::string>& ids) {
    // A missing clip ends the call without running `then`, unlike in `feedback` and `playToEnd`.
    if (!clip) return;
    clip->setVisible(true);
    rt::Value settings = rt::Value::dict({{"speech", rt::Value(clip)}, {"func", then ? rt::Value(then) : rt::Value()}, {"isReplay", start}});
    if (!ids.empty()) settings.asDict().set("arr", idValues(ids));
    Global::speechKaraObj(settings);
}

void ModuleGame::clearKaraoke() {
    if (auto karaoke = Global::speechKaraoke<text::TextKaraoke>()) karaoke->clear();
}

void ModuleGame::showReplay(const std::vector<std::string>& ids) {
    auto button = GamePanel::child("btnAudioReplay");
    if (!button) return;
    // The button is driven by member name, and it has its ids before it is shown.
    button->set("audioName", idValues(ids));
    if (button->has("show")) button->call("show");
}

void ModuleGame::hideReplay() {
    if (auto button = GamePanel::child("btnAudioReplay"); button && button->has("hide")) button->call("hide");
}

void ModuleGame::feedback(GameRoot& game, int frame, const rt::Callback& then) {
    auto mc = std::dynamic_pointer_cast<rt::Clip>(game.getChildByName("avatar_mc"));
    // Without the feedback clip the continuation still runs, so the game's flow does not stop
    // here.
    if (!mc) {
        if (then) then();
        return;
    }
    // The jump comes before `m` is looked up below, so the child found belongs to the chosen
    // frame.
    mc->gotoAndStop(frame);
    mc->setVisible(true);
    if (game.avatar()) game.avatar()->setVisible(false);
    std::weak_ptr<rt::Object> weak = game.weak_from_this();
    // The ending fetches the clip again from the game instead of holding it. If the game is gone,
    // `then` is dropped too.
    const auto done = rt::Callback::from([weak, then] {
        auto g = std::dynamic_pointer_cast<GameRoot>(weak.lock());
        if (!g) return;
        if (auto c = std::dynamic_pointer_cast<rt::Clip>(g->getChildByName("avatar_mc"))) {
            utils::Func::stopAnimation(c, 1);
            c->setVisible(false);
        }
        if (g->avatar()) g->avatar()->setVisible(true);
        if (then) then();
    });
    // With no child `m` to play, the same ending goes through a delayed call of 0, so the avatar
    // comes back either way.
    if (auto m = std::dynamic_pointer_cast<rt::Clip>(mc->getChildByName("m"))) utils::Delay::handleClip(m, {}, {}, false, done);
    else utils::Tween::delayedCall(0, done);
}

void ModuleGame::playToEnd(const rt::Ptr<rt::Clip>& animation, const rt::Callback& then) {
    if (!animation) {
        if (then) then();
        return;
    }
    utils::Delay::handleClip(animation, {}, {}, false, then);
}

// The last argument makes the delay count in frames, whereas the delay in `showSpeech` is in
// seconds.
void ModuleGame::afterFrames(double frames, const rt::Callback& then) { utils::Tween::delayedCall(frames, then, {}, true); }

void ModuleGame::moveTo(const rt::Ptr<rt::DisplayObject>& target, double seconds, rt::Point to, const rt::Callback& then) {
    if (!target) return;
    rt::Value vars = rt::Value::dict({{"x", to.x}, {"y", to.y}});
    // `onComplete` is set only for a real callback, so the tween never receives an empty one.
    if (then) vars.asDict().set("onComplete", rt::Value(then));
    utils::Tween::to(rt::Value(target), seconds, vars);
}

// In a parent of five children the clip moves to index 4. A null clip, or one without a parent, is
// left alone.
void ModuleGame::raise(const rt::Ptr<rt::DisplayObject>& clip) {
    // On top of whatever the art holds: never an index past the last child.
    if (auto parent = clip ? clip->parent() : nullptr) parent->setChildIndex(clip, parent->numChildren() - 1);
}

bool ModuleGame::takeAnswer(AbstractGameRoot& game) {
    // Of two quick presses, the first finds the state on, switches it off and gets true; the
    // second gets false.
    if (!game.gameState()) return false;
    game.setGameState(false);
    return true;
}

rt::Value ModuleGame::acceptedSpots(const rt::Value& topicOptions, const std::string& itemName) {
    rt::Value spots;
    if (topicOptions.isDict()) {
        const rt::Value entry = topicOptions.asDict().get(itemName);
        // An entry may be a dictionary or an object with properties; both are asked for `mySpot`.
        if (entry.isDict()) spots = entry.asDict().get("mySpot");
        else if (auto object = entry.as<rt::Object>()) spots = object->get("mySpot");
    }
    // A list goes back as it stands, even when empty; a single display object is wrapped so that
    // callers always get a list.
    if (spots.isList()) return spots;
    if (spots.as<rt::DisplayObject>()) return rt::Value::list({spots});
    throw rt::Error("setDrag Err");
}

std::string ModuleGame::storedText(const std::string& key) {
    const auto& root = Global::module();
    // The store is reached by method name, so a module root without one reads as "" instead of
    // failing.
    if (!root || !root->has("getModuleData")) return "";
    return root->call("getModuleData", {rt::Value(key)}).toString();
}

void ModuleGame::storeText(const std::string& key, const std::string& value) {
    // With no root, or one lacking the method, the value is silently dropped.
    if (const auto& root = Global::module(); root && root->has("setModuleData"))
        root->call("setModuleData", {rt::Value(key), rt::Value(value)});
}

}  // namespace lorvane::data::games
