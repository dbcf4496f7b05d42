/*
 * Steps the progress through the inherited `moveProgress`, which ends in the `setUI` here; a
 * progress of 0.427 reads "42 %".
 */
#include "src/display/PointProgressBar.hpp"

#include <cmath>

namespace lorvane::display {

void PointProgressBar::setData(double bytesLoaded, double bytesTotal) { moveProgress(bytesLoaded, bytesTotal, 0); }

void PointProgressBar::setUI() {
    if (auto field = getChildByName("txt"))
        field->set("text", rt::numberToString(std::trunc(loadProgress() * 100)) + " %");
}

}  // namespace lorvane::display
