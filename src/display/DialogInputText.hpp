#pragma once
#include <string>

#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display {

class CancelButton;
class OKButton;

/// A small dialog in which the learner types one line and confirms it with OK or drops it with Cancel.
/// Editor art provides the input field "input" and the buttons "btOK" and "btCancel". The dialog only
/// holds the text: as made, OK and Cancel just hide it; an owner gives the buttons its own functions
/// (`onClickFunc1`, each receiving the click event), which then must hide it themselves, and reads the
/// text. Typing is held to one line by the shared line limiter. Starts hidden.
///
///     dialog->show(saved);                         // on the stage: the caret after the text
///     dialog->btOK()->setOnClickFunc1(confirm);    // confirm hides the dialog, reads dialog->text()
class DialogInputText : public rt::Clip {
    RT_OBJECT(DialogInputText, rt::Clip)

public:
    static void describe(rt::ClassBuilder<DialogInputText>& b);
    /// Needs the art's children (made before it, as the class domain does).
    void onCreate() override;

    /// The field gets `text`, the keyboard focus goes to it with the caret after the last character (the
    /// dialog must be on the stage for that), and the dialog becomes visible.
    void show(const std::string& text = "");
    /// The field's text; "" without a field.
    [[nodiscard]] std::string text() const;
    /// Put in whole, whatever its length: only typing is limited.
    void setText(const std::string& text);

    [[nodiscard]] const rt::Ptr<rt::TextField>& input() const { return _input; }
    [[nodiscard]] const rt::Ptr<OKButton>& btOK() const { return _btOK; }
    [[nodiscard]] const rt::Ptr<CancelButton>& btCancel() const { return _btCancel; }

private:
    rt::Ptr<rt::TextField> _input;
    rt::Ptr<OKButton> _btOK;
    rt::Ptr<CancelButton> _btCancel;
};

}  // namespace lorvane::display
