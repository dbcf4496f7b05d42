#pragma once
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"

namespace lorvane::utils {

/// Opens and closes pop-up boxes (the word box of a link word, the boxes of the choice and tap games):
/// opening brings the box to the front of its parent and grows it from a fifth of its size in 0.6 s of
/// the lesson (the tween engine's frames); closing takes it off its parent. Main thread only.
///
///     root->addChild(box);
///     PopUpBox::showPop(box, onOpen);   // onOpen runs when the box has grown
///     PopUpBox::hidePop(box);
class PopUpBox {
public:
    PopUpBox() = delete;

    /// The scale a box grows from, on both axes, and the seconds it takes.
    static constexpr double START_SCALE = 0.2;
    static constexpr double GROW_DURATION = 0.6;

    /// Front of its parent, visible, growing to its present scale (replacing its other tweens); the
    /// callback object `onComplete` runs at the end. Null does nothing.
    static void showPop(const rt::Ptr<rt::DisplayObject>& box, const rt::Value& onComplete = {});
    /// Takes the box off its parent; null, or a box without a parent, does nothing.
    static void hidePop(const rt::Ptr<rt::DisplayObject>& box);
};

}  // namespace lorvane::utils
