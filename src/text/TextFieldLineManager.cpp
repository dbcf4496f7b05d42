/*
 * Holds input fields to a line count by undoing changes rather than by blocking keys. A key press
 * stores the field's text and caret; the change that follows is measured and, if too long, put
 * back from that store; leaving the stage ends the management. The one store is also refreshed
 * after each check, so a change without a key press falls back to the state stored last.
 */
#include "src/text/TextFieldLineManager.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/event/Event.hpp"
#include "runtime/event/KeyboardEvent.hpp"
#include "src/text/TextFieldCommon.hpp"

namespace lorvane::text {
namespace {

// Removes one carriage return at most; a line feed at the end stays.
void dropLastReturn(rt::TextField& field) {
    const std::string text = field.text();
    if (!text.empty() && text.back() == static_cast<char>(TextFieldLineManager::CARRIAGE_RETURN))
        field.replaceText(field.length() - 1, field.length(), "");
}

}  // namespace

void TextFieldLineManager::addTextField(const rt::Ptr<rt::TextField>& field, unsigned limit) {
    if (!field) return;
    if (Managed* managed = find(*field)) {
        if (limit != 0 && limit != managed->limit) managed->limit = limit;
        return;
    }
    field->setWordWrap(true);
    field->setAntiAliasType(rt::TextField::AntiAliasType::Normal);
    // A field 50 high with lines of 20 gets floor(2.5) = 2. A line height of 0 gives no usable
    // quotient, so the limit is then 1.
    if (limit == 0) {
        const double line = TextFieldCommon::getLineHeight(field);
        limit = line > 0 ? static_cast<unsigned>(std::floor(field->fieldHeight() / line)) : 1;
    }
    dropLastReturn(*field);

    Managed entry{field, limit, {}};
    entry.listeners.push_back(listen(field, rt::KeyboardEvent::KEY_DOWN, &TextFieldLineManager::save));
    entry.listeners.push_back(listen(field, rt::Event::CHANGE, &TextFieldLineManager::check));
    entry.listeners.push_back(listen(field, rt::Event::REMOVED_FROM_STAGE, &TextFieldLineManager::release));
    _managed.push_back(std::move(entry));

    // A field that comes with a text too long keeps its own text, cut to the limit, rather than the
    // text saved from the field typed in last.
    save(*field);
    // Sends the field through check at once, so a text already too long is cut without a key
    // press.
    field->dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE, true));
}

void TextFieldLineManager::changeLineLimit(const rt::Ptr<rt::TextField>& field, unsigned limit) {
    if (!field) return;
    if (Managed* managed = find(*field)) managed->limit = limit;
}

void TextFieldLineManager::setManagedFields(const rt::Ptr<rt::Object>& clip, const std::string& prefix, int count) {
    if (!clip) return;
    // A missing or non-text member does not end the loop: with only t1 and t3 present, a count of
    // 3 adds both.
    for (int i = 1; i <= count; ++i)
        if (auto field = clip->get(prefix + std::to_string(i)).as<rt::TextField>()) addTextField(field, 0);
}

void TextFieldLineManager::setTextFieldList(const std::vector<rt::Ptr<rt::TextField>>& fields) {
    for (const auto& field : fields) addTextField(field, 0);
}

void TextFieldLineManager::gc() { _managed.clear(); }

std::vector<rt::Ptr<rt::TextField>> TextFieldLineManager::field() const {
    std::vector<rt::Ptr<rt::TextField>> fields;
    for (const auto& managed : _managed) fields.push_back(managed.field);
    return fields;
}

unsigned TextFieldLineManager::lineLimit(const rt::TextField& field) const {
    for (const auto& managed : _managed)
        if (managed.field.get() == &field) return managed.limit;
    return 0;
}

// Compares addresses, not contents. The pointer holds only until _managed next grows or shrinks.
TextFieldLineManager::Managed* TextFieldLineManager::find(const rt::TextField& field) {
    for (auto& managed : _managed)
        if (managed.field.get() == &field) return &managed;
    return nullptr;
}

rt::ScopedConnection TextFieldLineManager::listen(const rt::Ptr<rt::TextField>& field, const char* type,
                                                  Handler handler) {
    // The entry holds the field and the field holds this callback, so strong captures would keep
    // them alive in a circle.
    std::weak_ptr<TextFieldLineManager> weakSelf = std::static_pointer_cast<TextFieldLineManager>(shared_from_this());
    std::weak_ptr<rt::TextField> weakField = field;
    return field->addEventListener(type, rt::Callback::from([weakSelf, weakField, handler] {
        auto self = weakSelf.lock();
        auto f = weakField.lock();
        if (self && f) (self.get()->*handler)(*f);
    }));
}

void TextFieldLineManager::save(rt::TextField& field) {
    _savedText = field.text();
    _savedCaret = field.caretIndex();
}

void TextFieldLineManager::check(rt::TextField& field) {
    const Managed* managed = find(field);
    if (!managed) return;
    const auto limit = static_cast<int>(managed->limit);
    if (field.numLines() > limit) {
        // The saved text can itself be too long, as when the field was just added, hence the
        // second count.
        field.setText(_savedText);
        if (field.numLines() > limit) {
            // The character just before the first line past the limit goes too.
            const int cut = std::max(field.getLineOffset(limit) - 1, 0);
            // With a limit of 2 and the third line starting at offset 20, cut is 19 and characters
            // 0 to 18 stay. A limit of 0 would give -1, which max raises to 0.
            field.replaceText(cut, field.length(), "");
        }
        dropLastReturn(field);
        content = _savedText;
        field.setSelection(_savedCaret, _savedCaret);
    } else {
        content.clear();
    }
    save(field);
}

void TextFieldLineManager::release(rt::TextField& field) {
    std::erase_if(_managed, [&](const Managed& m) { return m.field.get() == &field; });
}

}  // namespace lorvane::text
