#pragma once
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// How `ModuleGame::showSpeech` shows a speech: read it with sound, what runs after it, the replay button, and
/// the options `hideAfter` (the whole box hides at the end of the sound), `audio` (the ids of the
/// sounds and of the replay, in place of the clip's) and `txt` (the text shown in place of the ids').
/// `box` names the one box of a game that speaks from the same box on every screen (none: the
/// screen's box); with `clipByFirstId` the clip is the one named by the first of the joined ids (not by
/// the whole text), and the box comes to the top of the game first.
struct GameSpeech {
    bool sound = false;
    rt::Callback then;
    bool replay = false;
    bool hideAfter = false;
    std::vector<std::string> audio;
    std::string txt;
    std::string box;
    bool clipByFirstId = false;
};

/// What the module games share: the speech boxes of the screens and the speech clips in them, the
/// karaoke and replay button of a speech, the feedback animations, frame waits, the drag rules' target
/// lists, a piece lifted above the others, and the hand-over store of the module root.
///
/// A speech clip is named by its text id, or by ids joined by "$"; it holds a text field `txt`. The box
/// of a screen is the game's child named by the screen name followed by "Box" ("introBox", "showBox",
/// "goBox").
///
///     ModuleGame::showSpeech(*this, "GE_02_07_003", {.sound = true, .then = next, .replay = true});
///     ModuleGame::showClip(child("AL_03_01_007"), {}, false);   // set up for the replay button only
///     ModuleGame::afterFrames(12, next);                          // twelve stage frames
///     ModuleGame::storeText("leng", "2");
struct ModuleGame {
    ModuleGame() = delete;

    // ---- speech boxes
    /// The box of the game's current screen, or null; `box` names a box that serves every screen.
    [[nodiscard]] static rt::Ptr<rt::Container> speechBox(const GameRoot& game, const std::string& box = {});
    /// `hideSpeech` at once, then `showSpeech2` after the speeches' delay (half a second).
    static void showSpeech(GameRoot& game, const std::string& ids, const GameSpeech& speech = {});
    /// Shows the clip named `ids` of the current screen's box, fills its `txt` with the texts of the ids
    /// (each followed by a blank) and reads it with karaoke, or sets the karaoke up for the replay button.
    static void showSpeech2(GameRoot& game, const std::string& ids, const GameSpeech& speech = {});
    /// Every clip of the current screen's box (or of the box named `box`) hidden, the replay button
    /// hidden, all audio stopped.
    static void hideSpeech(const GameRoot& game, const std::string& box = {});
    /// Readies a box whose speeches the game reads itself: every speech clip's `txt` drawn with normal
    /// anti-aliasing and, where the clip has none, a transparent hit area `txtHit` laid just above
    /// `txt`.
    static void prepareSpeechBox(const rt::Ptr<rt::Container>& box);
    /// `prepareSpeechBox` on the current screen's box.
    static void prepareSpeechBox(const GameRoot& game);
    /// The three speech operations as members of a game's class, with their documented arguments
    /// (ids; sound, then, replay, options {hideAfter, audio, txt}); `shape` adjusts each speech read from
    /// them (its box, `clipByFirstId`). `hideSpeech` is the game's own.
    template <class G>
    static void describeSpeech(rt::ClassBuilder<G>& b, GameSpeech (*shape)(GameSpeech) = nullptr);
    /// `GameSpeech` from the by-name arguments (sound, then, replay, options).
    [[nodiscard]] static GameSpeech speechOf(const rt::Args& args, std::size_t from = 1);

    // ---- speech clips of the game clip
    /// Fills the clip's `txt` with the texts of the ids of its name, or of `ids` when given (each
    /// followed by a blank); a `txt` given is shown instead.
    static void fillClip(const rt::Ptr<rt::Container>& clip, const std::string& txt = {}, const std::vector<std::string>& ids = {});
    /// Shows the clip and sets the shared karaoke up on it with `then` as its completion and `ids` as its
    /// sounds (none: the clip's name split at "$"); starts it unless `start` is false.
    static void showClip(const rt::Ptr<rt::Container>& clip, const rt::Callback& then, bool start = true,
                         const std::vector<std::string>& ids = {});
    /// Stops the shared karaoke's colouring and sound without its completion.
    static void clearKaraoke();

    // ---- the control panel's replay button
    /// Gives the replay button the ids and shows it.
    static void showReplay(const std::vector<std::string>& ids);
    static void hideReplay();

    // ---- feedback and timing
    /// The answer feedback: the idle avatar hidden and `avatar_mc` shown at `frame` (1 right, 2 wrong)
    /// while its child `m` plays to its last frame; then every clip in it back at frame 1, hidden, the
    /// avatar shown again, and `then`.
    static void feedback(GameRoot& game, int frame, const rt::Callback& then);
    /// Plays `animation` from its first frame to its last, then `then`.
    static void playToEnd(const rt::Ptr<rt::Clip>& animation, const rt::Callback& then);
    /// `then` after `frames` frames of the stage (the lesson's frames: cut by a slide change).
    static void afterFrames(double frames, const rt::Callback& then);
    /// Moves `target` in `seconds` to `to`, then `then` (may be empty).
    static void moveTo(const rt::Ptr<rt::DisplayObject>& target, double seconds, rt::Point to, const rt::Callback& then = {});
    /// Puts the clip on top of its parent's children.
    static void raise(const rt::Ptr<rt::DisplayObject>& clip);

    // ---- answers
    /// The one-answer guard of the module games: false while `gameState` is off; otherwise switches it
    /// off and gives true, so one answer is taken until the game switches it on again.
    static bool takeAnswer(AbstractGameRoot& game);

    // ---- drag rules
    /// The targets an item accepts, from the `mySpot` of its `topicOptions` entry: a list as it is, one
    /// display object as a list of one; anything else throws "setDrag Err".
    [[nodiscard]] static rt::Value acceptedSpots(const rt::Value& topicOptions, const std::string& itemName);

    // ---- the module root's hand-over store
    /// The text under `key` ("" when never set or without a module root).
    [[nodiscard]] static std::string storedText(const std::string& key);
    static void storeText(const std::string& key, const std::string& value);
};

template <class G>
void ModuleGame::describeSpeech(rt::ClassBuilder<G>& b, GameSpeech (*shape)(GameSpeech)) {
    const auto speech = [shape](const rt::Args& a) { return shape ? shape(speechOf(a)) : speechOf(a); };
    b.method("showSpeech",
             [speech](G& g, const rt::Args& a) { return showSpeech(g, a.empty() ? "" : a[0].toString(), speech(a)), rt::Value(); })
        .method("showSpeech2",
                [speech](G& g, const rt::Args& a) { return showSpeech2(g, a.empty() ? "" : a[0].toString(), speech(a)), rt::Value(); })
        .method("hideSpeech", [](G& g, const rt::Args&) { return g.hideSpeech(), rt::Value(); });
}

}  // namespace lorvane::data::games
