#pragma once
#include <string>

#include "runtime/core/Ptr.hpp"
#include "runtime/text/TextField.hpp"
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// A text button drawn in the animation editor: its label field `txt` (bold, centred, one line,
/// read-only) over the background `mcDefaultBG`, with `mcActiveBG` shown while the pointer is over it,
/// and the hit area `ButtonBase` finds. White label with a grey shadow normally, black with a white one
/// under the pointer. The width follows a longer label (`autoSize`) and never drops below `minWidth`.
///
///     auto ok = std::static_pointer_cast<ButtonCustomBase>(domain->instantiate("com.lorvane.display.ButtonCustom"));
///     ok->setText("Continue");      // wider when "Continue" + 20 points exceeds the minimum width
///     ok->setAutoSize(false);       // back to the minimum width at once
class ButtonCustomBase : public ButtonBase {
    RT_OBJECT(ButtonCustomBase, ButtonBase)

public:
    /// How far `mcActiveBG` reaches out beyond the button on each side.
    static constexpr double BORDER_OFFSET = 3;
    /// Room beside the label when the width follows it.
    static constexpr double TEXT_MARGIN = 20;
    static constexpr double MIN_WIDTH = 82;

    static void describe(rt::ClassBuilder<ButtonCustomBase>& b);
    void onCreate() override;

    /// The label; "" without a label field.
    [[nodiscard]] std::string text() const;
    /// Only with a label field and `canCustom`; a longer label widens the button when `autoSize` is on.
    void setText(const std::string& label);
    [[nodiscard]] double minWidth() const { return _minWidth; }
    /// Stores the minimum and applies it as the button width.
    void setMinWidth(double width);
    /// The label field and `mcDefaultBG` become `width` wide, `mcActiveBG` 2 x 3 points wider, the hit
    /// area `width`; only with `canCustom`.
    void setButtonWidth(double width);
    /// Whether the label and the width may be changed (true).
    [[nodiscard]] bool canCustom() const { return _canCustom; }
    void setCanCustom(bool can) { _canCustom = can; }
    /// Whether the width follows a longer label (true); turning it off applies the minimum width.
    [[nodiscard]] bool autoSize() const { return _autoSize; }
    void setAutoSize(bool on);

    [[nodiscard]] const rt::Ptr<rt::TextField>& label() const { return _label; }

protected:
    void onRollOverButton(const rt::Ptr<rt::Event>& event) override;
    void onRollOutButton(const rt::Ptr<rt::Event>& event) override;

private:
    void normalStyle();
    void activeStyle();
    void style(std::uint32_t labelColor, std::uint32_t shadowColor, bool active);

    rt::Ptr<rt::TextField> _label;
    rt::Ptr<rt::DisplayObject> _defaultBG;
    rt::Ptr<rt::DisplayObject> _activeBG;
    double _minWidth = MIN_WIDTH;
    bool _canCustom = true;
    bool _autoSize = true;
};

}  // namespace lorvane::display
