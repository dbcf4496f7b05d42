/*
 * Looks up the title field once, when the clip is made, and on each `setTitle` call makes it
 * plain, visible and bold.
 */
#include "src/display/MainTitle.hpp"

#include "src/display/ArtChild.hpp"

namespace lorvane::display {

void MainTitle::describe(rt::ClassBuilder<MainTitle>& b) {
    b.property("txt", [](MainTitle& o) { return rt::Value(o.txt()); })
        .property("title", [](MainTitle&) { return rt::Value(); },
                  [](MainTitle& o, const rt::Value& v) { o.setTitle(v.toString()); });
}

void MainTitle::onCreate() {
    Clip::onCreate();
    _txt = artChild<rt::TextField>(*this, "txt");
    setVisible(false);
    setMouseEnabled(false);
    setMouseChildren(false);
    setTabChildren(false);
}

void MainTitle::setTitle(const std::string& title) {
    _txt->setType(rt::TextField::Type::Dynamic);
    _txt->setSelectable(false);
    _txt->setVisible(true);
    // The text goes in before the format, because `setTextFormat` formats the characters the field
    // holds at that moment.
    _txt->setText(title);
    rt::TextFormat bold;
    bold.bold = true;
    _txt->setTextFormat(bold);
}

}  // namespace lorvane::display
