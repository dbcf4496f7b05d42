/*
 * Applies the minimum width after the base has found the parts to resize.
 */
#include "src/display/ButtonCustom.hpp"

namespace lorvane::display {

void ButtonCustom::onCreate() {
    ButtonCustomBase::onCreate();
    setMinWidth(MIN_WIDTH);
}

}  // namespace lorvane::display
