/*
 * Lets the learner write on several pages through a single text field. `_txtArray` holds the pages
 * and `_nowScreen` counts them from 1; the shown page's latest text is in the field until
 * `saveScreen` copies it back, so code that reads the array saves first. Page changes go through
 * `setNowScreen`, which saves the old page, loads the new one and ends in `textChange`, where the
 * label and controls are brought up to date. `read` and `save` exchange the pages with the module
 * root as one string.
 */
#include "src/display/MultipageInputBox.hpp"

#include <algorithm>

#include "runtime/core/Error.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "src/Global.hpp"
#include "src/display/ButtonControl.hpp"
#include "src/text/TextFieldCommon.hpp"

namespace lorvane::display {

using text::TextFieldCommon;

namespace {

// Gives one page more than there are separators, so the result is never empty: an empty text
// becomes one empty page. The separator must not be empty, or the search would never advance.
std::vector<std::string> splitPages(const std::string& text) {
    std::vector<std::string> pages;
    const std::string slice = MultipageInputBox::TEXT_SLICE;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(slice, start)) != std::string::npos; start = at + slice.size())
        pages.push_back(text.substr(start, at - start));
    // The piece after the last separator is added even when empty, so a text ending in a separator
    // gives an empty last page.
    pages.push_back(text.substr(start));
    return pages;
}

// Puts the separator between pages only, so a single page comes back unchanged. With `TEXT_SLICE`
// it reverses `splitPages`, as long as no page contains that separator itself.
std::string joinPages(const std::vector<std::string>& pages, const std::string& separator) {
    std::string joined;
    for (std::size_t i = 0; i < pages.size(); ++i) joined += (i ? separator : "") + pages[i];
    return joined;
}

}  // namespace

void MultipageInputBox::describe(rt::ClassBuilder<MultipageInputBox>& b) {
    const auto run = [](void (MultipageInputBox::*what)()) {
        return [what](MultipageInputBox& o, const rt::Args&) { (o.*what)(); return rt::Value(); };
    };
    // A call without an argument uses the empty key.
    const auto withKey = [](void (MultipageInputBox::*what)(const std::string&)) {
        return [what](MultipageInputBox& o, const rt::Args& a) {
            (o.*what)(a.empty() ? "" : a[0].toString());
            return rt::Value();
        };
    };
    b.property("size", &MultipageInputBox::size, [](MultipageInputBox& o, const rt::Value& v) { o.setSize(v.toInt()); })
        .property("nowScreen", &MultipageInputBox::nowScreen,
                  [](MultipageInputBox& o, const rt::Value& v) { o.setNowScreen(v.toInt()); })
        .property("totalScreen", &MultipageInputBox::totalScreen,
                  [](MultipageInputBox& o, const rt::Value& v) { o.setTotalScreen(v.toInt()); })
        .property("text", [](MultipageInputBox& o) { return rt::Value(o.text()); })
        .property("panel", [](MultipageInputBox& o) { return rt::Value(o.panel()); },
                  [](MultipageInputBox& o, const rt::Value& v) { o.setPanel(v.as<rt::Container>()); })
        .method("NextPage", run(&MultipageInputBox::NextPage))
        .method("BackPage", run(&MultipageInputBox::BackPage))
        .method("eraserBtnClick", run(&MultipageInputBox::eraserBtnClick))
        .method("textChange", run(&MultipageInputBox::textChange))
        .method("saveScreen", run(&MultipageInputBox::saveScreen))
        .method("readScreen", run(&MultipageInputBox::readScreen))
        .method("read", withKey(&MultipageInputBox::read))
        .method("save", withKey(&MultipageInputBox::save));
}

rt::Callback MultipageInputBox::action(void (MultipageInputBox::*what)()) {
    // The callbacks are kept in the box's own members, so a strong pointer would keep the box
    // alive through itself. Once the box is gone, a late click does nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    return rt::Callback([weak, what](const rt::Args&) {
        if (auto self = std::static_pointer_cast<MultipageInputBox>(weak.lock())) ((*self).*what)();
        return rt::Value();
    });
}

void MultipageInputBox::onCreate() {
    Clip::onCreate();
    // Placeholders until a panel is set. They let `textChange` and `wire` use the label and
    // controls without testing for null.
    _screenNo = rt::make<rt::TextField>();
    _eraserBtn = rt::make<rt::Clip>();
    _backBtn = rt::make<rt::Clip>();
    _nextBtn = rt::make<rt::Clip>();
    _onEraser = action(&MultipageInputBox::eraserBtnClick);
    _onBack = action(&MultipageInputBox::BackPage);
    _onNext = action(&MultipageInputBox::NextPage);
    _onChange = action(&MultipageInputBox::textChange);

    _txt = rt::make<rt::TextField>();
    rt::TextFormat format;
    format.font = Global::FONT_DEFAULT;
    format.align = rt::TextAlign::Left;
    format.color = 0x000000;
    _txt->setDefaultTextFormat(format);
    _txt->setEmbedFonts(TextFieldCommon::checkEmbedFont(Global::FONT_DEFAULT));
    TextFieldCommon::setTextFieldEditable(_txt, true, true);
    _txt->setMultiline(true);
    _txt->setWordWrap(true);
    // Measured while the box still has its drawn content and its scale, so this must come before
    // the scale is reset and the child removed. With a left edge of 10 and a scale of 2, the field
    // starts at 20.
    const rt::Rectangle area = getBounds(this);
    _txt->setX(area.x * scaleX());
    _txt->setY(area.y * scaleY());
    _txt->setWidth(width());
    _txt->setHeight(height());
    // After the line limiter's own listener, so the label and controls see a change it has undone.
    TextFieldCommon::trimExcessManager().addTextField(_txt, 1);
    _txt->addEventListener(rt::Event::CHANGE, _onChange);

    // The field has already taken the scale into its own position and size; left on the box, it
    // would apply a second time and stretch the letters.
    if (scaleX() != 1) setScaleX(1);
    if (scaleY() != 1) setScaleY(1);
    if (numChildren() > 0) removeChildAt(0);
    addChild(_txt);

    // The size is set while there are no pages, since `setSize` refuses a box with text.
    // `setNowScreen(1)` then creates the first, empty page.
    setSize(DEFAULT_SIZE);
    setNowScreen(1);
    setTotalScreen(1);

    // A box from a timeline gets its placement after it is made: the field takes it when the box joins.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    _onAdded = rt::Callback([weak](const rt::Args& args) {
        auto self = std::static_pointer_cast<MultipageInputBox>(weak.lock());
        auto event = args.empty() ? nullptr : args[0].as<rt::Event>();
        // An added event can bubble up from a child, so the target is compared with the box. The
        // listener removes itself and the placement is taken once.
        if (self && event && event->target().get() == self.get()) {
            self->removeEventListener(rt::Event::ADDED, self->_onAdded);
            self->fitToPlacement();
        }
        return rt::Value();
    });
    addEventListener(rt::Event::ADDED, _onAdded);
}

// Moves the box's scale into the field. A field 200 wide in a box scaled by 1.5 becomes 300 wide
// at scale 1, covering the same space with letters of normal size.
void MultipageInputBox::fitToPlacement() {
    const double sx = scaleX(), sy = scaleY();
    if (sx == 1 && sy == 1) return;
    _txt->setX(_txt->x() * sx);
    _txt->setY(_txt->y() * sy);
    _txt->setWidth(_txt->fieldWidth() * sx);
    _txt->setHeight(_txt->fieldHeight() * sy);
    setScaleX(1);
    setScaleY(1);
    // The new height holds a different number of lines, so the limit is measured again. It never
    // goes below 1.
    _lineLimit = static_cast<unsigned>(std::max(1, TextFieldCommon::getTextFieldMaxLines(_txt)));
    TextFieldCommon::trimExcessManager().changeLineLimit(_txt, _lineLimit);
}

// The order matters: `saveScreen` must run while `_nowScreen` still names the old page, and the
// array must have grown before the new page is read. Going from page 1 with "abc" to a new page 2
// leaves the array as "abc" and "", and the field empty.
void MultipageInputBox::setNowScreen(int n) {
    saveScreen();
    _nowScreen = n;
    if (static_cast<int>(_txtArray.size()) < n) _txtArray.resize(static_cast<std::size_t>(n));
    readScreen();
    textChange();
}

void MultipageInputBox::setTotalScreen(int m) {
    _totalScreen = m;
    // Lowering the count drops the pages past it, and pages gained are empty. The lower bound of 0
    // keeps a negative count from turning into a huge size in the cast.
    _txtArray.resize(static_cast<std::size_t>(std::max(m, 0)));
    textChange();
}

// Both checks come before any change, so a refused size leaves the format as it was. `text()`
// saves the shown page first, so text just typed counts too. Two empty pages also count as text,
// because joining them gives a newline.
void MultipageInputBox::setSize(int size) {
    if (size <= 0) throw rt::Error("MultipageInputBox: the font size must be above 0, not " + std::to_string(size));
    if (!text().empty()) throw rt::Error("text is not empty");
    _size = size;
    rt::TextFormat format = _txt->defaultTextFormat();
    format.size = size;
    _txt->setDefaultTextFormat(format);
    // The default format covers text entered later, this call what the field holds now.
    _txt->setTextFormat(format);
    _txt->setText("");
    // Measured after the new format is in place, because the font size decides how many lines fit.
    _lineLimit = static_cast<unsigned>(std::max(1, TextFieldCommon::getTextFieldMaxLines(_txt)));
    TextFieldCommon::trimExcessManager().addTextField(_txt, _lineLimit);
    textChange();
}

// Pages are joined by a newline here and by `TEXT_SLICE` in `save`, so this result does not show
// where the pages were divided.
std::string MultipageInputBox::text() {
    saveScreen();
    return joinPages(_txtArray, "\n");
}

void MultipageInputBox::saveScreen() {
    // A page dropped by Back is no longer shown and is not written back.
    if (_nowScreen >= 1 && _nowScreen <= static_cast<int>(_txtArray.size())) _txtArray[_nowScreen - 1] = _txt->text();
}

void MultipageInputBox::readScreen() {
    // A page number outside the array leaves the field untouched.
    if (_nowScreen >= 1 && _nowScreen <= static_cast<int>(_txtArray.size())) _txt->setText(_txtArray[_nowScreen - 1]);
}

// Expects `_nowScreen` and `_totalScreen` to be settled, and shows them as, say, "2 of 3". An
// empty page dims and disables the next control, so the learner cannot leave a blank page behind
// by going forward.
void MultipageInputBox::textChange() {
    _screenNo->setText(std::to_string(_nowScreen) + " of " + std::to_string(_totalScreen));
    _nextBtn->setVisible(true);
    if (_txt->text().empty()) {
        _nextBtn->setAlpha(0.5);
        disableBtn(_nextBtn);
    } else {
        _nextBtn->setAlpha(1);
        enableBtn(_nextBtn);
    }
    // Overrides the visibility set above; that earlier line is what brings the control back when
    // the learner returns from the last allowed page.
    if (_nowScreen >= MAX_PAGES) _nextBtn->setVisible(false);
    _backBtn->setVisible(_nowScreen != 1);
    // Gives the keyboard back to the field after a press on a control. A box not on the stage
    // skips this.
    if (auto stage = this->stage(); stage && stage->focus() != _txt) stage->setFocus(_txt);
}

void MultipageInputBox::NextPage() {
    // The control is hidden on the last page; a call from code stops there too.
    if (_nowScreen >= MAX_PAGES) return;
    setNowScreen(_nowScreen + 1);
    // Going on from page 2 of 2, `setNowScreen` has already added page 3 and briefly labelled it
    // "3 of 2"; raising the total refreshes the label to "3 of 3".
    if (_nowScreen > _totalScreen) setTotalScreen(_nowScreen);
}

void MultipageInputBox::BackPage() {
    if (_nowScreen <= 1) return;
    // An empty last page is dropped when left. On an empty page 3 of 3 the array shrinks to two,
    // so the save inside `setNowScreen` finds page 3 out of range and skips it, and page 2 of 2 is
    // shown. An empty page in the middle stays. The field is tested because the array may lag
    // behind it.
    if (_nowScreen == _totalScreen && _txt->text().empty()) {
        if (!_txtArray.empty()) _txtArray.pop_back();
        --_totalScreen;
    }
    setNowScreen(_nowScreen - 1);
}

// Clears every page, not just the shown one. The state is set directly because `setNowScreen`
// would first write the old field text back into the array.
void MultipageInputBox::eraserBtnClick() {
    _txtArray = {""};
    _nowScreen = 1;
    _totalScreen = 1;
    _txt->setText("");
    textChange();
}

rt::Ptr<rt::Container> MultipageInputBox::moduleRoot() {
    const auto& root = Global::module();
    // Looked up on each call, so a missing root gives a clear error instead of a call through
    // null.
    if (!root) throw rt::Error("MultipageInputBox needs a module root.");
    return root;
}

// Replaces all pages, and unsaved text in the field is lost. `setNowScreen` is avoided because its
// save would put the old field text over a page just loaded.
void MultipageInputBox::read(const std::string& key) {
    const std::string stored = moduleRoot()->call("getModuleData", {rt::Value(key)}).toString();
    _txtArray = splitPages(stored);
    _nowScreen = 1;
    _totalScreen = static_cast<int>(_txtArray.size());
    readScreen();
    textChange();
}

void MultipageInputBox::save(const std::string& key) {
    saveScreen();
    // The empty last page is left out of what is kept, not taken from the box: the learner may be on it.
    std::vector<std::string> pages = _txtArray;
    // Pages "abc" and "" are stored as "abc". One empty page at most is left out, and a box with a
    // single empty page stores an empty text, which `read` turns back into one empty page.
    if (!pages.empty() && pages.back().empty()) pages.pop_back();
    moduleRoot()->call("setModuleData", {rt::Value(key), rt::Value(joinPages(pages, TEXT_SLICE))});
}

// A control the new panel lacks keeps its earlier one. With no panel the controls wired before
// stay in use.
void MultipageInputBox::setPanel(const rt::Ptr<rt::Container>& panel) {
    _panel = panel;
    if (panel) {
        if (auto label = std::dynamic_pointer_cast<rt::TextField>(panel->getChildByName("screenNo"))) _screenNo = label;
        // The eraser is wired as a plain clickable object even if it is a `ButtonControl`.
        wire(_eraserBtn, panel->getChildByName("eraser"), _onEraser, false);
        wire(_backBtn, panel->getChildByName("back"), _onBack, true);
        wire(_nextBtn, panel->getChildByName("next"), _onNext, true);
    }
    textChange();
}

void MultipageInputBox::wire(rt::Ptr<rt::DisplayObject>& slot, const rt::Ptr<rt::DisplayObject>& control,
                             const rt::Callback& onClick, bool asButton) {
    if (!control) return;
    // A control of an earlier panel lets go of this box.
    slot->removeEventListener(rt::MouseEvent::CLICK, onClick);
    // The click function is cleared only if it is still this box's handler, so one set by other
    // code survives.
    if (auto button = std::dynamic_pointer_cast<ButtonControl>(slot); button && button->clickFunc() == rt::Value(onClick))
        button->setClickFunc({});
    slot = control;
    // A `ButtonControl` used as a button gets its click function and no listener, so one press
    // runs the step once.
    if (auto button = std::dynamic_pointer_cast<ButtonControl>(control); button && asButton) {
        button->setClickFunc(onClick);
        return;
    }
    convertToButton(control);
    control->addEventListener(rt::MouseEvent::CLICK, onClick);
}

// A `ButtonBase` manages its own enabled state, so nothing else is touched on it. For other
// objects the container flag and pointer input are set together, and none does nothing.
void MultipageInputBox::enableBtn(const rt::Ptr<rt::DisplayObject>& control) {
    if (auto button = std::dynamic_pointer_cast<ButtonBase>(control)) return button->setButtonEnabled(true);
    if (auto container = std::dynamic_pointer_cast<rt::Container>(control)) container->setEnabled(true);
    if (control) control->setMouseEnabled(true);
}

// Must undo exactly what `enableBtn` sets, since `textChange` switches between the two as the page
// fills and empties.
void MultipageInputBox::disableBtn(const rt::Ptr<rt::DisplayObject>& control) {
    if (auto button = std::dynamic_pointer_cast<ButtonBase>(control)) return button->setButtonEnabled(false);
    if (auto container = std::dynamic_pointer_cast<rt::Container>(control)) container->setEnabled(false);
    if (control) control->setMouseEnabled(false);
}

void MultipageInputBox::convertToButton(const rt::Ptr<rt::DisplayObject>& control) {
    auto container = std::dynamic_pointer_cast<rt::Container>(control);
    // A display object that is no container keeps its look, but `wire` still gives it the click
    // listener.
    if (!container) return;
    container->setButtonMode(true);
    container->setUseHandCursor(true);
    container->setMouseChildren(false);
}

}  // namespace lorvane::display
