#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/Container.hpp"

namespace rt {

class StagePopUp;

/// A colour picker drawn in code: a swatch of the selected colour; a tap opens a palette of colours
/// below it (the 216 web colours and a row of greys, `columns` to a row); moving the pointer over the
/// palette tells the colour under it, a tap on a colour selects it and closes the palette, a press
/// elsewhere closes it without a choice. Made with rt::make. Main thread only.
///
///     auto picker = rt::make<rt::ColorPicker>();
///     picker->setSelectedColor(0x336699);
///     picker->addEventListener(rt::Event::CHANGE, rt::listener<rt::ColorPickerEvent>(onColor));
///
/// Events: "change" (ColorPickerEvent) after the learner picked a colour, also the one selected
/// already; "itemRollOver" (ColorPickerEvent) with the colour under the pointer while the palette is
/// open, "itemRollOut" as the pointer leaves a colour; "open" and "close" as the palette shows and
/// hides.
class ColorPicker : public Container {
    RT_OBJECT(ColorPicker, Container)

public:
    static constexpr double SWATCH_SIZE = 22;
    static constexpr double CELL_SIZE = 12;

    ColorPicker();
    ~ColorPicker() override;
    void onCreate() override;
    static void describe(ClassBuilder<ColorPicker>& b);

    /// 0xRRGGBB; black at first. Setting it sends nothing.
    [[nodiscard]] std::uint32_t selectedColor() const { return _selected; }
    void setSelectedColor(std::uint32_t color);
    /// The palette's colours, in rows of `columns`.
    [[nodiscard]] const std::vector<std::uint32_t>& colors() const { return _colors; }
    void setColors(std::vector<std::uint32_t> colors);
    [[nodiscard]] int columns() const { return _columns; }
    void setColumns(int n);

    void open();
    void close();
    [[nodiscard]] bool isOpen() const;
    /// The palette's content (on the stage while open).
    [[nodiscard]] Ptr<Container> paletteContent() const;
    /// The palette's colour index at a point of the palette's space; -1 for none.
    [[nodiscard]] int cellAt(double x, double y) const;

private:
    void drawSwatch();
    void drawPalette();
    void hover(int cell);

    std::uint32_t _selected = 0x000000;
    std::vector<std::uint32_t> _colors;
    int _columns = 18;
    int _hovered = -1;
    std::unique_ptr<StagePopUp> _popUp;
};

}  // namespace rt
