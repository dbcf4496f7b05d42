#pragma once
#include <string>

#include "src/data/games/Done_btn.hpp"

namespace lorvane::data::games {

/// The labelled Done button of editor-made screens ("com.lorvane.data.games.BtnCustom"): a `Done_btn`
/// in every state and click, with its label in the text field child "txt".
///
///     button->setText("Check");
class BtnCustom : public Done_btn {
    RT_OBJECT(BtnCustom, Done_btn)

public:
    /// `text` is write-only: it puts its text into the child "txt".
    static void describe(rt::ClassBuilder<BtnCustom>& b);
    /// The label, into the child "txt" when the art has one.
    void setText(const std::string& text);
};

}  // namespace lorvane::data::games
