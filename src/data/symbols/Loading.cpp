/*
 * Fills the named children of an editor-drawn loading screen with texts, skipping a child the art
 * does not have.
 */
#include "src/data/symbols/Loading.hpp"

#include "src/utils/Func.hpp"

namespace lorvane::data::symbols {

void Loading::describe(rt::ClassBuilder<Loading>& b) {
    b.method("setTitle_Txt", [](Loading& l, const rt::Args& a) {
         l.setTitle_Txt(a.empty() ? std::string() : a[0].toString());
         return rt::Value();
     }).method("setLoad_txt", [](Loading& l, const rt::Args& a) {
        l.setLoad_txt(a.empty() ? std::string() : a[0].toString());
        return rt::Value();
    });
}

void Loading::onCreate() {
    if (auto info = getChildByName("mcCopyrightInfo")) info->setMouseEnabled(false);
}

void Loading::setTitle_Txt(const std::string& text) {
    auto title = getChildByName("title_txt");
    if (!title) return;
    title->set("text", text);
    title->setX(80);
    // The count is read after the new text is set, so it describes that text. A title of two lines
    // starts 57 higher than one of a single line, 58 against 115.
    int lines = title->get("numLines").toInt();
    if (lines == 1) title->setY(115);
    else if (lines == 2) title->setY(58);
}

void Loading::setLoad_txt(const std::string& text) {
    if (auto clip = getChildByName("dhMc")) utils::Func::playAnimation(clip);
    // The field is read as the property `txt` of `load_content`, not looked up as a child; a value
    // that is no object is passed over.
    if (auto content = getChildByName("load_content"))
        if (auto field = content->get("txt").as<rt::Object>()) field->set("text", text);
}

}  // namespace lorvane::data::symbols
