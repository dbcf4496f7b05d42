/*
 * Splits a text field's text into runs of non-space characters and lets clicks switch a selected
 * flag for each run. `_words`, `_selected` and `_selectedCount` describe the same list:
 * `createWordList` sets them together, and `onTap` flips a flag and moves the count in one step.
 * `check` compares the flags with the indexes given to `setCorrectWords`, while `showAnswer`
 * writes into the field at the stored offsets. Those offsets fit only the text they were made
 * from, so new text in the field needs `createWordList` again before taps or answers.
 */
#include "src/text/WordSelector.hpp"

#include <algorithm>

#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/StyledText.hpp"

namespace lorvane::text {

void WordSelector::describe(rt::ClassBuilder<WordSelector>& b) {
    using W = WordSelector;
    // A call without its argument passes a null field, which detaches the selector, or an empty
    // value, which clears the correct words.
    b.property("active", &W::active, &W::setActive)
        .property("wordCount", &W::wordCount)
        .method("setField", [](W& w, const rt::Args& a) { return w.setField(a.empty() ? nullptr : a[0].as<rt::TextField>()), rt::Value(); })
        .method("createWordList", [](W& w, const rt::Args&) { return w.createWordList(), rt::Value(); })
        .method("setCorrectWords", [](W& w, const rt::Args& a) { return w.setCorrectWords(a.empty() ? rt::Value() : a[0]), rt::Value(); })
        .method("check", [](W& w, const rt::Args&) { return rt::Value(w.check()); })
        .method("showAnswer", [](W& w, const rt::Args&) { return w.showAnswer(), rt::Value(); })
        .method("resetField", [](W& w, const rt::Args&) { return w.resetField(), rt::Value(); })
        .method("getSelectedWordCount", [](W& w, const rt::Args&) { return rt::Value(w.getSelectedWordCount()); });
}

void WordSelector::registerClasses(rt::ClassRegistry& registry) { registry.add<WordSelector>("com.lorvane.text.WordSelector"); }

rt::Ptr<WordSelector> WordSelector::make(const rt::Ptr<rt::TextField>& field) {
    auto selector = rt::make<WordSelector>();
    selector->setField(field);
    return selector;
}

void WordSelector::setField(const rt::Ptr<rt::TextField>& field) {
    if (_field) _field->setUseHandCursor(false);
    // The old listener is dropped before the new one is added, so clicks on the former field no
    // longer reach this selector.
    _tap = rt::ScopedConnection();
    _field = field;
    if (!field) return;
    // The formats are copied once, here; a later change to the field's own format is not picked up
    // until `setField` runs again.
    _unselectedFormat = field->getTextFormat();
    _selectedFormat = _unselectedFormat;
    _selectedFormat.color = SELECTION_COLOR;
    _correctFormat = _unselectedFormat;
    _correctFormat.color = CORRECT_COLOR;
    _correctFormat.bold = true;
    // The weak pointer keeps the listener from owning the selector. `weak_from_this` needs an
    // object already held by a shared pointer, so `setField` cannot do its work from a
    // constructor.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    _tap = field->addEventListener(rt::MouseEvent::CLICK, rt::Callback([weak](const rt::Args&) {
        if (auto self = std::static_pointer_cast<WordSelector>(weak.lock())) self->onTap();
        return rt::Value();
    }));
    field->setMouseEnabled(true);
    field->setUseHandCursor(_active);
    if (!field->text().empty()) createWordList();
}

void WordSelector::createWordList() {
    _words.clear();
    if (_field) {
        // Decoding first makes each index count characters, not UTF-8 bytes. "The cat sat" gives
        // the words 0-3, 4-7 and 8-11, each end exclusive.
        const std::u32string text = rt::utf8ToChars(_field->text());
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == U' ') {
                ++i;
                continue;
            }
            // After the last word `find` returns `npos`, which `min` turns into the text's length.
            const std::size_t end = std::min(text.find(U' ', i), text.size());
            _words.push_back({static_cast<int>(i), static_cast<int>(end)});
            i = end;
        }
    }
    _selected.assign(_words.size(), false);
    _selectedCount = 0;
}

void WordSelector::setCorrectWords(const rt::Value& entries) {
    _correct.clear();
    // A single entry is wrapped in a list; an empty value becomes one entry that is no dictionary
    // and is skipped, leaving no correct words.
    const rt::List list = entries.isList() ? entries.asList() : rt::List{entries};
    for (const rt::Value& entry : list) {
        if (!entry.isDict()) continue;
        _correct.push_back({entry.asDict().get("wordID").toInt(), entry.asDict().get("word").toString()});
    }
}

bool WordSelector::selected(int word) const {
    return word >= 0 && word < static_cast<int>(_selected.size()) && _selected[static_cast<std::size_t>(word)];
}

bool WordSelector::check() const {
    // Only indexes of existing words are compared, so a `wordID` outside the list has no effect
    // and a repeated one counts once.
    for (int i = 0; i < wordCount(); ++i) {
        const bool correct = std::ranges::any_of(_correct, [i](const CorrectWord& c) { return c.wordID == i; });
        if (selected(i) != correct) return false;
    }
    return true;
}

void WordSelector::showAnswer() {
    if (!_field) return;
    std::vector<CorrectWord> order = _correct;
    // Working from the end keeps the earlier offsets valid. In "The cat sat", writing "kitten"
    // over word 1 first would move "sat" from 8 to 11, while word 2 still says 8.
    std::ranges::stable_sort(order, std::greater{}, &CorrectWord::wordID);
    for (const CorrectWord& c : order) {
        if (c.wordID < 0 || c.wordID >= wordCount()) continue;
        const Word& word = _words[static_cast<std::size_t>(c.wordID)];
        _field->replaceText(word.start, word.end, c.word);
        const int length = static_cast<int>(rt::utf8ToChars(c.word).size());
        if (length > 0) _field->setTextFormat(_correctFormat, word.start, word.start + length);
    }
}

void WordSelector::resetField() {
    _selected.assign(_words.size(), false);
    _selectedCount = 0;
    // This also recolours answers written by `showAnswer`, but does not bring back the words they
    // replaced.
    if (_field) _field->setTextFormat(_unselectedFormat);
}

void WordSelector::setActive(bool active) {
    // The listener and the selections stay; `onTap` ignores clicks while the flag is off.
    _active = active;
    if (_field) _field->setUseHandCursor(active);
}

void WordSelector::onTap() {
    if (!_active || !_field) return;
    const int at = _field->getCharIndexAtPoint(_field->mouseX(), _field->mouseY());
    const std::u32string text = rt::utf8ToChars(_field->text());
    if (at < 0 || at >= static_cast<int>(text.size()) || text[static_cast<std::size_t>(at)] == U' ') return;
    // Walks back to the start of the tapped run: in "The cat", a tap on index 5 stops at 4, the
    // stored start of word 1.
    std::size_t start = static_cast<std::size_t>(at);
    while (start > 0 && text[start - 1] != U' ') --start;
    // A run whose start is not in the stored list is ignored.
    const auto word = std::ranges::find(_words, static_cast<int>(start), &Word::start);
    if (word == _words.end()) return;
    const std::size_t i = static_cast<std::size_t>(word - _words.begin());
    // The selected flag decides, not the word's colour: a field drawn in the selection colour would
    // otherwise count a first tap as an unselect.
    if (_selected[i]) {
        _field->setTextFormat(_unselectedFormat, word->start, word->end);
        --_selectedCount;
    } else {
        _field->setTextFormat(_selectedFormat, word->start, word->end);
        ++_selectedCount;
    }
    _selected[i] = !_selected[i];
}

}  // namespace lorvane::text
