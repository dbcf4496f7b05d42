/*
 * Shows text mixed with pictures by splitting it into separate fields and images that are placed
 * beside each other in the text parent. Setting content stores it in the base field, records it in
 * `_shown` and runs `layOut`, which replaces all pieces and pictures. From then on, moving,
 * measuring and formatting work on the pieces, whose order in the list defines the character
 * indexes.
 */
#include "src/display/MTextField.hpp"

#include <algorithm>

#include "src/text/SplitTextField.hpp"
#include "src/text/TextFieldCommon.hpp"

namespace lorvane::display {
namespace {

/// Pieces are made this much taller than their text, so that descenders are never cut.
constexpr double PIECE_EXTRA_HEIGHT = 5;

// Builds a new list on each read, so a script that edits it does not change the field's own.
rt::Value listOf(const auto& items) {
    rt::List list;
    for (const auto& item : items) list.emplace_back(item);
    return rt::Value::list(std::move(list));
}

}  // namespace

void MTextField::registerClasses(rt::ClassRegistry& registry) { registry.add<MTextField>(CLASS); }

void MTextField::describe(rt::ClassBuilder<MTextField>& b) {
    b.property("textParent", [](MTextField& f) { return rt::Value(f.textParent()); })
        .property("imgSelector", [](MTextField& f) { return f.imgSelector; },
                  [](MTextField& f, const rt::Value& v) { f.imgSelector = v; })
        .property("textfieldList", [](MTextField& f) { return listOf(f._textfieldList); })
        .property("imgList", [](MTextField& f) { return listOf(f._imgList); });
}

void MTextField::onCreate() {
    TextField::onCreate();
    if (!_replaced) return;
    auto self = std::static_pointer_cast<MTextField>(shared_from_this());
    text::TextFieldCommon::copyTextFieldPositionAndSize(_replaced, self);
    text::TextFieldCommon::copyTextFieldAttribute(_replaced, self);
    // The base setter is called on purpose: the copied content is stored without a layout, and
    // `_shown` stays empty, so the first content set later is always laid out.
    TextField::setHtmlText(_replaced->htmlText());
    if (auto parent = _replaced->parent()) {
        // Remembered before the old field is removed, because afterwards its parent can no longer
        // be asked for.
        _textParent = parent;
        parent->removeChild(_replaced);
    }
    _replaced.reset();
}

void MTextField::setText(const std::string& text) {
    // The flag tells plain text from HTML, so the same string set the other way is still laid out
    // anew.
    if (_shown && !_shown->first && _shown->second == text) return;
    TextField::setText(text);
    _shown.emplace(false, text);
    layOut();
}

void MTextField::setHtmlText(const std::string& html) {
    if (_shown && _shown->first && _shown->second == html) return;
    TextField::setHtmlText(html);
    _shown.emplace(true, html);
    layOut();
}

void MTextField::setX(double x) {
    // Pieces hold positions in the parent, not in this field, so they move by the same distance:
    // from x 10 to 25, a piece at 12 goes to 27.
    const double dx = x - this->x();
    for (const auto& piece : _textfieldList) piece->setX(piece->x() + dx);
    for (const auto& picture : _imgList) picture->setX(picture->x() + dx);
    TextField::setX(x);
}

void MTextField::setY(double y) {
    const double dy = y - this->y();
    for (const auto& piece : _textfieldList) piece->setY(piece->y() + dy);
    for (const auto& picture : _imgList) picture->setY(picture->y() + dy);
    TextField::setY(y);
}

int MTextField::length() const {
    if (!_laidOut) return TextField::length();
    int n = 0;
    for (const auto& piece : _textfieldList) n += piece->length();
    return n;
}

void MTextField::setTextFormat(const rt::TextFormat& format, int begin, int end) {
    if (_laidOut) {
        // A negative `begin` means the whole text; a negative `end` means the one character at
        // `begin`.
        if (begin < 0) begin = 0, end = length();
        else if (end < 0) end = begin + 1;
        int offset = 0;
        for (const auto& piece : _textfieldList) {
            const int n = piece->length();
            // Cuts the range to this piece, with `end` exclusive: for pieces of 4 and 6
            // characters, the range 2 to 7 becomes 2 to 4 in the first and 0 to 3 in the second.
            const int from = std::max(begin, offset), to = std::min(end, offset + n);
            if (from < to) piece->setTextFormat(format, from - offset, to - offset);
            offset += n;
        }
    } else {
        TextField::setTextFormat(format, begin, end);
    }
    // Goes to the base, so the formatted pieces stay; with the record cleared, setting the same
    // content again lays it out afresh.
    TextField::setHtmlText("");
    _shown.reset();
}

void MTextField::layOut() {
    for (const auto& piece : _textfieldList)
        if (auto parent = piece->parent()) parent->removeChild(piece);
    for (const auto& picture : _imgList)
        if (auto parent = picture->parent()) parent->removeChild(picture);

    // Reads the content from this field, so the base setter must have run before.
    auto laidOut = text::SplitTextField::split(std::static_pointer_cast<MTextField>(shared_from_this()), imgSelector);
    _textfieldList = std::move(laidOut.textFieldList);
    _imgList = std::move(laidOut.imgList);
    _laidOut = true;

    auto parent = textParent();
    // Without a parent the pieces are kept but not shown, still in coordinates relative to this
    // field.
    if (!parent) return;
    for (const auto& piece : _textfieldList) {
        piece->setX(piece->x() + x());
        piece->setY(piece->y() + y());
        // Automatic sizing has to be off first, or it could undo the height set next.
        piece->setAutoSize(AutoSize::None);
        piece->setHeight(piece->fieldHeight() + PIECE_EXTRA_HEIGHT);
        const std::string shown = piece->text();
        // Blank pieces are hidden but stay in the list, so their characters still count in
        // `length` and in format ranges.
        piece->setVisible(shown.find_first_not_of(' ') != std::string::npos);
        parent->addChild(piece);
    }
    for (const auto& picture : _imgList) {
        picture->setX(picture->x() + x());
        picture->setY(picture->y() + y());
        parent->addChild(picture);
    }
}

}  // namespace lorvane::display
