#pragma once
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display {

/// The module title on the control panel ("mcMainTitle"): a text field "txt" shown bold. Hidden, and
/// taking no pointer or tab input, when made.
class MainTitle : public rt::Clip {
    RT_OBJECT(MainTitle, rt::Clip)

public:
    static void describe(rt::ClassBuilder<MainTitle>& b);
    void onCreate() override;

    /// The field: a non-editable, non-selectable field, shown, holding the title as plain text, all bold.
    void setTitle(const std::string& title);
    [[nodiscard]] const rt::Ptr<rt::TextField>& txt() const { return _txt; }

private:
    rt::Ptr<rt::TextField> _txt;
};

}  // namespace lorvane::display
