/*
 * Gives a board tile its numeric id and its text, which scripts can write but not read back: the
 * `text` getter returns an empty value, and setText does nothing when the art has no `tNum`.
 */
#include "src/data/games/gameComponent/NumberTile.hpp"

namespace lorvane::data::games::gameComponent {

void NumberTile::describe(rt::ClassBuilder<NumberTile>& b) {
    b.property("tileID", &NumberTile::tileID, &NumberTile::setTileID)
        .property(
            "text", [](NumberTile&) { return rt::Value(); },
            [](NumberTile& t, const rt::Value& v) { t.setText(v.toString()); });
}

void NumberTile::onCreate() {
    setText("");
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseEnabled(true);
    _tileID = 0;
}

void NumberTile::setText(const std::string& text) {
    if (auto label = getChildByName("tNum")) label->set("text", text);
}

}  // namespace lorvane::data::games::gameComponent
