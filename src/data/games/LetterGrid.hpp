#pragma once
#include <functional>
#include <string>

#include "runtime/core/Value.hpp"
#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"

namespace lorvane::data::games {

/// What the letter-grid games (the crossword and the word search) share: the case rule, the answer
/// word of a table entry, tiles made by class name, cell lookups, text formats, the help button on the
/// control panel, and the conversions of their editor fields.
///
///     const std::string word = LetterGrid::formatWord(caseIs, LetterGrid::answerText(entry, key));
///     auto tile = LetterGrid::tileAt(map, 12);
struct LetterGrid {
    LetterGrid() = delete;

    /// Upper case when the code of the rule's first character is below 95, else lower case.
    [[nodiscard]] static std::string formatWord(const std::string& caseIs, const std::string& text);
    /// The language text of the entry's `txt` (the key without one) with all white space removed.
    [[nodiscard]] static std::string answerText(const rt::Dict& entry, const std::string& key);
    /// A maker of instances of `className`, looked up in the class domain of `owner` (else the main one).
    [[nodiscard]] static std::function<rt::Ptr<rt::Clip>()> tileClass(const std::string& className, const rt::Object& owner);
    /// The tile in cell `index` of the cell array, null outside it or where the cell holds no tile.
    [[nodiscard]] static rt::Ptr<rt::Clip> tileAt(const rt::Value& map, int index);
    /// The tile's child `word`, the field showing its letter.
    [[nodiscard]] static rt::Ptr<rt::TextField> letterField(const rt::Ptr<rt::DisplayObject>& tile);
    /// The format on the field's text and as its default (its colour too).
    static void setTextFormat(const rt::Ptr<rt::TextField>& field, const rt::TextFormat& format);

    /// Help is set up on the control panel: its help objects are set, or its help button has a click
    /// callback.
    [[nodiscard]] static bool helpSetUp();
    /// Only when help is set up: shows or hides the help button; the character takes taps and shows the
    /// hand cursor accordingly.
    static void hasHelp(bool show, const rt::Ptr<rt::Clip>& character);
    /// Hides the control panel's help button.
    static void hideHelpButton();

    // ---- editor fields
    [[nodiscard]] static rt::Point pointOf(const rt::Value& value);
    [[nodiscard]] static rt::Value pointValue(const rt::Point& point);
    [[nodiscard]] static rt::FilterList filtersOf(const rt::Value& value);
    [[nodiscard]] static rt::Value filtersValue(const rt::FilterList& filters);
};

}  // namespace lorvane::data::games
