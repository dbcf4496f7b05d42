#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"
#include "src/display/ButtonCustom.hpp"
#include "src/display/DialogResult.hpp"
#include "src/display/MessageBoxButtons.hpp"
#include "src/display/MessageBoxIcon.hpp"

namespace lorvane::display {

/// The app's modal dialog: the editor-drawn box "com.lorvane.display.MessageBox" centred on the stage
/// over a white shade across the whole visible area (the side bands too), with an optional caption, an
/// icon, a message put together from plain strings and language texts, and a row of text buttons. The
/// sounds of the texts marked to play are spoken first and the buttons wait for them. A click stops all
/// audio, sends "dialogResult" (a `DialogEvent` whose `result` is the button's label) to the callback
/// and closes the box. Main thread only.
///
///     MessageBox::show(rt::Value(onResult),                       // gets the DialogEvent
///                      rt::Value::list({"Well done! ", MessageBox::id("srSubmitText")}),
///                      "", MessageBoxButtons::OK, MessageBoxIcon::INFORMATION);
///     MessageBox::simulateClick(DialogResult::OK, true);          // the hand clicks it for the learner
///     MessageBox::gc();                                           // closes whatever is open
///
/// The box symbol's children: `mcIcons` (a clip with one frame label per icon; the texts go just below
/// it), `mcCaptionBG` and `mcTextBG` (both optional). Its buttons are "com.lorvane.display.ButtonCustom"
/// symbols; the demonstrating hand is the "MouseHand" symbol. Symbols are looked up in the hub's main
/// class domain, then the runtime's, then the class registry.
///
/// Options of `show`: `enableButtonPrior` (false: the buttons wait for the sounds), `hideButtonPrior`
/// (false: they are shown while they wait), `offsetY` (-30: the box sits above the centre),
/// `shadeAlpha` (0.5).
class MessageBox : public rt::Container {
    RT_OBJECT(MessageBox, rt::Container)

public:
    static constexpr const char* CLASS = "com.lorvane.display.MessageBox";
    static constexpr const char* BUTTON_CLASS = "com.lorvane.display.ButtonCustom";
    static constexpr const char* HAND_CLASS = "MouseHand";
    static constexpr const char* NAME = "messageBox";
    static constexpr const char* SHADE_NAME = "messageBoxShade";
    static constexpr const char* HAND_NAME = "messageBoxMouseHand";

    // ---- layout (points)
    static constexpr double CAPTION_HEIGHT = 40;
    static constexpr double TEXT_BG_OFFSET = 30;
    static constexpr double TEXT_MARGIN = 10;
    static constexpr double INNER_RIGHT_GAP = 1.5;
    static constexpr double BUTTON_GAP = 15;
    /// The distance of the button row's top from the box's bottom edge.
    static constexpr double BUTTON_BAND = 44;
    /// The message starts this far plus the margin from the box's left edge.
    static constexpr double ICON_COLUMN = 80;
    /// Seconds the demonstrating hand takes to reach a button.
    static constexpr double HAND_MOVE_TIME = 2;

    /// Registers the box and its buttons as code classes and fills the hub's message-box clean-up.
    static void install();
    static void registerClasses(rt::ClassRegistry& registry);

    /// Makes, shows and returns a box; it becomes the current box. `callback`: a function that gets
    /// the "dialogResult" event (anything else: nobody is told). `message`: a string, an id entry
    /// (`id`) or a list of them. A button set not in `MessageBoxButtons` makes no buttons. Null, with a
    /// warning trace, when the box class is found nowhere (not even as a code class).
    static rt::Ptr<MessageBox> show(const rt::Value& callback, const rt::Value& message, const std::string& caption = "",
                                    const std::string& buttons = MessageBoxButtons::YES_NO,
                                    const std::string& icon = MessageBoxIcon::EXCLAMATION, const rt::Value& options = {});
    /// An id entry {id, fillText, playSound}: each flag is the option of that name when it is a yes-no
    /// value, else true.
    [[nodiscard]] static rt::Value id(const std::string& textId, const rt::Value& options = {});
    /// Clicks the current box's button of that label for the learner (also a disabled one), at once or
    /// after the demonstrating hand has moved to it from `start` in 2 seconds. Nothing without a box or
    /// such a button.
    static void simulateClick(const std::string& label, bool withHand = false,
                              const std::optional<rt::Point>& start = std::nullopt);
    /// Closes every open box (the global clean-up).
    static void gc();
    /// The current box: the newest one still open; null when none is open.
    [[nodiscard]] static rt::Ptr<MessageBox> messageBox();

    // ---- one box
    [[nodiscard]] const std::vector<rt::Ptr<ButtonCustom>>& buttons() const { return _buttons; }
    /// The button of that label, or null.
    [[nodiscard]] rt::Ptr<ButtonCustom> button(const std::string& label) const;
    /// The ids whose sounds play before the buttons act, in message order.
    [[nodiscard]] const std::vector<std::string>& sounds() const { return _sounds; }
    [[nodiscard]] const rt::Ptr<rt::TextField>& messageField() const { return _messageField; }
    /// Null without a caption.
    [[nodiscard]] const rt::Ptr<rt::TextField>& captionField() const { return _captionField; }
    [[nodiscard]] const rt::Ptr<rt::Container>& shade() const { return _shade; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& hand() const { return _hand; }
    [[nodiscard]] bool isOpen() const { return _open; }
    /// Removes the hand, the callback, the box and its shade; the box is closed for good.
    void close();

private:
    void build(const rt::Value& callback, const rt::Value& message, const std::string& caption,
               const std::string& buttons, const std::string& icon, const rt::Value& options);
    void readOptions(const rt::Value& options);
    void makeCaption(const std::string& caption);
    void makeMessage(const rt::Value& message);
    void addMessagePart(const rt::Value& part);
    void makeButtons(const std::string& set);
    void open();
    void buttonsReady();
    void setButtonsEnabled(bool enabled);
    void setButtonsVisible(bool visible);
    void clicked(const std::string& label);
    void moveHandTo(const rt::Ptr<ButtonCustom>& button, const std::optional<rt::Point>& start);
    /// Puts `field` into the box just below `mcIcons` (on top without it).
    void addBelowIcons(const rt::Ptr<rt::DisplayObject>& field);

    rt::Callback _callback;
    bool _enableButtonPrior = false;
    bool _hideButtonPrior = false;
    double _offsetY = -30;
    double _shadeAlpha = 0.5;
    rt::Ptr<rt::Clip> _icons;
    rt::Ptr<rt::DisplayObject> _captionBG;
    rt::Ptr<rt::DisplayObject> _textBG;
    rt::Ptr<rt::TextField> _captionField;
    rt::Ptr<rt::TextField> _messageField;
    std::string _messageText;
    rt::Ptr<rt::Container> _buttonRow;
    std::vector<rt::Ptr<ButtonCustom>> _buttons;
    std::vector<std::string> _sounds;
    rt::Ptr<rt::Container> _shade;
    rt::Ptr<rt::DisplayObject> _hand;
    rt::Callback _buttonClick;
    bool _open = false;
};

}  // namespace lorvane::display
