#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/load/ClassRegistry.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/text/TextFormat.hpp"

namespace lorvane::text {

/// Lets the learner pick words of a text field by tapping them ("com.lorvane.text.WordSelector"): a tap
/// selects a word (red) or unselects it, `check` tells whether exactly the correct words are selected,
/// and `showAnswer` writes each correct word's text in green bold in place of that word. A word is a
/// longest run of characters other than the space, so punctuation belongs to the word it touches.
/// Editor-made screens create it on one of their fields; the field does not keep it alive (its tap
/// listener ends with the selector). Main thread only.
///
///     auto selector = WordSelector::make(field);
///     selector->setCorrectWords(rt::Value::list({rt::Value::dict({{"wordID", 1}, {"word", "sat"}})}));
///     selector->check();        // true when word 1 alone is selected
///     selector->showAnswer();   // "sat" in green bold in place of word 1
class WordSelector : public rt::Object {
    RT_OBJECT(WordSelector, rt::Object)

public:
    static constexpr std::uint32_t SELECTION_COLOR = 0xFF0000;
    static constexpr std::uint32_t CORRECT_COLOR = 0x009900;

    /// A word: the index of its first character and the index after its last.
    struct Word {
        int start = 0;
        int end = 0;
    };
    /// A correct word: its index in the word list and the text `showAnswer` writes for it.
    struct CorrectWord {
        int wordID = 0;
        std::string word;
    };

    static void describe(rt::ClassBuilder<WordSelector>& b);
    static void registerClasses(rt::ClassRegistry& registry);
    /// A selector on `field` (none: set one later).
    [[nodiscard]] static rt::Ptr<WordSelector> make(const rt::Ptr<rt::TextField>& field = nullptr);

    /// Takes `field` (none: nothing more): the three formats from its present format, its taps, pointer
    /// input on, the hand cursor while active, and the word list when it holds text.
    void setField(const rt::Ptr<rt::TextField>& field);
    /// The words of the field's present text, every one unselected, count 0.
    void createWordList();
    /// A list of entries {wordID, word}, or a single entry.
    void setCorrectWords(const rt::Value& entries);
    /// True exactly when the correct words, and no others, are selected.
    [[nodiscard]] bool check() const;
    /// Writes the correct words, the highest `wordID` first; the word list is not rebuilt.
    void showAnswer();
    /// Every word unselected, count 0, the whole field in the unselected format.
    void resetField();

    [[nodiscard]] unsigned getSelectedWordCount() const { return _selectedCount; }
    [[nodiscard]] int wordCount() const { return static_cast<int>(_words.size()); }
    [[nodiscard]] bool active() const { return _active; }
    void setActive(bool active);

    [[nodiscard]] const std::vector<Word>& words() const { return _words; }
    [[nodiscard]] bool selected(int word) const;
    [[nodiscard]] const rt::Ptr<rt::TextField>& field() const { return _field; }

private:
    void onTap();

    rt::Ptr<rt::TextField> _field;
    rt::ScopedConnection _tap;
    rt::TextFormat _selectedFormat, _unselectedFormat, _correctFormat;
    std::vector<Word> _words;
    std::vector<CorrectWord> _correct;
    std::vector<bool> _selected;
    bool _active = true;
    unsigned _selectedCount = 0;
};

}  // namespace lorvane::text
