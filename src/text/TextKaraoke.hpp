#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"

namespace lorvane::text {

/// A spoken text in a field, coloured from its first character to its last at a steady rate while the
/// sounds of its ids play (through `Global::audio()`, 500 ms between two sounds); then the fully coloured
/// text is held for half a second, put back to its plain colours, and the completion callback runs. A
/// click on the hit object replays it. Each id is a text id and a sound name. Starting a karaoke ends
/// every other one colouring on the stage, so that one colours at a time. Main thread only.
///
///     auto k = TextKaraoke::play("GE_02_07_001|GE_02_07_002", field,
///                                rt::Value::dict({{"onComplete", done}, {"color", 0xB41313}}));
///     k->replay();            // again from the start
///     TextKaraoke::gc();      // a slide change: every karaoke removed
///
/// Options: `fill` ("no": the field already holds the text), `click` ("no": ignores clicks), `hit` (the
/// object whose click replays; the field by default), `clickFunc`, `onComplete`, `color` (0x0000FF;
/// 0 counts as none), `isWeak` (true: the sounds are weak entries), `noStart` (`play` only). The
/// karaoke takes `hit` out of the record (it holds the hit object weakly) and keeps its run-time
/// values in it: `soundLength` (ms), `typeLength`, `jishu` (characters coloured), `tweenObjStart`
/// (true while colouring).
///
/// Events: "SayEnd" when the end hold is over, before the text is restored and the callback runs.
class TextKaraoke : public rt::EventDispatcher {
    RT_OBJECT(TextKaraoke, rt::EventDispatcher)

public:
    static constexpr const char* SAY_END = "SayEnd";
    static constexpr std::uint32_t DEFAULT_COLOR = 0x0000FF;
    /// Seconds the fully coloured text is held at the end.
    static constexpr double END_HOLD = 0.5;
    /// Milliseconds of pause counted after each sound.
    static constexpr double SOUND_PAUSE = 500;

    /// `ids`: a "|"-separated text or a list. Makes the karaoke (filling the field unless `fill` is
    /// "no") without starting it.
    TextKaraoke(const rt::Value& ids, rt::Ptr<rt::TextField> field, const rt::Value& options = {});
    ~TextKaraoke() override;
    void onCreate() override;
    static void describe(rt::ClassBuilder<TextKaraoke>& b);
    /// Installs the shared speech karaoke as the hub's `speechKaraoke` and its set-up `speechKaraObj`.
    static void install();

    /// Makes a karaoke, names it after its ids, starts it unless `noStart`, and returns it.
    static rt::Ptr<TextKaraoke> play(const rt::Value& ids, const rt::Ptr<rt::TextField>& field,
                                     const rt::Value& options = {});

    // ---- running
    /// Starts the sounds and the colouring; nothing once removed.
    void start();
    /// Unless removed: `clear`, the click callback, `start`. Also the hit object's click handler.
    void replay();
    /// Unless removed: stops the colouring, the end hold and the sounds, and restores the field.
    void clear();
    /// `clear`, `clearEvent`, forgets the hit object: removed for good (until revived by `setUpSpeech`).
    void removeEvent();
    /// Cancels the end hold and the colouring and detaches the click handler from the hit object.
    void clearEvent();

    /// Every karaoke of the registry removed (a slide change).
    static void gc();
    /// Every karaoke not removed cleared, with its end actions (its callback included).
    static void clearAll();

    /// The shared speech karaoke's set-up for one speech clip: `clear`, then the clip's field `txt`, its
    /// formats and HTML, the hit area, the ids, no clicks, the callback, and not removed.
    void setUpSpeech(const rt::Ptr<rt::TextField>& txt, const rt::Ptr<rt::DisplayObject>& txtHit,
                     const std::vector<std::string>& ids, const rt::Value& onComplete);

    // ---- state
    [[nodiscard]] const std::vector<std::string>& id() const { return _id; }
    void setId(std::vector<std::string> ids) { _id = std::move(ids); }
    /// The field that shows the karaoke.
    [[nodiscard]] const rt::Ptr<rt::TextField>& type() const { return _type; }
    void setType(rt::Ptr<rt::TextField> field) { _type = std::move(field); }
    /// The options record, with the run-time values.
    [[nodiscard]] const rt::Value& param() const { return _param; }
    /// The object whose click replays it (weak: the display list owns it).
    [[nodiscard]] rt::Ptr<rt::DisplayObject> hit() const { return _hit.lock(); }
    void setHit(const rt::Ptr<rt::DisplayObject>& hit) { _hit = hit; }
    [[nodiscard]] const rt::TextFormat& oldTextFormat() const { return _oldTextFormat; }
    void setOldTextFormat(const rt::TextFormat& format) { _oldTextFormat = format; }
    /// The highlight format: the field's default format in the highlight colour.
    [[nodiscard]] const rt::TextFormat& textFormat() const { return _textFormat; }
    void setTextFormat(const rt::TextFormat& format) { _textFormat = format; }
    [[nodiscard]] const std::string& originHtmlText() const { return _originHtmlText; }
    void setOriginHtmlText(std::string html) { _originHtmlText = std::move(html); }
    [[nodiscard]] const rt::Value& onComplete() const { return _onComplete; }
    void setOnComplete(rt::Value callback) { _onComplete = std::move(callback); }
    [[nodiscard]] bool isRemove() const { return _isRemove; }
    void setIsRemove(bool removed) { _isRemove = removed; }
    /// The ids as text (set by `play`).
    [[nodiscard]] const std::string& name() const { return _name; }
    /// True while the colouring runs.
    [[nodiscard]] bool tweenObjStart() const;

    /// The karaokes made on `field`, in order of creation (removed ones included).
    [[nodiscard]] static std::vector<rt::Ptr<TextKaraoke>> list(const rt::TextField& field);

private:
    [[nodiscard]] bool clickable() const;
    [[nodiscard]] rt::Dict& options() const { return _param.asDict(); }
    void setTweenStart(bool running) const;
    /// Lays the highlight over the characters counted so far; unless `force`, only when the count grew.
    void colour(bool force = false);
    void colouringEnded();
    void holdEnded();
    void endActions();
    void playSounds();
    void stopSounds() const;
    void fillField();

    struct Registered {
        std::weak_ptr<rt::TextField> field;
        std::vector<rt::Ptr<TextKaraoke>> karaokes;
    };
    static std::vector<Registered>& registry();

    std::vector<std::string> _id;
    rt::Ptr<rt::TextField> _type;
    rt::Value _param;
    std::weak_ptr<rt::DisplayObject> _hit;
    rt::TextFormat _oldTextFormat;
    rt::TextFormat _textFormat;
    std::string _originHtmlText;
    rt::Value _onComplete;
    rt::Value _clickFunc;
    bool _isRemove = false;
    int _coloured = 0;  // characters the highlight was last laid over
    std::string _name;
    // Handles made once, so the tween engine and the hit object find them again.
    rt::Callback _replayHandler;
    rt::Callback _holdEnd;
    rt::Callback _sayEndHandler;
};

}  // namespace lorvane::text
