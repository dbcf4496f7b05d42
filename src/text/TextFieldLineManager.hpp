#pragma once
#include <string>
#include <vector>

#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::text {

/// Keeps each managed input field within a number of lines: a change that makes the field longer
/// than its limit is undone (the text from before the key press and the caret where it was), and a
/// field that is still too long is cut after its last allowed line. One saved text and caret serve the
/// whole manager, since one field has the keyboard at a time. A field is managed from `addTextField`
/// until it leaves the stage or `gc` runs. Most callers take the shared one,
/// `TextFieldCommon::trimExcessManager()`. Main thread only.
///
///     TextFieldCommon::trimExcessManager().addTextField(answer, 1);   // a one-line input
///     // the learner types past the end of the line: the text is as it was before the key
class TextFieldLineManager : public rt::Object {
    RT_OBJECT(TextFieldLineManager, rt::Object)

public:
    static constexpr char32_t CARRIAGE_RETURN = 13;

    /// Starts managing `field` with a line limit (0: as many whole lines as its height holds). For a
    /// managed field only a limit that is not 0 and differs from the current one is taken.
    void addTextField(const rt::Ptr<rt::TextField>& field, unsigned limit = 0);
    /// Stores the limit of a managed field as given (0 included); others are ignored.
    void changeLineLimit(const rt::Ptr<rt::TextField>& field, unsigned limit);
    /// Adds, with limit 0, the text fields among `clip`'s members prefix1 ... prefix`count`.
    void setManagedFields(const rt::Ptr<rt::Object>& clip, const std::string& prefix, int count);
    /// Adds each field of the list with limit 0.
    void setTextFieldList(const std::vector<rt::Ptr<rt::TextField>>& fields);
    /// Stops managing every field.
    void gc();

    /// The managed fields, in the order they were added.
    [[nodiscard]] std::vector<rt::Ptr<rt::TextField>> field() const;
    /// The limit of a managed field; 0 for others.
    [[nodiscard]] unsigned lineLimit(const rt::TextField& field) const;
    /// After an undone change, the text that was put back; after an accepted change, "".
    std::string content;

private:
    struct Managed {
        rt::Ptr<rt::TextField> field;
        unsigned limit;
        std::vector<rt::ScopedConnection> listeners;
    };
    using Handler = void (TextFieldLineManager::*)(rt::TextField&);
    [[nodiscard]] Managed* find(const rt::TextField& field);
    [[nodiscard]] rt::ScopedConnection listen(const rt::Ptr<rt::TextField>& field, const char* type, Handler handler);
    void save(rt::TextField& field);
    void check(rt::TextField& field);
    void release(rt::TextField& field);

    std::vector<Managed> _managed;
    std::string _savedText;
    int _savedCaret = -1;
};

}  // namespace lorvane::text
