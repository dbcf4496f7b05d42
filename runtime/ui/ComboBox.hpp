#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/ui/ControlTextStyle.hpp"

namespace rt {

class StagePopUp;
class TextField;

/// One entry of a combo box: the text shown and the value it stands for.
struct ComboItem {
    std::string label;
    Value data;
};

/// A drop-down list drawn in code: a box showing the selected entry's label and an arrow; a tap opens
/// the list of entries below it (`rowCount` rows, the wheel or a drag scrolls a longer list), a tap on
/// an entry selects it, sends "change" and closes the list; a press elsewhere closes it. Made with
/// rt::make. Main thread only.
///
///     auto sizes = rt::make<rt::ComboBox>();
///     sizes->setDataProvider({8, 10, 12});                  // labels "8", "10", "12"
///     sizes->setSelectedIndex(1);
///     sizes->addEventListener(rt::Event::CHANGE, onSize);   // sizes->value() == 10 after a pick of "10"
///
/// Events: "change" after the learner picked an entry (never for changes made by code), "open" and
/// "close" as the list shows and hides.
class ComboBox : public Container {
    RT_OBJECT(ComboBox, Container)

public:
    static constexpr double DEFAULT_WIDTH = 100;
    static constexpr double DEFAULT_HEIGHT = 22;

    ComboBox();
    ~ComboBox() override;
    void onCreate() override;
    static void describe(ClassBuilder<ComboBox>& b);

    // ---- entries
    /// Replaces the entries: a dict with "label" (and "data", else the label) gives that entry; any
    /// other value gives an entry labelled with its text whose data is the value. The selection goes to
    /// the first entry (none for an empty list).
    void setDataProvider(const List& values);
    void setItems(std::vector<ComboItem> items);
    [[nodiscard]] const std::vector<ComboItem>& items() const { return _items; }
    [[nodiscard]] int length() const { return static_cast<int>(_items.size()); }
    /// Empties the list; nothing is selected.
    void removeAll() { setItems({}); }

    // ---- selection
    /// The selected entry's index; -1 for none.
    [[nodiscard]] int selectedIndex() const { return _selected; }
    /// Selects an entry (-1 or an index outside the list: none); sends nothing.
    void setSelectedIndex(int index);
    /// The selected entry, or null.
    [[nodiscard]] const ComboItem* selectedItem() const;
    /// The selected entry's data; undefined when nothing is selected.
    [[nodiscard]] Value value() const;

    // ---- looks
    void setSize(double width, double height);
    [[nodiscard]] double boxWidth() const { return _width; }
    [[nodiscard]] double boxHeight() const { return _height; }
    /// How many rows the open list shows at most (5 at first, at least 1).
    [[nodiscard]] int rowCount() const { return _rowCount; }
    void setRowCount(int n);
    /// The style of the box's text and of the open list's rows.
    void setTextFieldStyle(const ControlTextStyle& style);
    void setListStyle(const ControlTextStyle& style);
    [[nodiscard]] const ControlTextStyle& textFieldStyle() const { return _fieldStyle; }
    [[nodiscard]] const ControlTextStyle& listStyle() const { return _listStyle; }

    // ---- the list
    void open();
    void close();
    [[nodiscard]] bool isOpen() const;
    /// The first entry shown in the open list.
    [[nodiscard]] int scrollPosition() const { return _firstRow; }
    /// The open list's content (for the renderer and tests), on the stage while open.
    [[nodiscard]] Ptr<Container> listContent() const;
    /// The entry under a point of the open list's space; -1 for none.
    [[nodiscard]] int rowAt(double y) const;

private:
    void drawBox();
    void drawList();
    void scrollTo(int first);
    void pick(int index);
    [[nodiscard]] int shownRows() const;

    std::vector<ComboItem> _items;
    int _selected = -1;
    int _rowCount = 5;
    int _firstRow = 0;
    double _width = DEFAULT_WIDTH;
    double _height = DEFAULT_HEIGHT;
    ControlTextStyle _fieldStyle;
    ControlTextStyle _listStyle;
    Ptr<TextField> _label;
    std::unique_ptr<StagePopUp> _popUp;
    // A press on the list picks on release unless the pointer dragged the list by a row or more.
    double _pressY = 0;
    int _pressFirstRow = 0;
    bool _pressed = false;
    bool _dragged = false;
};

}  // namespace rt
