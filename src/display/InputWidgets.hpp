#pragma once
#include "runtime/load/ClassRegistry.hpp"

namespace lorvane::display {

/// The learner's input widgets: the on-screen keyboard and its row of boxes, the one-line input dialog
/// with its OK and Cancel buttons, and the multi-page text box.
///
///     InputWidgets::install();   // once, before packages that use them load
class InputWidgets {
public:
    InputWidgets() = delete;

    /// `registerClasses` on the app's registry and the keyboard's factory in the hub's slot.
    static void install();
    /// The code classes that editor-made symbols of these widgets bind to, by full class name
    /// ("com.lorvane.display.SoftKeyboard", ...); also the control button they hold.
    static void registerClasses(rt::ClassRegistry& registry);
};

}  // namespace lorvane::display
