/*
 * Ties the class names that editor-made symbols carry to the widget classes. `install` does this
 * for the app's own registry and then sets up the keyboard; `registerClasses` alone fills any
 * registry and leaves the keyboard's factory untouched.
 */
#include "src/display/InputWidgets.hpp"

#include "src/display/ButtonControl.hpp"
#include "src/display/CancelButton.hpp"
#include "src/display/DialogInputText.hpp"
#include "src/display/MultipageInputBox.hpp"
#include "src/display/OKButton.hpp"
#include "src/display/SoftKeyboard.hpp"
#include "src/display/SoftKeyboardResources/SoftKeyboardInpuBox.hpp"

namespace lorvane::display {

void InputWidgets::install() {
    registerClasses(rt::ClassRegistry::main());
    SoftKeyboard::install();
}

void InputWidgets::registerClasses(rt::ClassRegistry& registry) {
    registry.add<SoftKeyboard>(SoftKeyboard::CLASS_NAME);
    // The strings must match the names in the art letter for letter, or a symbol will not find its
    // class.
    registry.add<SoftKeyboardResources::SoftKeyboardInpuBox>("com.lorvane.display.SoftKeyboardResources.SoftKeyboardInpuBox");
    registry.add<DialogInputText>("com.lorvane.display.DialogInputText");
    registry.add<OKButton>("com.lorvane.display.OKButton");
    registry.add<CancelButton>("com.lorvane.display.CancelButton");
    registry.add<MultipageInputBox>("com.lorvane.display.MultipageInputBox");
    registry.add<ButtonControl>("com.lorvane.display.ButtonControl");
}

}  // namespace lorvane::display
