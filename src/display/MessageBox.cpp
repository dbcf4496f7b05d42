/*
 * Builds, opens and closes modal dialogs, and keeps the open ones in a list whose last entry is
 * the current box. `show` takes a box through `build`, the list and `open`; from there the buttons
 * wait until `buttonsReady`, which runs at once or when the sounds have ended. A real or simulated
 * click reaches `clicked`, which reports the label and ends in `close`. The `_open` flag guards
 * these late steps, since sounds, tweens and callbacks can arrive after a box has gone.
 */
#include "src/display/MessageBox.hpp"

#include <algorithm>

#include "runtime/display/GlowFilter.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/load/ClassDomain.hpp"
#include "src/Global.hpp"
#include "src/display/HelpMessageBox.hpp"
#include "src/events/DialogEvent.hpp"
#include "src/media/Audio.hpp"
#include "src/text/FillText.hpp"
#include "src/text/TextFieldCommon.hpp"
#include "src/utils/Debug.hpp"
#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

using text::TextFieldCommon;
using utils::Debug;
using utils::Func;

namespace {

/// The boxes still open, oldest first.
std::vector<rt::Ptr<MessageBox>>& openBoxes() {
    // Made on first use. The list owns its boxes, so a box stays alive without the caller keeping
    // the pointer, until `close` erases it.
    static std::vector<rt::Ptr<MessageBox>> boxes;
    return boxes;
}

/// A new instance of an editor-drawn symbol: from the hub's main domain, the runtime's main domain,
/// else the class registry.
template <class T>
rt::Ptr<T> newSymbol(const char* className) {
    // The first domain that makes an object settles the search, even if that object is not a T:
    // the cast then gives null and the registry is not asked.
    for (const auto& domain : {Global::mainDomain(), rt::ClassDomain::main()})
        if (domain)
            if (auto object = domain->instantiate(className)) return std::dynamic_pointer_cast<T>(object);
    return std::dynamic_pointer_cast<T>(rt::ClassRegistry::main().create(className));
}

rt::TextFormat defaultFont(double size) {
    rt::TextFormat format;
    format.font = Global::FONT_DEFAULT;
    format.size = size;
    return format;
}

// The format is set as the field's default, so text put in later takes it. The field ignores the
// mouse.
rt::Ptr<rt::TextField> readOnlyField(const rt::TextFormat& format) {
    auto field = rt::make<rt::TextField>();
    field->setDefaultTextFormat(format);
    field->setEmbedFonts(TextFieldCommon::checkEmbedFont(Global::FONT_DEFAULT));
    TextFieldCommon::setTextFieldEditable(field, false);
    field->setMouseEnabled(false);
    return field;
}

}  // namespace

void MessageBox::install() {
    registerClasses(rt::ClassRegistry::main());
    Global::cleanUps.messageBox = [] { MessageBox::gc(); };
}

void MessageBox::registerClasses(rt::ClassRegistry& registry) {
    registry.add<MessageBox>(CLASS);
    registry.add<ButtonCustomBase>("com.lorvane.display.ButtonCustomBase");
    registry.add<ButtonCustom>(BUTTON_CLASS);
    registry.add<HelpMessageBox>(HelpMessageBox::CLASS);
}

// With A opened and then B, this gives B; once B is closed, A is the current box again.
rt::Ptr<MessageBox> MessageBox::messageBox() { return openBoxes().empty() ? nullptr : openBoxes().back(); }

rt::Value MessageBox::id(const std::string& textId, const rt::Value& options) {
    // Only a real yes-no value counts: {playSound: false} gives fillText true and playSound false,
    // while a playSound of 0 is no yes-no value and leaves the flag true.
    const auto flag = [&](const char* key) {
        if (!options.isDict()) return true;
        const rt::Value value = options.asDict().get(key);
        return value.isBool() ? value.toBool() : true;
    };
    return rt::Value::dict({{"id", textId}, {"fillText", flag("fillText")}, {"playSound", flag("playSound")}});
}

rt::Ptr<MessageBox> MessageBox::show(const rt::Value& callback, const rt::Value& message, const std::string& caption,
                                     const std::string& buttons, const std::string& icon, const rt::Value& options) {
    auto box = newSymbol<MessageBox>(CLASS);
    if (!box) {
        Debug::traceX("<Warning> - No message box symbol \"" + std::string(CLASS) + "\".");
        return nullptr;
    }
    box->build(callback, message, caption, buttons, icon, options);
    // Listed before it opens, so that `messageBox` and `simulateClick` already find this box when
    // `buttonsReady` runs, even if that happens inside `open`.
    openBoxes().push_back(box);
    box->open();
    return box;
}

// The order of the steps matters: the options decide the first state of the buttons,
// `addBelowIcons` needs `_icons`, and `makeMessage` may enlarge the background before
// `makeButtons` places its row by the box's height.
void MessageBox::build(const rt::Value& callback, const rt::Value& message, const std::string& caption,
                       const std::string& buttons, const std::string& icon, const rt::Value& options) {
    setName(NAME);
    if (callback.isCallback()) {
        // Kept as a member because `close` must hand the same callback to `removeEventListener`.
        _callback = callback.asCallback();
        addEventListener(events::DialogEvent::DIALOG_RESULT, _callback);
    }
    readOptions(options);

    _icons = std::dynamic_pointer_cast<rt::Clip>(getChildByName("mcIcons"));
    _captionBG = getChildByName("mcCaptionBG");
    _textBG = getChildByName("mcTextBG");
    if (_icons) _icons->gotoAndStop(std::string_view(icon));

    makeCaption(caption);
    makeMessage(message);
    makeButtons(buttons);
    // With the default options the buttons are visible but disabled here; `buttonsReady` later
    // enables and shows them whatever the options were.
    setButtonsEnabled(_enableButtonPrior);
    setButtonsVisible(!_hideButtonPrior);
    setFilters({rt::make<rt::GlowFilter>(0x666666, 1, 12, 12, 1)});
}

// Only the keys present replace the defaults: {offsetY: 0} puts a captioned box at the exact
// vertical centre and leaves the shade at 0.5.
void MessageBox::readOptions(const rt::Value& options) {
    if (!options.isDict()) return;
    const rt::Dict& o = options.asDict();
    if (o.has("enableButtonPrior")) _enableButtonPrior = o.get("enableButtonPrior").toBool();
    if (o.has("hideButtonPrior")) _hideButtonPrior = o.get("hideButtonPrior").toBool();
    if (o.has("offsetY")) _offsetY = o.get("offsetY").toNumber();
    if (o.has("shadeAlpha")) _shadeAlpha = o.get("shadeAlpha").toNumber();
}

void MessageBox::makeCaption(const std::string& caption) {
    if (caption.empty()) {
        // `open` reads this visibility again to choose the vertical position of the box.
        if (_captionBG) _captionBG->setVisible(false);
        return;
    }
    if (_captionBG) _captionBG->setVisible(true);
    rt::TextFormat format = defaultFont(18);
    format.bold = true;
    format.color = 0x666666;
    format.align = rt::TextAlign::Center;
    _captionField = readOnlyField(format);
    _captionField->setMultiline(false);
    _captionField->setWordWrap(false);
    _captionField->setX(0);
    _captionField->setY(3);
    _captionField->setWidth(width() - INNER_RIGHT_GAP);
    // 40 - 3 - 1.5 = 35.5 points; from its top at 3 the field ends at 38.5, just inside the
    // caption band.
    _captionField->setHeight(CAPTION_HEIGHT - 3 - INNER_RIGHT_GAP);
    _captionField->setText(caption);
    addBelowIcons(_captionField);
}

void MessageBox::makeMessage(const rt::Value& message) {
    _messageField = readOnlyField(defaultFont(16));
    _messageField->setMultiline(true);
    _messageField->setWordWrap(true);
    _messageField->setX(ICON_COLUMN + TEXT_MARGIN);
    // The left edge is at 80 + 10 = 90 and the right side loses 1.5 + 10, so a box 400 wide leaves
    // 298.5 for the text. The width must be set before the height is fitted, since the text wraps
    // to it.
    _messageField->setWidth(width() - (ICON_COLUMN + TEXT_MARGIN) - INNER_RIGHT_GAP - TEXT_MARGIN);
    _messageText.clear();
    if (message.isList())
        for (const auto& part : message.asList()) addMessagePart(part);
    else
        addMessagePart(message);
    _messageField->setText(_messageText);
    // Sized to its text with one spare line below the last; the field does not size itself, which
    // would take the spare line back.
    TextFieldCommon::setEnoughHeight(_messageField);
    _messageField->setY(CAPTION_HEIGHT + TEXT_MARGIN);

    const double messageHeight = _messageField->fieldHeight();
    // The content needs 40 + text + 20 + 44 points. A text 200 high needs 304, so in a box 250
    // high the background is set to (40 - 30) * 2 + 200 + 20 + 44 = 284. A message that fits
    // leaves the background as drawn.
    if (CAPTION_HEIGHT + messageHeight + 2 * TEXT_MARGIN + BUTTON_BAND > height() && _textBG) {
        _textBG->setHeight((CAPTION_HEIGHT - TEXT_BG_OFFSET) * 2 + messageHeight + 2 * TEXT_MARGIN + BUTTON_BAND);
        Debug::traceX(">> Enlarge the height of the message box background.");
    }
    addBelowIcons(_messageField);
}

// Appends one part to the text and notes its sound. A string is taken as it stands, and a value
// that is neither a string nor a table with an "id" adds nothing. The two flags work apart: with
// fillText false and playSound true the text is spoken but not shown.
void MessageBox::addMessagePart(const rt::Value& part) {
    if (part.isString()) {
        _messageText += part.toString();
        return;
    }
    if (!part.isDict() || !part.asDict().has("id")) return;
    const rt::Dict& entry = part.asDict();
    const std::string textId = entry.get("id").toString();
    if (entry.get("fillText").toBool()) _messageText += text::FillText::fill(textId);
    if (entry.get("playSound").toBool()) _sounds.push_back(textId);
}

void MessageBox::makeButtons(const std::string& set) {
    const auto labels = MessageBoxButtons::labels(set);
    if (labels.empty()) return;
    _buttonRow = rt::make<rt::Container>();
    // The box owns its buttons and they own their click callbacks, so a strong pointer in the
    // callback would close a cycle and keep the box alive for good.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    for (const char* label : labels) {
        auto button = newSymbol<ButtonCustom>(BUTTON_CLASS);
        if (!button) continue;
        button->setAutoSize(false);
        button->setName(label);
        button->setText(label);
        // The count of buttons made so far is the position, so a button whose symbol was not found
        // leaves no gap. Buttons 100 wide stand at 0, 115 and 230; the formula relies on them
        // being equally wide.
        button->setX((button->width() + BUTTON_GAP) * static_cast<double>(_buttons.size()));
        button->setY(0);
        button->addEventListener(rt::MouseEvent::CLICK, rt::Callback::from([weak, name = std::string(label)] {
                                     if (auto self = std::static_pointer_cast<MessageBox>(weak.lock())) self->clicked(name);
                                 }));
        _buttonRow->addChild(button);
        _buttons.push_back(std::move(button));
    }
    if (_buttons.empty()) return;
    // Two buttons 100 wide make a row of 215, which starts at 92.5 in a box 400 wide.
    _buttonRow->setX((width() - _buttonRow->width()) / 2);
    _buttonRow->setY(height() - BUTTON_BAND);
    addChild(_buttonRow);
}

void MessageBox::addBelowIcons(const rt::Ptr<rt::DisplayObject>& field) {
    // Inserting at the icons' own index moves the icons up by one. The message, added after the
    // caption, therefore lies above the caption and still below the icons.
    if (_icons && _icons->parent().get() == this) addChildAt(field, getChildIndex(_icons.get()));
    else addChild(field);
}

void MessageBox::open() {
    _open = true;
    // Modal over all the learner sees: the side bands beside the stage (where Next sits) too.
    const rt::Rectangle visible = rt::Stage::visibleArea();
    // The shade is added before the box, so that it does not cover the box.
    _shade = Func::getMask(0xFFFFFF, _shadeAlpha, {visible.width, visible.height}, visible.x, visible.y);
    _shade->setName(SHADE_NAME);
    Func::addBaseContainerItem(_shade);

    setX((Global::STAGE_SIZE.x - width()) / 2);
    // Without a caption the visible part starts 30 points below the box's top, and that part is
    // what gets centred. On a stage 600 high, a box 300 high goes to (600 - 270) / 2 - 30 - 30 =
    // 105 with the default offset; with a caption it goes to 150 - 30 = 120.
    if (_captionBG && !_captionBG->visible())
        setY((Global::STAGE_SIZE.y - (height() - TEXT_BG_OFFSET)) / 2 - TEXT_BG_OFFSET + _offsetY);
    else
        setY((Global::STAGE_SIZE.y - height()) / 2 + _offsetY);
    Func::addBaseContainerItem(std::static_pointer_cast<MessageBox>(shared_from_this()));

    auto audio = Global::audio();
    // With nothing to play, or no audio object to play it, no end of sound would ever come, so the
    // buttons are released at once.
    if (_sounds.empty() || !audio) {
        buttonsReady();
        return;
    }
    rt::Value names = rt::Value::list();
    for (const auto& sound : _sounds) names.asList().push_back(sound);
    // The audio callback does not keep the box alive; if the box is gone when the sounds end,
    // nothing happens.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    audio->playAudio(names, rt::Value(rt::Callback::from([weak] {
                         if (auto self = std::static_pointer_cast<MessageBox>(weak.lock())) self->buttonsReady();
                     })));
}

void MessageBox::buttonsReady() {
    // The sounds can end after the box was closed while someone still holds it.
    if (!_open) return;
    setButtonsEnabled(true);
    setButtonsVisible(true);
}

void MessageBox::setButtonsEnabled(bool enabled) {
    for (const auto& button : _buttons) button->setButtonEnabled(enabled);
}

void MessageBox::setButtonsVisible(bool visible) {
    for (const auto& button : _buttons) button->setVisible(visible);
}

rt::Ptr<ButtonCustom> MessageBox::button(const std::string& label) const {
    for (const auto& b : _buttons)
        if (b->name() == label) return b;
    return nullptr;
}

// Handles a click in a fixed order. The audio stops first, so sounds started by the callback are
// not cut off, and the result is sent before `close`, which removes the listener. If the callback
// has already closed this box, the last call does nothing.
void MessageBox::clicked(const std::string& label) {
    if (!_open) return;
    // Kept alive through the callback, which may close this box or open another.
    auto self = std::static_pointer_cast<MessageBox>(shared_from_this());
    if (auto audio = Global::audio()) audio->stopAllAudio();
    auto result = rt::make<events::DialogEvent>(events::DialogEvent::DIALOG_RESULT);
    result->setResult(label);
    dispatchEvent(result);
    close();
}

void MessageBox::simulateClick(const std::string& label, bool withHand, const std::optional<rt::Point>& start) {
    auto box = messageBox();
    if (!box) return;
    auto button = box->button(label);
    if (!button) return;
    if (withHand) box->moveHandTo(button, start);
    else button->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
}

// Sends the hand to the middle of the button and clicks on arrival. An earlier hand is removed
// first, and its tween is stopped so that it does not click its own button later.
void MessageBox::moveHandTo(const rt::Ptr<ButtonCustom>& button, const std::optional<rt::Point>& start) {
    if (_hand) {
        utils::Tween::killTweensOf(rt::Value(_hand));
        Func::removeBaseContainerItem(_hand);
    }
    _hand = newSymbol<rt::DisplayObject>(HAND_CLASS);
    if (!_hand) {
        // No hand drawn for this app: the click still happens.
        button->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
        return;
    }
    _hand->setName(HAND_NAME);
    if (start) {
        _hand->setX(start->x);
        _hand->setY(start->y);
    }
    Func::addBaseContainerItem(_hand);
    const rt::Rectangle bounds = button->getBounds(nullptr);
    // The hand is not a child of the box, so the centre is converted from the button's own
    // coordinates: bounds of 100 by 30 at (0, 0) give the local point (50, 15), which is then
    // turned into a global one.
    const rt::Point centre = button->localToGlobal({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
    // The tween does not keep the button alive; if the button is gone when the hand arrives, no
    // click is sent.
    std::weak_ptr<ButtonCustom> weakButton = button;
    utils::Tween::to(rt::Value(_hand), HAND_MOVE_TIME,
                     rt::Value::dict({{"x", centre.x},
                                      {"y", centre.y},
                                      {"onComplete", rt::Callback::from([weakButton] {
                                           if (auto b = weakButton.lock())
                                               b->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
                                       })}}));
}

// Takes the box down without sending a result; only `clicked` does that. A second call returns at
// once.
void MessageBox::close() {
    if (!_open) return;
    _open = false;
    // Leaving the container and the list can drop the last other references, so this one keeps the
    // box alive to the end of the method.
    auto self = std::static_pointer_cast<MessageBox>(shared_from_this());
    if (_hand) {
        // Stopped before the hand is removed, or its onComplete could still click a button of the
        // closed box.
        utils::Tween::killTweensOf(rt::Value(_hand));
        Func::removeBaseContainerItem(_hand);
        _hand.reset();
    }
    if (_callback) removeEventListener(events::DialogEvent::DIALOG_RESULT, _callback);
    Func::removeBaseContainerItem(self);
    Func::removeBaseContainerItem(_shade);
    // Erased by identity, not from the end, since a callback may have opened a newer box that has
    // to stay in the list.
    std::erase(openBoxes(), self);
}

void MessageBox::gc() {
    // A copy, because each `close` erases from the list and would upset a loop running over it.
    // The newest box goes first.
    const auto boxes = openBoxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) (*it)->close();
    openBoxes().clear();
}

}  // namespace lorvane::display
