#pragma once
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// The print button: a click prints the running module's screen on one page, the module root scaled to
/// the page's printable width and cut to 800 x 700 points of its own space. Once a print has started the
/// button hides for good; a cancelled print leaves everything as it was.
class Print : public ButtonBase {
    RT_OBJECT(Print, ButtonBase)

public:
    /// The part of the module root that is printed, in its own points.
    static constexpr double PRINT_WIDTH = 800;
    static constexpr double PRINT_HEIGHT = 700;

    /// The print scale for a page's printable width and the module root's width: to the nearest
    /// hundredth, halves up.
    [[nodiscard]] static double printScale(double pageWidth, double moduleWidth);

protected:
    void onClickButton(const rt::Ptr<rt::Event>& event) override;
};

}  // namespace lorvane::display
