/*
 * Shows a box by raising it within its parent and tweening its scale up, and hides it by detaching
 * it from that parent.
 */
#include "src/utils/PopUpBox.hpp"

#include "src/utils/Func.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::utils {

void PopUpBox::showPop(const rt::Ptr<rt::DisplayObject>& box, const rt::Value& onComplete) {
    if (!box) return;
    // The box is already counted among the children, so the topmost index is numChildren() - 1.
    if (auto parent = box->parent()) parent->setChildIndex(box, parent->numChildren() - 1);
    box->setVisible(true);
    rt::Value options = rt::Value::dict({{"scaleX", START_SCALE}, {"scaleY", START_SCALE}});
    if (!onComplete.isNil())
        options.asDict().set("onComplete", rt::Callback::from([onComplete] { Func::runFunc(onComplete); }));
    Tween::from(rt::Value(box), GROW_DURATION, options);
}

void PopUpBox::hidePop(const rt::Ptr<rt::DisplayObject>& box) {
    if (!box) return;
    if (auto parent = box->parent()) parent->removeChild(box);
}

}  // namespace lorvane::utils
