#pragma once
#include "src/display/ProgressBar.hpp"

namespace lorvane::display {

/// A progress bar that shows the progress as a whole percentage ("42 %") in its text field `txt`,
/// without a fill or tip texts. The loading symbol carries one as `loading_txt`.
class PointProgressBar : public ProgressBar {
    RT_OBJECT(PointProgressBar, ProgressBar)

public:
    /// Moves the progress only.
    void setData(double bytesLoaded = 0, double bytesTotal = 0) override;
    /// Writes the progress times 100, cut toward zero, followed by " %".
    void setUI() override;
};

}  // namespace lorvane::display
