/*
 * Connects the dialog's art to its behaviour. `onCreate` looks up the named children and gives
 * both buttons one shared callback that hides the dialog; `show` then fills, focuses and reveals
 * it. The text lives only in the input field, so it survives hiding and stays readable afterwards.
 */
#include "src/display/DialogInputText.hpp"

#include "src/display/CancelButton.hpp"
#include "src/display/OKButton.hpp"
#include "src/text/TextFieldCommon.hpp"

namespace lorvane::display {

using text::TextFieldCommon;

void DialogInputText::describe(rt::ClassBuilder<DialogInputText>& b) {
    b.property("text", [](DialogInputText& o) { return rt::Value(o.text()); },
               [](DialogInputText& o, const rt::Value& v) { o.setText(v.toString()); })
        .method("show", [](DialogInputText& o, const rt::Args& a) {
            // A script call without an argument, or with nil, clears the field.
            o.show(a.empty() || a[0].isNil() ? "" : a[0].toString());
            return rt::Value();
        });
}

void DialogInputText::onCreate() {
    Clip::onCreate();
    // A child that is missing or of another type gives null, hence the checks before each use.
    _input = std::dynamic_pointer_cast<rt::TextField>(getChildByName("input"));
    _btOK = std::dynamic_pointer_cast<OKButton>(getChildByName("btOK"));
    _btCancel = std::dynamic_pointer_cast<CancelButton>(getChildByName("btCancel"));

    // The dialog owns the buttons and they keep this callback, so a strong pointer here would form
    // a cycle and the dialog would never be freed.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    const rt::Value hideDialog = rt::Callback([weak](const rt::Args&) {
        if (auto self = std::static_pointer_cast<DialogInputText>(weak.lock())) self->setVisible(false);
        return rt::Value();
    });
    if (_btCancel) _btCancel->setOnClickFunc1(hideDialog);
    if (_btOK) _btOK->setOnClickFunc1(hideDialog);
    if (_input) {
        _input->setWordWrap(true);
        TextFieldCommon::trimExcessManager().addTextField(_input, 1);
    }
    setVisible(false);
}

void DialogInputText::show(const std::string& text) {
    setText(text);
    // Comes after `setText`, since the caret's place depends on the new text.
    TextFieldCommon::setCursorPosition(_input);
    setVisible(true);
}

std::string DialogInputText::text() const { return _input ? _input->text() : ""; }

void DialogInputText::setText(const std::string& text) {
    if (_input) _input->setText(text);
}

}  // namespace lorvane::display
