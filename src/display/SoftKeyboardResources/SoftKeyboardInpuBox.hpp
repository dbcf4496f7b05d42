#pragma once
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/BitmapFilter.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display::SoftKeyboardResources {

/// The on-screen keyboard's row of character boxes: editor art holding up to 16 box clips "a1" to
/// "a16", each with a text field "txt" that holds the one character put there. `total` boxes are
/// shown, centred on the stage's width; one of them has the focus (a blue glow, in front of the others)
/// and a tap on a shown box focuses it. Main thread only.
///
///     row->setTotal(4);                  // four empty boxes, the first focused
///     row->setIndex(2);
///     row->setBoxText(2, "x");
///     row->currentBoxText();             // "x"
class SoftKeyboardInpuBox : public rt::Container {
    RT_OBJECT(SoftKeyboardInpuBox, rt::Container)

public:
    static constexpr int MAX_BOXES = 16;
    /// The stage width the row is centred on.
    static constexpr double STAGE_WIDTH = 800;

    static void describe(rt::ClassBuilder<SoftKeyboardInpuBox>& b);
    /// Needs the art's children (made before it, as the class domain does).
    void onCreate() override;

    // ---- data
    /// The boxes of the art in order "a1" to "a16" (shown or not).
    [[nodiscard]] const std::vector<rt::Ptr<rt::Container>>& boxList() const { return _boxList; }
    /// A shadow of 1 point at 91°, black, blur 3, strength 0.65; new copies on every call.
    [[nodiscard]] static rt::FilterList normalFilters();
    /// A shadow of 1 point at 91°, 0x0099FF, blur 10, strength 3; new copies on every call.
    [[nodiscard]] static rt::FilterList focusFilters();

    // ---- state
    [[nodiscard]] int total() const { return _total; }
    /// Cut to 0 .. 16 (and to the boxes the art has): every box emptied, the first n shown and the
    /// others taken out, the row centred on the stage's width, the focus on box 0.
    void setTotal(int n);
    [[nodiscard]] int index() const { return _index; }
    /// Nothing while no box is shown; else clamped to the shown boxes, which get their look.
    void setIndex(int i);

    /// The focused box, or null.
    [[nodiscard]] rt::Ptr<rt::Container> currentBox() const { return currentBox(_index); }
    /// The box at `i` (0 .. 15), or null (also for -1).
    [[nodiscard]] rt::Ptr<rt::Container> currentBox(int i) const;
    /// The character of the focused box, or of the box at `i`; "" outside the boxes.
    [[nodiscard]] std::string currentBoxText() const { return currentBoxText(_index); }
    [[nodiscard]] std::string currentBoxText(int i) const;
    /// Puts `text` in the box at `i`, when there is one.
    void setBoxText(int i, const std::string& text);

private:
    [[nodiscard]] static rt::Ptr<rt::TextField> boxField(const rt::Ptr<rt::Container>& box);
    void onBoxTap(const rt::Ptr<rt::Event>& event);

    std::vector<rt::Ptr<rt::Container>> _boxList;
    int _total = 0;
    int _index = 0;
    rt::Callback _onBoxTap;
};

}  // namespace lorvane::display::SoftKeyboardResources
