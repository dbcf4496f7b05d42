#pragma once
#include <string>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display {

/// A writing area for longer free text: a multi-line input field that holds one page at a time (as many
/// lines as fit), at most `MAX_PAGES` pages, a page label ("2 of 3"), Back and Next controls that turn
/// the pages and an eraser that clears them all. The pages can be kept in the module's data store under
/// a key. Editor art places the box; its first child only marks the writing area, which the field takes
/// over at the placed size. The screen hands in its control clip (`panel`, with "screenNo", "eraser",
/// "back" and "next"); until then the label and controls are stand-ins that nobody sees.
///
///     box->setPanel(controls);
///     box->read("story");          // the pages kept under "story", page 1 shown
///     ...                          // the learner writes and turns pages
///     box->save("story");
///     box->text();                 // all pages joined by "\n"
class MultipageInputBox : public rt::Clip {
    RT_OBJECT(MultipageInputBox, rt::Clip)

public:
    /// The separator of pages in the data store.
    static constexpr const char* TEXT_SLICE = "##TEXT##SLICE##";
    static constexpr int MAX_PAGES = 10;
    static constexpr int DEFAULT_SIZE = 18;

    static void describe(rt::ClassBuilder<MultipageInputBox>& b);
    /// Needs the art's children (made before it, as the class domain does).
    void onCreate() override;

    // ---- data
    [[nodiscard]] const rt::Ptr<rt::TextField>& txt() const { return _txt; }
    /// One text per page; page n is entry n - 1.
    [[nodiscard]] const std::vector<std::string>& txtArray() const { return _txtArray; }
    [[nodiscard]] int nowScreen() const { return _nowScreen; }
    /// Saves the shown page, shows page n (an empty one when it has none yet).
    void setNowScreen(int n);
    [[nodiscard]] int totalScreen() const { return _totalScreen; }
    /// The page list gets m entries (new ones empty).
    void setTotalScreen(int m);
    /// The field's font size.
    [[nodiscard]] int size() const { return _size; }
    /// Above 0 (else an rt::Error naming it), and only while the box holds a single empty page;
    /// otherwise throws "text is not empty". Sets the
    /// field's size, empties it and fits the line limit to the lines of that size its height holds.
    void setSize(int size);
    /// Lines a page holds at the present size.
    [[nodiscard]] unsigned lineLimit() const { return _lineLimit; }
    /// Saves the shown page; all pages joined by "\n".
    [[nodiscard]] std::string text();

    // ---- the controls
    [[nodiscard]] const rt::Ptr<rt::Container>& panel() const { return _panel; }
    /// Finds "screenNo" (a text field), "eraser", "back" and "next" in `panel` and wires them; missing
    /// ones keep their stand-ins.
    void setPanel(const rt::Ptr<rt::Container>& panel);
    [[nodiscard]] const rt::Ptr<rt::TextField>& screenNo() const { return _screenNo; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& eraserBtn() const { return _eraserBtn; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& backBtn() const { return _backBtn; }
    [[nodiscard]] const rt::Ptr<rt::DisplayObject>& nextBtn() const { return _nextBtn; }

    // ---- operations
    /// Next: the following page, a new one when the shown page was the last; nothing on page `MAX_PAGES`.
    void NextPage();
    /// Back: the page before; an empty last page is dropped on the way.
    void BackPage();
    /// The eraser: one empty page.
    void eraserBtnClick();
    /// The pages kept under `key` in the module's data store (one empty page when none), page 1 shown.
    void read(const std::string& key);
    /// Keeps the pages under `key` in the module's data store, without an empty last page.
    void save(const std::string& key);
    /// The label and the controls as the pages stand; the focus to the field when on the stage.
    void textChange();
    /// The field to the shown page's entry, and the entry to the field.
    void saveScreen();
    void readScreen();

    /// Pointer input and button behaviour of a control on or off.
    static void enableBtn(const rt::Ptr<rt::DisplayObject>& control);
    static void disableBtn(const rt::Ptr<rt::DisplayObject>& control);
    /// The hand cursor on a control; its children take no pointer input.
    static void convertToButton(const rt::Ptr<rt::DisplayObject>& control);

private:
    [[nodiscard]] rt::Callback action(void (MultipageInputBox::*what)());
    /// The field takes the placed size once the box has been placed at a scale.
    void fitToPlacement();
    void wire(rt::Ptr<rt::DisplayObject>& slot, const rt::Ptr<rt::DisplayObject>& control, const rt::Callback& onClick,
              bool asButton);
    [[nodiscard]] static rt::Ptr<rt::Container> moduleRoot();

    rt::Ptr<rt::TextField> _txt;
    std::vector<std::string> _txtArray{""};
    int _nowScreen = 1;
    int _totalScreen = 1;
    int _size = 0;
    unsigned _lineLimit = 1;
    rt::Ptr<rt::Container> _panel;
    rt::Ptr<rt::TextField> _screenNo;
    rt::Ptr<rt::DisplayObject> _eraserBtn;
    rt::Ptr<rt::DisplayObject> _backBtn;
    rt::Ptr<rt::DisplayObject> _nextBtn;
    rt::Callback _onChange;
    rt::Callback _onAdded;
    rt::Callback _onEraser;
    rt::Callback _onBack;
    rt::Callback _onNext;
};

}  // namespace lorvane::display
