#pragma once
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Event.hpp"

namespace lorvane::display {

/// The base of the app's editor-drawn buttons: the "_up", "_over" and "_down" frames shown by pointer
/// state (the runtime's button mode), an optional child container "hit" that takes the pointer in place
/// of the art, over, out and click callbacks (callback objects: a function or {func, params}), enabling
/// and showing. After a click on a finger-worked touch screen the button sends itself a pointer-out, so
/// nothing stays highlighted. The button takes the pointer as a whole; its children take none.
///
///     auto ok = std::static_pointer_cast<ButtonBase>(dialog->get("btnOk").asObject());
///     ok->setOnClickFunc(rt::Value::dict({{"func", close}, {"params", rt::Value::list({"OK"})}}));
///     ok->disable();   // shows "_up", takes no pointer input
///
/// A symbol may hold a child clip `t`: an animation shown on the "_over" frame, played once.
class ButtonBase : public rt::Clip {
    RT_OBJECT(ButtonBase, rt::Clip)

public:
    static constexpr const char* UP = "_up";
    static constexpr const char* OVER = "_over";
    static constexpr const char* DOWN = "_down";
    /// The child name of the hit area.
    static constexpr const char* HIT = "hit";

    static void describe(rt::ClassBuilder<ButtonBase>& b);
    /// Needs the symbol's frame-1 children (made before it, as the class domain does).
    void onCreate() override;

    // ---- callbacks (write-only, but for the click hook, which a game hands back when it leaves)
    void setOnOverFunc(const rt::Value& callback) { _overFunc = callback; }
    void setOnOutFunc(const rt::Value& callback) { _outFunc = callback; }
    void setOnClickFunc(const rt::Value& callback) { _clickFunc = callback; }
    [[nodiscard]] const rt::Value& onClickFunc() const { return _clickFunc; }

    // ---- state
    /// Hand cursor, button mode, enabled state and pointer input all on or off; once the button has seen
    /// its first frame it shows "_up" (frame 1 for a button of one frame).
    virtual void setButtonEnabled(bool enabled);
    virtual void enable() { setButtonEnabled(true); }
    virtual void disable() { setButtonEnabled(false); }
    /// Visibility only: the enabled state stays.
    virtual void show() { setVisible(true); }
    virtual void hide() { setVisible(false); }
    /// True from the button's first frame on.
    [[nodiscard]] bool ready() const { return _ready; }
    /// True while a click on a finger screen sends the button its own pointer-out.
    [[nodiscard]] bool sendingTapOut() const { return _sendingTapOut; }

protected:
    /// Pointer over: "_over", the over animation `t` played once, then the over callback.
    virtual void onRollOverButton(const rt::Ptr<rt::Event>& event);
    /// Pointer out (or a tap's end on a finger screen): the out callback.
    virtual void onRollOutButton(const rt::Ptr<rt::Event>& event);
    /// The click callback; on a finger screen then the pointer-out and "_up".
    virtual void onClickButton(const rt::Ptr<rt::Event>& event);
    /// "_up", or frame 1 for a button of one frame.
    void showUp();

private:
    void onFirstFrame();

    rt::Value _overFunc;
    rt::Value _outFunc;
    rt::Value _clickFunc;
    bool _ready = false;
    /// A tap on a finger screen already ended the over: the pointer-out the lifted finger brings is not
    /// a second one.
    bool _tapEndedOver = false;
    bool _sendingTapOut = false;
    rt::Callback _onEnterFrame;
};

}  // namespace lorvane::display
