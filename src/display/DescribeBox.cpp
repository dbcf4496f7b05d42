/*
 * Fills the box's fields from text ids and shows it. `show` looks up each text, puts it through
 * `spell`, turns written line breaks into HTML for the description and then hands the callbacks to
 * the buttons. The setters just store values, so a change made while the box is open appears at
 * the next `show`.
 */
#include "src/display/DescribeBox.hpp"

#include <array>
#include <utility>

#include "runtime/text/TextField.hpp"
#include "src/display/ButtonBase.hpp"
#include "src/text/FillText.hpp"

namespace lorvane::display {

namespace {

struct WordForm {
    std::string_view us;
    std::string_view ca;
};
// Applied in this order, each on the result of the ones before.
constexpr std::array<WordForm, 8> WORD_FORMS{{
    {"Colors", "Colours"},
    {"color", "colour"},
    {"Favorites", "Favourites"},
    {"favorites", "favourites"},
    {"Neighborhood", "Neighbourhood"},
    {"neighborhood", "neighbourhood"},
    {"Colorful", "Colourful"},
    {"colorful", "colourful"},
}};

// Case-sensitive, and matches inside longer words; text without a match is left as it is.
void replaceFirst(std::string& text, std::string_view from, std::string_view to) {
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

void DescribeBox::describe(rt::ClassBuilder<DescribeBox>& b) {
    // The two text ids read back as nil. A value that is not a callback is stored as an empty one,
    // which clears the earlier function.
    b.property("titleID", [](DescribeBox&) { return rt::Value(); },
               [](DescribeBox& o, const rt::Value& v) { o.setTitleID(v.toString()); })
        .property("desID", [](DescribeBox&) { return rt::Value(); },
                  [](DescribeBox& o, const rt::Value& v) { o.setDesID(v.toString()); })
        .property("language", &DescribeBox::language, &DescribeBox::setLanguage)
        .property("onPlayFunc", [](DescribeBox& o) { return rt::Value(o.onPlayFunc()); },
                  [](DescribeBox& o, const rt::Value& v) { o.setOnPlayFunc(v.isCallback() ? v.asCallback() : rt::Callback()); })
        .property("onCloseFunc", [](DescribeBox& o) { return rt::Value(o.onCloseFunc()); },
                  [](DescribeBox& o, const rt::Value& v) { o.setOnCloseFunc(v.isCallback() ? v.asCallback() : rt::Callback()); })
        .method("show", [](DescribeBox& o, const rt::Args&) { o.show(); return rt::Value(); })
        .method("hide", [](DescribeBox& o, const rt::Args&) { o.hide(); return rt::Value(); });
}

void DescribeBox::onCreate() {
    rt::Clip::onCreate();
    setVisible(false);
}

// With `language` 0, "my color, colorful color" becomes "my colour, colorful color" at the "color"
// pair and "my colour, colourful color" at the "colorful" pair. The last word stays, as each pair
// replaces one occurrence.
std::string DescribeBox::spell(std::string text, int language) {
    for (const WordForm& form : WORD_FORMS) {
        if (language == 0) replaceFirst(text, form.us, form.ca);
        else replaceFirst(text, form.ca, form.us);
    }
    return text;
}

std::string DescribeBox::breakLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The zero stands for "no next character", so a backslash at the very end is copied as it
        // is.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == 'n' || next == 'N' || next == 'r' || next == 'R')) {
            out += "<br>";
            // Skips the letter after the backslash. A written backslash-r backslash-n pair gives
            // two breaks.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void DescribeBox::show() {
    // Both texts as stored: the box decodes no markup.
    const std::string title = spell(text::FillText::fill(_titleID), _language);
    const std::string description = spell(text::FillText::fill(_desID), _language);
    // Children that are missing or of another type are passed over, so a box drawn without some of
    // them still opens.
    for (const char* name : {"title1", "title2"})
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName(name))) field->setText(title);
    // Set as HTML so that the inserted breaks take effect; the titles are set as plain text and do
    // not go through `breakLines`.
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(getChildByName("desTxt")))
        field->setHtmlText(breakLines(description));
    if (auto close = std::dynamic_pointer_cast<ButtonBase>(getChildByName("btnClose")))
        close->setOnClickFunc(rt::Value(_onCloseFunc));
    if (auto play = std::dynamic_pointer_cast<ButtonBase>(getChildByName("btnPlay")))
        play->setOnClickFunc(rt::Value(_onPlayFunc));
    // Comes last, so the box appears with its new texts and callbacks in place.
    setVisible(true);
}

}  // namespace lorvane::display
