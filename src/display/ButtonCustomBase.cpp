/*
 * Collects the parts drawn in the art and keeps their widths and colours together. Width changes
 * end in `setButtonWidth`, whether they come from a longer label, a new minimum or `autoSize`
 * being turned off. Pointer events choose between two looks, both applied by `style`. A part
 * missing from the art is skipped.
 */
#include "src/display/ButtonCustomBase.hpp"

#include "runtime/display/DropShadowFilter.hpp"
#include "src/Global.hpp"
#include "src/text/TextFieldCommon.hpp"

namespace lorvane::display {

namespace {
constexpr int HIGH_QUALITY = 3;
}

void ButtonCustomBase::describe(rt::ClassBuilder<ButtonCustomBase>& b) {
    b.property("text", [](ButtonCustomBase& o) { return rt::Value(o.text()); },
               [](ButtonCustomBase& o, const rt::Value& v) { o.setText(v.toString()); })
        .property("minWidth", [](ButtonCustomBase& o) { return rt::Value(o.minWidth()); },
                  [](ButtonCustomBase& o, const rt::Value& v) { o.setMinWidth(v.toNumber()); })
        .property("buttonWidth", [](ButtonCustomBase&) { return rt::Value(); },
                  [](ButtonCustomBase& o, const rt::Value& v) { o.setButtonWidth(v.toNumber()); })
        .property("canCustom", [](ButtonCustomBase& o) { return rt::Value(o.canCustom()); },
                  [](ButtonCustomBase& o, const rt::Value& v) { o.setCanCustom(v.toBool()); })
        .property("autoSize", [](ButtonCustomBase& o) { return rt::Value(o.autoSize()); },
                  [](ButtonCustomBase& o, const rt::Value& v) { o.setAutoSize(v.toBool()); });
}

void ButtonCustomBase::onCreate() {
    ButtonBase::onCreate();
    _label = std::dynamic_pointer_cast<rt::TextField>(getChildByName("txt"));
    _defaultBG = getChildByName("mcDefaultBG");
    _activeBG = getChildByName("mcActiveBG");
    if (_label) {
        rt::TextFormat format;
        format.font = Global::FONT_DEFAULT;
        format.bold = true;
        format.align = rt::TextAlign::Center;
        // The default format covers text set later, the second call the text already in the field.
        _label->setDefaultTextFormat(format);
        _label->setTextFormat(format);
        _label->setMultiline(false);
        _label->setWordWrap(false);
        text::TextFieldCommon::setTextFieldEditable(_label, false);
    }
    normalStyle();
}

std::string ButtonCustomBase::text() const { return _label ? _label->text() : std::string(); }

void ButtonCustomBase::setText(const std::string& label) {
    if (!_label || !_canCustom) return;
    _label->setText(label);
    const double wanted = _label->textWidth() + TEXT_MARGIN;
    // At the minimum of 82, a text width of 70 gives 90 and the button becomes 90 wide; a text
    // width of 50 gives 70, which does not pass 82, so the width is left as it stands.
    if (_autoSize && wanted > _minWidth) setButtonWidth(wanted);
}

void ButtonCustomBase::setMinWidth(double width) {
    // The minimum is stored even while `canCustom` is off, though `setButtonWidth` then leaves the
    // parts unchanged.
    _minWidth = width;
    setButtonWidth(width);
}

void ButtonCustomBase::setButtonWidth(double width) {
    if (!_canCustom) return;
    if (_label) _label->setWidth(width);
    if (_defaultBG) _defaultBG->setWidth(width);
    // For a width of 90 this becomes 90 + 2 * 3 = 96, which leaves 3 for each side.
    if (_activeBG) _activeBG->setWidth(width + 2 * BORDER_OFFSET);
    if (auto hit = getChildByName(HIT)) hit->setWidth(width);
}

void ButtonCustomBase::setAutoSize(bool on) {
    _autoSize = on;
    // Turning it on resizes nothing by itself; the next `setText` does that if the label needs it.
    if (!on) setButtonWidth(_minWidth);
}

void ButtonCustomBase::onRollOverButton(const rt::Ptr<rt::Event>& event) {
    activeStyle();
    ButtonBase::onRollOverButton(event);
}

void ButtonCustomBase::onRollOutButton(const rt::Ptr<rt::Event>& event) {
    normalStyle();
    ButtonBase::onRollOutButton(event);
}

void ButtonCustomBase::normalStyle() { style(0xFFFFFF, 0x666666, false); }

void ButtonCustomBase::activeStyle() { style(0x000000, 0xFFFFFF, true); }

void ButtonCustomBase::style(std::uint32_t labelColor, std::uint32_t shadowColor, bool active) {
    if (_label) {
        _label->setTextColor(labelColor);
        _label->setFilters({rt::make<rt::DropShadowFilter>(1, 180, shadowColor, 1, 0, 0, 1, HIGH_QUALITY)});
    }
    // `_defaultBG` is not touched in either look; only the active background is switched.
    if (_activeBG) _activeBG->setVisible(active);
}

}  // namespace lorvane::display
