/*
 * Draws a colour swatch and a pop-up grid of colours, and turns pointer positions over the grid
 * into colour events. onCreate builds the pop-up and wires its listeners, which share cellAt to
 * map a point to an index into _colors. drawPalette places the cells by the same row-by-row rule,
 * so the two must change together. The setters redraw the palette only while it is open, and open
 * draws it afresh before showing it.
 */
#include "runtime/ui/ColorPicker.hpp"

#include <algorithm>

#include "runtime/display/Graphics.hpp"
#include "runtime/event/MouseEvent.hpp"
#include "runtime/ui/ColorPickerEvent.hpp"
#include "runtime/ui/StagePopUp.hpp"

namespace rt {
namespace {

constexpr std::uint32_t FRAME_COLOR = 0x7a8a99;
constexpr double PAD = 2;

// The 216 web colours, then greys from black to white.
std::vector<std::uint32_t> defaultColors() {
    std::vector<std::uint32_t> colors;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colors.push_back(static_cast<std::uint32_t>(r * 0x33 << 16 | g * 0x33 << 8 | b * 0x33));
    // 255 / 17 is exactly 15, so the greys step evenly: 0, 15, 30 up to 255. At the default 18
    // columns they fill one row, below the twelve rows of the 216 colours.
    for (int i = 0; i < 18; ++i) {
        const auto v = static_cast<std::uint32_t>(i * 255 / 17);
        colors.push_back(v << 16 | v << 8 | v);
    }
    return colors;
}

}  // namespace

ColorPicker::ColorPicker() : _colors(defaultColors()) {}
ColorPicker::~ColorPicker() = default;

void ColorPicker::describe(ClassBuilder<ColorPicker>& b) {
    b.property("selectedColor", [](ColorPicker& p) { return Value(p.selectedColor()); },
               [](ColorPicker& p, const Value& v) { p.setSelectedColor(static_cast<std::uint32_t>(v.toNumber())); });
}

void ColorPicker::onCreate() {
    Container::onCreate();
    setButtonMode(true);
    _popUp = std::make_unique<StagePopUp>(*this, [this] {
        _hovered = -1;
        dispatchEvent(Event::CLOSE);
    });
    // Weak, because the listeners are stored on the picker and on the palette it holds: a strong
    // pointer would keep the picker alive for ever.
    std::weak_ptr<ColorPicker> weak = std::static_pointer_cast<ColorPicker>(shared_from_this());
    addEventListener(MouseEvent::CLICK, Callback([weak](const Args&) {
        if (auto self = weak.lock()) self->isOpen() ? self->close() : self->open();
        return Value();
    }));
    const auto& palette = _popUp->content();
    palette->addEventListener(MouseEvent::MOUSE_MOVE, listener<MouseEvent>([weak](MouseEvent& e) {
        if (auto self = weak.lock()) self->hover(self->cellAt(e.localX, e.localY));
    }));
    palette->addEventListener(MouseEvent::ROLL_OUT, listener<MouseEvent>([weak](MouseEvent&) {
        if (auto self = weak.lock()) self->hover(-1);
    }));
    palette->addEventListener(MouseEvent::CLICK, listener<MouseEvent>([weak](MouseEvent& e) {
        auto self = weak.lock();
        if (!self) return;
        const int cell = self->cellAt(e.localX, e.localY);
        if (cell < 0) return;
        self->setSelectedColor(self->_colors[static_cast<std::size_t>(cell)]);
        self->close();
        self->dispatchEvent(make<ColorPickerEvent>(Event::CHANGE, self->_selected));
    }));
    drawSwatch();
}

void ColorPicker::setSelectedColor(std::uint32_t color) {
    // Drops the bits above 24, so 0xff336699 is kept as 0x336699.
    _selected = color & 0xffffff;
    drawSwatch();
}

void ColorPicker::setColors(std::vector<std::uint32_t> colors) {
    _colors = std::move(colors);
    if (isOpen()) drawPalette();
}

void ColorPicker::setColumns(int n) {
    _columns = std::max(1, n);
    if (isOpen()) drawPalette();
}

void ColorPicker::open() {
    if (isOpen() || _colors.empty()) return;
    drawPalette();
    if (_popUp->open(SWATCH_SIZE + 2)) dispatchEvent(Event::OPEN);
}

void ColorPicker::close() {
    _popUp->close();
}

bool ColorPicker::isOpen() const {
    return _popUp && _popUp->isOpen();
}

Ptr<Container> ColorPicker::paletteContent() const {
    return _popUp->content();
}

int ColorPicker::cellAt(double x, double y) const {
    // Tested before the casts, which truncate toward zero: x = 1 gives -1 / 12, which would become
    // column 0.
    if (x < PAD || y < PAD) return -1;
    const int column = static_cast<int>((x - PAD) / CELL_SIZE);
    const int row = static_cast<int>((y - PAD) / CELL_SIZE);
    // Without this a point in the right border would count as the first cell of the next row. With
    // 18 columns, (26, 14) gives column 2, row 1 and so cell 20.
    if (column >= _columns) return -1;
    const int cell = row * _columns + column;
    return cell < static_cast<int>(_colors.size()) ? cell : -1;
}

void ColorPicker::hover(int cell) {
    // Moves inside one cell send nothing. On a change the roll-out of the old colour goes before
    // the roll-over of the new one.
    if (cell == _hovered) return;
    if (_hovered >= 0)
        dispatchEvent(make<ColorPickerEvent>(ColorPickerEvent::ITEM_ROLL_OUT, _colors[static_cast<std::size_t>(_hovered)]));
    _hovered = cell;
    if (cell >= 0)
        dispatchEvent(make<ColorPickerEvent>(ColorPickerEvent::ITEM_ROLL_OVER, _colors[static_cast<std::size_t>(cell)]));
}

void ColorPicker::drawSwatch() {
    auto& g = graphics();
    g.clear();
    g.lineStyle(1, FRAME_COLOR);
    g.beginFill(0xffffff);
    g.drawRoundRect(0, 0, SWATCH_SIZE, SWATCH_SIZE, 4);
    g.endFill();
    g.lineStyle();
    g.beginFill(_selected);
    g.drawRect(3, 3, SWATCH_SIZE - 6, SWATCH_SIZE - 6);
    g.endFill();
}

void ColorPicker::drawPalette() {
    const int count = static_cast<int>(_colors.size());
    // Rounds up so that a part-filled last row gets its space: 234 colours in 18 columns give 251
    // / 18 = 13 rows.
    const int rows = (count + _columns - 1) / _columns;
    auto& g = _popUp->content()->graphics();
    g.clear();
    g.lineStyle(1, FRAME_COLOR);
    g.beginFill(0xffffff);
    g.drawRect(0, 0, _columns * CELL_SIZE + 2 * PAD, rows * CELL_SIZE + 2 * PAD);
    g.endFill();
    g.lineStyle();
    for (int i = 0; i < count; ++i) {
        g.beginFill(_colors[static_cast<std::size_t>(i)]);
        // The missing pixel leaves a white gap between colours; cellAt counts it to the cell on
        // its left or above.
        g.drawRect(PAD + (i % _columns) * CELL_SIZE, PAD + (i / _columns) * CELL_SIZE, CELL_SIZE - 1, CELL_SIZE - 1);
        g.endFill();
    }
}

}  // namespace rt
