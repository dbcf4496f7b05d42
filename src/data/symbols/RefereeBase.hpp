#pragma once
#include <functional>
#include <string>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::text {
class TextKaraoke;
}

namespace lorvane::data::symbols {

/// The common base of the referee overlays ("com.lorvane.data.symbols.RefereeBase"): an editor-drawn
/// referee figure (the child "referee") that slides in from the right over the module, reads a text
/// with karaoke colouring in its speech bubble and leaves. While the overlay is up, a transparent
/// stage-size blocker (`bg_mask`) lies under the referee, so nothing of the module below takes input.
///
/// The referee's art: a speech bubble `topic` (a field `txt`, a background clip `mc`, and the run-time
/// text id `id`), a field `txt` of its own and, for the stopwatch, the control `control`.
///
///     auto referee = Referee::normal();
///     referee->callBack = rt::Value(onRefereeGone);   // run once the overlay has left
///     referee->show("AL_03_01_010");
///
/// The cycle: `show` (the overlay on top of the module root, the referee sliding in for 0.6 s with
/// the slide-in `ease`) -> the reading -> `callBackFunc`: `delayTime` seconds later (tween clock)
/// `delayCallBack` removes the overlay and runs `callBack`. A referee whose art lacks the bubble's
/// field reads nothing and leaves the same way (traced).
class RefereeBase : public rt::Container {
    RT_OBJECT(RefereeBase, rt::Container)

public:
    /// Seconds the referee takes to slide to its place.
    static constexpr double SLIDE_SECONDS = 0.6;

    RefereeBase();
    ~RefereeBase() override;
    static void describe(rt::ClassBuilder<RefereeBase>& b);
    /// Finds the referee figure among the art's children.
    void onCreate() override;

    /// Run when the overlay has finished (a function or {func, params}).
    rt::Value callBack;
    /// Seconds between the end of the reading and the overlay's removal.
    double delayTime = 1;

    /// The sliding figure, or null when the art has none.
    [[nodiscard]] const rt::Ptr<rt::Clip>& referee() const { return _referee; }
    /// The transparent input blocker under the referee.
    [[nodiscard]] const rt::Ptr<rt::Container>& bg_mask() const { return _bgMask; }

    /// Removes the overlay first (`gc`), then puts it, visible, with `bg_mask` at its bottom, on top
    /// of the module root. The referees extend it.
    virtual void show(const rt::Value& id);
    void hide() { setVisible(false); }
    /// `delayCallBack` `delayTime` seconds from now.
    void callBackFunc();
    /// Removes the overlay and runs `callBack`.
    void delayCallBack();
    /// Takes `bg_mask` away and the overlay off its parent; drops the slide, the pending removal and
    /// the reading.
    virtual void gc();
    void remove_bg_mask();

    /// The slide-in ease (elapsed t, start b, change c, duration d): 2 % past the place at half time,
    /// 2 % short at three quarters, there at the end.
    [[nodiscard]] static double ease(double t, double b, double c, double d);
    /// `ease` as a tween's `ease` option.
    [[nodiscard]] static const rt::Callback& slideInEase();
    /// Slides `target`'s property `property` to `to` in `SLIDE_SECONDS` with the slide-in ease, then `then`.
    static void slideIn(const rt::Ptr<rt::DisplayObject>& target, const char* property, double to, std::function<void()> then);

protected:
    [[nodiscard]] rt::Ptr<rt::Clip> topic() const;
    [[nodiscard]] rt::Ptr<rt::TextField> topicTxt() const;
    [[nodiscard]] rt::Ptr<rt::DisplayObject> topicMc() const;
    [[nodiscard]] rt::Ptr<rt::TextField> refereeTxt() const;
    /// The bubble's text id (`id` of `topic`).
    [[nodiscard]] std::string topicId() const;
    void setTopicId(const std::string& id) const;
    /// The referee is put right of its place and slides in; then `then`.
    void slideInReferee(double fromX, std::function<void()> then);
    /// The bubble's field shows the text of `id` (normal anti-aliasing); the bubble takes no input.
    void fillBubble(const rt::Value& id);
    /// `slideInReferee` from `fromX`, then `read` of `id`.
    void slideInToRead(double fromX, const rt::Value& id);
    /// The reading of the normal and strategy referees: the referee's own field shows the text of `id`,
    /// the bubble's field is read with colouring (not refilled, no tap replay), then `callBackFunc`.
    void read(const std::string& id);
    /// True when the art has the bubble's field; otherwise traced, and the overlay leaves at once.
    bool hasBubble();

private:
    rt::Ptr<rt::Clip> _referee;
    rt::Ptr<rt::Container> _bgMask;
    rt::Ptr<text::TextKaraoke> _reading;
    rt::Callback _onDelay;
};

}  // namespace lorvane::data::symbols
