/*
 * Passes a label, set from code or script, to the text field child "txt"; art without that field
 * is left as it is.
 */
#include "src/data/games/BtnCustom.hpp"

#include "runtime/text/TextField.hpp"

namespace lorvane::data::games {

void BtnCustom::describe(rt::ClassBuilder<BtnCustom>& b) {
    // Reading the property gives nil, since the label is not stored here.
    b.property("text", [](BtnCustom&) { return rt::Value(); }, [](BtnCustom& o, const rt::Value& v) { o.setText(v.toString()); });
}

void BtnCustom::setText(const std::string& text) {
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("txt"))) field->setText(text);
}

}  // namespace lorvane::data::games
