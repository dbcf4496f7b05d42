/*
 * Stateless helpers for games built on a grid of letter tiles. They prepare the answer word,
 * create and find tiles, format letters, switch the control panel's help button and convert points
 * and filters to and from script values. Lookups answer null or an empty value when something is
 * absent, so callers can chain them and test once at the end.
 */
#include "src/data/games/LetterGrid.hpp"

#include <cctype>

#include "runtime/load/ClassDomain.hpp"
#include "src/Global.hpp"
#include "src/text/FillText.hpp"
#include "src/text/Letters.hpp"

namespace lorvane::data::games {

std::string LetterGrid::formatWord(const std::string& caseIs, const std::string& text) {
    // Capitals have codes 65 to 90 and small letters 97 to 122, so "A" gives upper case and "a"
    // lower. A digit also gives upper case, an empty rule lower. The cast keeps bytes above 127
    // from turning negative and passing as upper case.
    const bool upper = !caseIs.empty() && static_cast<unsigned char>(caseIs[0]) < 95;
    return upper ? text::Letters::upper(text) : text::Letters::lower(text);
}

std::string LetterGrid::answerText(const rt::Dict& entry, const std::string& key) {
    const std::string text = entry.has("txt") ? text::FillText::fill(entry.get("txt")) : key;
    std::string out;
    // "ice cream" becomes "icecream", one cell per letter. The cast is needed because `isspace` is
    // undefined for negative `char` values.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::function<rt::Ptr<rt::Clip>()> LetterGrid::tileClass(const std::string& className, const rt::Object& owner) {
    // The maker does not keep the owner alive. Once the owner is gone, tiles come from the main
    // class domain.
    std::weak_ptr<const rt::Object> weak = owner.weak_from_this();
    return [className, weak]() -> rt::Ptr<rt::Clip> {
        auto game = weak.lock();
        // The domain is looked up on each call, not when the maker is created. The result is null
        // when there is no domain or the instance is no clip.
        auto domain = game ? rt::ClassDomain::domainOf(*game) : nullptr;
        if (!domain) domain = rt::ClassDomain::main();
        return std::dynamic_pointer_cast<rt::Clip>(domain ? domain->instantiate(className) : nullptr);
    };
}

rt::Ptr<rt::Clip> LetterGrid::tileAt(const rt::Value& map, int index) {
    // Indexes outside the list are allowed and give null, so a caller may probe a neighbouring
    // cell without its own range check.
    if (!map.isList() || index < 0 || index >= static_cast<int>(map.asList().size())) return nullptr;
    return map.asList()[static_cast<std::size_t>(index)].as<rt::Clip>();
}

rt::Ptr<rt::TextField> LetterGrid::letterField(const rt::Ptr<rt::DisplayObject>& tile) {
    auto container = std::dynamic_pointer_cast<rt::Container>(tile);
    return container ? std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("word")) : nullptr;
}

void LetterGrid::setTextFormat(const rt::Ptr<rt::TextField>& field, const rt::TextFormat& format) {
    if (!field) return;
    if (format.color) field->setTextColor(*format.color);
    // This call formats the text already in the field; the default format below covers text set
    // later. Both are needed for a letter to keep its look when it changes.
    field->setTextFormat(format);
    field->setDefaultTextFormat(format);
}

bool LetterGrid::helpSetUp() {
    auto panel = Global::controlPanelSlot().get();
    if (!panel) return false;
    if (!panel->get("arrHelpObj").isNil()) return true;
    auto help = panel->get("btnHelp").as<rt::Object>();
    return help && help->has("clickFunc") && !help->get("clickFunc").isNil();
}

void LetterGrid::hasHelp(bool show, const rt::Ptr<rt::Clip>& character) {
    if (!helpSetUp()) return;
    // The button is called by method name, so the method's presence is tested first.
    if (auto help = Global::controlPanelSlot().get()->get("btnHelp").as<rt::Object>(); help && help->has(show ? "show" : "hide"))
        help->call(show ? "show" : "hide");
    // The character is reached only when help is set up; otherwise its mouse settings stay as they
    // were.
    if (character) {
        character->setMouseEnabled(show);
        character->setButtonMode(show);
    }
}

void LetterGrid::hideHelpButton() {
    // Unlike `hasHelp`, this does not ask whether help is set up.
    if (auto panel = Global::controlPanelSlot().get())
        if (auto help = panel->get("btnHelp").as<rt::Object>(); help && help->has("hide")) help->call("hide");
}

rt::Point LetterGrid::pointOf(const rt::Value& v) {
    if (!v.isDict()) return {};
    return {v.asDict().get("x").toNumber(), v.asDict().get("y").toNumber()};
}

rt::Value LetterGrid::pointValue(const rt::Point& p) { return rt::Value::dict({{"x", p.x}, {"y", p.y}}); }

rt::FilterList LetterGrid::filtersOf(const rt::Value& value) {
    rt::FilterList filters;
    // Entries that are no filters are dropped, so the result can be shorter than the list.
    if (value.isList())
        for (const auto& v : value.asList())
            if (auto f = v.as<rt::BitmapFilter>()) filters.push_back(f);
    return filters;
}

rt::Value LetterGrid::filtersValue(const rt::FilterList& filters) {
    rt::List values;
    for (const auto& f : filters) values.emplace_back(f);
    return rt::Value::list(std::move(values));
}

}  // namespace lorvane::data::games
