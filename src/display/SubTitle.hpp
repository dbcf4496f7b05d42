#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::text {
class TextKaraoke;
}

namespace lorvane::display {

/// The one subtitle of a lesson, `Global::subTitle()`: the text of a static-speech work item as a
/// line or two of black text with a white glow near the top of the slide, with its small pictures,
/// read aloud as karaoke in dark red; `endFunc` runs when a reading is over, and a click on the text
/// then reads it again. The work flow queues one item per static-speech element (`init`) and reads them
/// in turn (`start`, `nextTitle`). Main thread only.
///
///     auto sub = Global::subTitle();
///     sub->init(rt::Value::dict({{"name", "GE_02_07_004|GE_02_07_005"}, {"y", "40"}}));
///     sub->start();                  // shows and reads the first queued item
///     sub->nextTitle();
///     sub->endFunc = done;           // runs at the end of the reading
///
/// An item is a record of texts: `name` (the ids, "|"-separated; required), `x` and `y` (23, 50),
/// `scaleX` and `scaleY` (1, 1), `hideBefore` (any value but "" hides the subtitle at its layout).
class SubTitle : public rt::Container {
    RT_OBJECT(SubTitle, rt::Container)

public:
    static constexpr double DEFAULT_X = 23;
    static constexpr double DEFAULT_Y = 50;
    /// The stage width less 65.
    static constexpr double TEXT_WIDTH = 735;
    static constexpr double FONT_SIZE = 18;
    static constexpr std::uint32_t KARAOKE_COLOR = 0xB41313;

    SubTitle();
    void onCreate() override;
    static void describe(rt::ClassBuilder<SubTitle>& b);
    /// Installs the subtitle as the hub's `subTitle` singleton.
    static void install();

    // ---- the queue
    /// `clear`, queues the item and lays out the first queued item without showing its text.
    void init(const rt::Value& item);
    /// Reads the first queued item; nothing when the queue is empty.
    void start();
    /// Drops the first queued item, if any.
    void nextTitle();
    /// `clear`, then lays out and shows the item without reading it.
    void showSub(const rt::Value& item);
    /// `clear` and lay out the item; `swiftStart` then reads it.
    void swiftInit(const rt::Value& item);
    void swiftStart(const rt::Value& item);
    /// A click on the subtitle itself, which makes its karaoke read again.
    void replay();
    /// Removes the karaoke it carries and empties the field.
    void clear();
    /// `clear`, empties the queue, and the subtitle takes the pointer again.
    void gc();

    // ---- state
    /// Run when a reading has ended (a callback object), or nothing.
    rt::Value endFunc;
    /// The ids of the current item.
    [[nodiscard]] const std::vector<std::string>& TitleID() const { return _titleID; }
    /// Replaces the ids; anything but a list is ignored.
    void setTitleID(const rt::Value& ids);
    /// The karaoke it carries as its hit object, or null.
    [[nodiscard]] const rt::Ptr<text::TextKaraoke>& karaoke() const { return _karaoke; }
    void setKaraoke(rt::Ptr<text::TextKaraoke> karaoke) { _karaoke = std::move(karaoke); }
    [[nodiscard]] const std::deque<rt::Value>& workList() const { return _workList; }
    [[nodiscard]] const rt::Ptr<rt::TextField>& textField() const { return _field; }
    [[nodiscard]] const rt::Ptr<rt::Container>& imageContainer() const { return _imageContainer; }
    [[nodiscard]] const std::vector<rt::Ptr<rt::DisplayObject>>& imageList() const { return _imageList; }
    /// One rectangle per text line, hidden: the subtitle's hit area.
    [[nodiscard]] const rt::Ptr<rt::Shape>& clickArea() const { return _clickArea; }

private:
    /// False for an item without `name` (traced "Error").
    bool layout(const rt::Value& item);
    void placeImages(std::string& html);
    void drawClickArea();
    void showText();
    void read();
    void readEnded();

    rt::Ptr<rt::TextField> _field;
    rt::Ptr<rt::Container> _textSprite;
    rt::Ptr<rt::Container> _imageContainer;
    std::vector<rt::Ptr<rt::DisplayObject>> _imageList;
    rt::Ptr<rt::Shape> _clickArea;
    std::vector<std::string> _titleID;
    std::deque<rt::Value> _workList;
    rt::Ptr<text::TextKaraoke> _karaoke;
};

}  // namespace lorvane::display
