/*
 * Shows one chosen entry in a box and, on a click, a pop-up list that scrolls by whole rows. The
 * list keeps a small pool of text fields, one for each row that can be shown, and drawList refills
 * them from _items starting at _firstRow. Pointer handlers change only _firstRow, through
 * scrollTo, or the choice, through pick; both redraw by way of the shared drawing methods.
 * _selected is an index into _items, or -1 for no choice. Setters redraw the list only while it is
 * open, so open draws it before showing it.
 */
#include "runtime/ui/ComboBox.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/display/Graphics.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/text/TextField.hpp"
#include "runtime/ui/StagePopUp.hpp"

namespace rt {
namespace {

constexpr std::uint32_t FRAME_COLOR = 0x7a8a99;
constexpr std::uint32_t BOX_COLOR = 0xffffff;
constexpr std::uint32_t SELECTED_ROW_COLOR = 0xcde6ff;
constexpr double ARROW_WIDTH = 18;

Ptr<TextField> makeRowField() {
    auto field = make<TextField>();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    return field;
}

// The order matters: the text is set before setTextFormat so that the format reaches its
// characters, and textHeight is read last, once text, format and width are in place. The 4 is the
// field's 2-pixel gutter above and below: a height of 24 with text 14 high gives y = 3. A text too
// tall for the row starts at 0.
void styleField(TextField& field, const ControlTextStyle& style, const std::string& text, double width,
                double height) {
    field.setEmbedFonts(style.embedFonts);
    field.setDefaultTextFormat(style.format);
    field.setText(text);
    field.setTextFormat(style.format);
    field.setWidth(width);
    field.setHeight(height);
    // Centred in the row by the text's own height.
    field.setY(std::max(0.0, (height - field.textHeight() - 4) / 2));
}

}  // namespace

ComboBox::ComboBox() = default;
ComboBox::~ComboBox() = default;

void ComboBox::describe(ClassBuilder<ComboBox>& b) {
    b.property("selectedIndex", [](ComboBox& c) { return Value(c.selectedIndex()); },
               [](ComboBox& c, const Value& v) { c.setSelectedIndex(v.toInt()); });
    b.property("value", [](ComboBox& c) { return c.value(); });
    b.property("length", [](ComboBox& c) { return Value(c.length()); });
    b.property("rowCount", [](ComboBox& c) { return Value(c.rowCount()); },
               [](ComboBox& c, const Value& v) { c.setRowCount(v.toInt()); });
}

void ComboBox::onCreate() {
    Container::onCreate();
    setButtonMode(true);
    setMouseChildren(false);
    _label = makeRowField();
    _label->setX(2);
    addChild(_label);
    _popUp = std::make_unique<StagePopUp>(*this, [this] { dispatchEvent(Event::CLOSE); });
    const auto& list = _popUp->content();
    // The list itself is then the target of the mouse events, so localY is measured in the list's
    // space, as rowAt expects, and not in a row field's.
    list->setMouseChildren(false);
    for (int i = 0; i < _rowCount; ++i) list->addChild(makeRowField());

    std::weak_ptr<ComboBox> weak = std::static_pointer_cast<ComboBox>(shared_from_this());
    addEventListener(MouseEvent::CLICK, Callback([weak](const Args&) {
        if (auto self = weak.lock()) self->isOpen() ? self->close() : self->open();
        return Value();
    }));
    list->addEventListener(MouseEvent::MOUSE_DOWN, listener<MouseEvent>([weak](MouseEvent& e) {
        if (auto self = weak.lock()) {
            self->_pressed = true;
            self->_dragged = false;
            self->_pressY = e.localY;
            self->_pressFirstRow = self->_firstRow;
        }
    }));
    list->addEventListener(MouseEvent::MOUSE_MOVE, listener<MouseEvent>([weak](MouseEvent& e) {
        auto self = weak.lock();
        if (!self || !self->_pressed) return;
        // Counted from the press, not from the last move, so rounding does not add up. Truncation
        // leaves less than a row of movement as a plain press: with rows 20 high, a drag from y =
        // 50 to 35 gives 0 rows, to 5 gives 45 / 20 = 2 rows.
        const int rows = static_cast<int>(std::trunc((self->_pressY - e.localY) / self->_height));
        // Stays set until the next press, so a drag that returns to where it began scrolls the
        // list back but does not pick a row on release.
        if (rows != 0) self->_dragged = true;
        if (self->_dragged) self->scrollTo(self->_pressFirstRow + rows);
    }));
    list->addEventListener(MouseEvent::MOUSE_UP, listener<MouseEvent>([weak](MouseEvent& e) {
        auto self = weak.lock();
        if (!self || !self->_pressed) return;
        self->_pressed = false;
        if (!self->_dragged) self->pick(self->rowAt(e.localY));
    }));
    list->addEventListener(MouseEvent::MOUSE_WHEEL, listener<MouseEvent>([weak](MouseEvent& e) {
        // One row for each unit of delta; a positive delta moves toward the start of the list.
        if (auto self = weak.lock()) self->scrollTo(self->_firstRow - e.delta);
    }));
    drawBox();
}

void ComboBox::setDataProvider(const List& values) {
    std::vector<ComboItem> items;
    items.reserve(values.size());
    for (const Value& v : values) {
        if (v.isDict() && v.asDict().has("label")) {
            const Dict& d = v.asDict();
            // Without "data" the label's own value serves as the data, with its type kept rather
            // than turned into a string.
            items.push_back({d.get("label").toString(), d.has("data") ? d.get("data") : d.get("label")});
        } else {
            items.push_back({v.toString(), v});
        }
    }
    setItems(std::move(items));
}

void ComboBox::setItems(std::vector<ComboItem> items) {
    _items = std::move(items);
    _firstRow = 0;
    _selected = _items.empty() ? -1 : 0;
    drawBox();
    if (isOpen()) drawList();
}

void ComboBox::setSelectedIndex(int index) {
    // An index out of range clears the choice instead of being clamped. No event is sent from
    // here; pick sends "change" for a choice made by the pointer.
    _selected = index >= 0 && index < length() ? index : -1;
    drawBox();
    if (isOpen()) drawList();
}

// The pointer leads into _items, so it must not be kept across setItems.
const ComboItem* ComboBox::selectedItem() const {
    return _selected >= 0 ? &_items[static_cast<std::size_t>(_selected)] : nullptr;
}

Value ComboBox::value() const {
    const ComboItem* item = selectedItem();
    return item ? item->data : Value();
}

void ComboBox::setSize(double width, double height) {
    _width = std::max(width, ARROW_WIDTH + 4);
    // The minimum also keeps the height above zero, since rowAt and the drag handler divide by it.
    _height = std::max(height, 8.0);
    drawBox();
    if (isOpen()) drawList();
}

void ComboBox::setRowCount(int n) {
    _rowCount = std::max(1, n);
    const auto& list = _popUp->content();
    while (list->numChildren() < _rowCount) list->addChild(makeRowField());
    while (list->numChildren() > _rowCount) list->removeChildAt(list->numChildren() - 1);
    if (isOpen()) drawList();
}

void ComboBox::setTextFieldStyle(const ControlTextStyle& style) {
    _fieldStyle = style;
    drawBox();
}

void ComboBox::setListStyle(const ControlTextStyle& style) {
    _listStyle = style;
    if (isOpen()) drawList();
}

void ComboBox::open() {
    if (isOpen() || _items.empty()) return;
    // The selected entry is in view when the list opens.
    scrollTo(_selected >= 0 ? _selected : 0);
    // scrollTo redraws only an open list, so the first drawing has to be asked for here.
    drawList();
    if (_popUp->open(_height)) dispatchEvent(Event::OPEN);
}

void ComboBox::close() {
    // A press still held when the list closes must not act as a drag or a pick at the next
    // opening.
    _pressed = false;
    _popUp->close();
}

bool ComboBox::isOpen() const {
    return _popUp && _popUp->isOpen();
}

Ptr<Container> ComboBox::listContent() const {
    return _popUp->content();
}

int ComboBox::shownRows() const {
    return std::min(_rowCount, length());
}

int ComboBox::rowAt(double y) const {
    if (y < 0 || y >= shownRows() * _height) return -1;
    // With rows 20 high and _firstRow 4, y = 45 is the third row shown and gives index 4 + 2 = 6.
    const int index = _firstRow + static_cast<int>(y / _height);
    return index < length() ? index : -1;
}

void ComboBox::scrollTo(int first) {
    // The last start that still fills the rows: 10 entries in 5 rows stop at 5. A shorter list
    // gives 0, which also keeps the upper bound of std::clamp from falling below the lower one.
    const int most = std::max(0, length() - _rowCount);
    const int clamped = std::clamp(first, 0, most);
    if (clamped == _firstRow) return;
    _firstRow = clamped;
    if (isOpen()) drawList();
}

void ComboBox::pick(int index) {
    if (index < 0) return;
    // Compared before setSelectedIndex overwrites _selected. Picking the current entry again
    // closes the list without "change"; otherwise "change" is sent after the call to close.
    const bool changed = index != _selected;
    setSelectedIndex(index);
    close();
    if (changed) dispatchEvent(Event::CHANGE);
}

void ComboBox::drawBox() {
    // Setters may run before onCreate has made the label; onCreate then calls this to draw what
    // they stored.
    if (!_label) return;
    auto& g = graphics();
    g.clear();
    g.lineStyle(1, FRAME_COLOR);
    g.beginFill(BOX_COLOR);
    g.drawRoundRect(0, 0, _width, _height, 4);
    g.endFill();
    // The arrow: a small triangle pointing down.
    const double cx = _width - ARROW_WIDTH / 2, cy = _height / 2;
    g.lineStyle();
    g.beginFill(FRAME_COLOR);
    g.moveTo(cx - 4, cy - 2);
    g.lineTo(cx + 4, cy - 2);
    g.lineTo(cx, cy + 3);
    g.lineTo(cx - 4, cy - 2);
    g.endFill();
    const ComboItem* item = selectedItem();
    styleField(*_label, _fieldStyle, item ? item->label : std::string(), _width - ARROW_WIDTH - 2, _height);
}

void ComboBox::drawList() {
    const auto& list = _popUp->content();
    const int rows = shownRows();
    auto& g = list->graphics();
    g.clear();
    g.lineStyle(1, FRAME_COLOR);
    g.beginFill(BOX_COLOR);
    g.drawRect(0, 0, _width, rows * _height);
    g.endFill();
    g.lineStyle();
    // Negative when nothing is selected or the entry is scrolled off above, and then no row is
    // highlighted.
    const int selectedRow = _selected - _firstRow;
    if (selectedRow >= 0 && selectedRow < rows) {
        g.beginFill(SELECTED_ROW_COLOR);
        g.drawRect(1, selectedRow * _height + 1, _width - 2, _height - 2);
        g.endFill();
    }
    if (length() > _rowCount) {
        // Where the shown rows stand in the whole list.
        const double track = rows * _height;
        // The thumb takes the share of the track that the shown rows have of the list. With 5 of
        // 20 entries shown and a track of 100 it is 25 high; at the last start, 15, its top is 75
        // * 15 / 15 = 75, so it ends with the track.
        const double thumb = std::max(8.0, track * _rowCount / length());
        const double top = (track - thumb) * _firstRow / (length() - _rowCount);
        g.beginFill(FRAME_COLOR, 0.6);
        g.drawRect(_width - 5, top + 1, 4, thumb - 2);
        g.endFill();
    }
    for (int i = 0; i < list->numChildren(); ++i) {
        auto field = std::static_pointer_cast<TextField>(list->getChildAt(i));
        field->setVisible(i < rows);
        // A list shorter than the pool leaves fields over; they are skipped before _items is
        // indexed for them.
        if (i >= rows) continue;
        styleField(*field, _listStyle, _items[static_cast<std::size_t>(_firstRow + i)].label, _width - 8, _height);
        field->setX(2);
        // styleField has just set y afresh within a single row, so the row's offset does not build
        // up from one redraw to the next.
        field->setY(field->y() + i * _height);
    }
}

}  // namespace rt
