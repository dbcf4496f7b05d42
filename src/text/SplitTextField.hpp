#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/DisplayObject.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::display {
class MTextField;
}

namespace lorvane::text {

/// Lays out a text with pictures between its words as rows of one-line text pieces and pictures, for
/// `display::MTextField`. A picture is written into the text as "[image=NAME]key=value,...[/image]"
/// (tag names in any letter case) and counts as one space; NAME is looked up in a picture table, an
/// object from name to an entry:
/// - a full class name (text): the picture is a new instance of that class;
/// - a display object: the picture is a new instance of its class;
/// - an object {obj, func}: `obj` as above, and `func`, called with the picture and its attribute
///   object, sets the picture up in place of `defInitTextFieldImage`.
/// The global names "cpHelp", "cpRepeat", "cpExit" and "cpBack" stand for the control panel's Help,
/// Repeat, Exit and Back buttons. Rows are as wide as the field and 5 points apart; the items of a row
/// are centred on it vertically. The static state describes the last layout only. Main thread only.
///
///     auto laidOut = SplitTextField::split(field, rt::Value::dict({{"star", "com.lorvane.data.symbols.Star"}}));
///     for (auto& piece : laidOut.textFieldList) holder->addChild(piece);
class SplitTextField {
public:
    SplitTextField() = delete;

    /// The picture tag; group 1 is the name, group 2 the attributes.
    static constexpr const char* regx = R"(\[image=([^\]]+)\]([\s\S]*?)\[/image\])";
    /// A picture tag in a text: where it starts, its length, its name and its attributes.
    struct ImageTag {
        std::size_t position = 0;
        std::size_t length = 0;
        std::string name;
        std::string attributes;
    };
    /// The first match of `regx` in `text`, tag names in any letter case; none when there is none.
    [[nodiscard]] static std::optional<ImageTag> findImage(std::string_view text);
    /// The gap between the items of a row (x) and between rows (y).
    static inline const rt::Point gapSize{0, 5};

    /// What a picture's tag said, and the picture's size after its set-up.
    struct ImageAttribute {
        std::string name;
        rt::Dict attributes;
        double width = 0;
        double height = 0;
    };
    /// The pieces and pictures of a layout, placed from the field's top-left corner, in no container.
    struct Result {
        std::vector<rt::Ptr<rt::TextField>> textFieldList;
        std::vector<rt::Ptr<rt::DisplayObject>> imgList;
    };

    /// The global picture names, bound to the control panel's buttons at the first layout that finds
    /// a control panel (the hub makes it then when it can).
    static inline rt::Dict globalImgSelector;

    // ---- the last layout
    static inline rt::Ptr<display::MTextField> mainTextField;
    static inline std::vector<rt::Ptr<rt::TextField>> textFieldList;
    static inline std::vector<rt::Ptr<rt::DisplayObject>> imgList;
    static inline std::vector<ImageAttribute> imgAttribute;
    /// Per picture, the index of its tag in the text, each earlier tag counted as one space.
    static inline std::vector<int> creatIndex;
    /// The rows, each its pieces and pictures in order; `currentLine` is the index of the row being
    /// filled.
    static inline std::vector<std::vector<rt::Ptr<rt::DisplayObject>>> lineIncludeObj;
    static inline std::size_t currentLine = 0;
    /// The piece that receives words, and the last item placed.
    static inline rt::Ptr<rt::TextField> currentTextField;
    static inline rt::Ptr<rt::DisplayObject> beforeObj;

    // ---- operations
    /// Lays out the field's text with the pictures of `imgSelector` (an object, or none) and the global
    /// names. A NAME found in neither is traced and shows nothing; its tag still counts as one space.
    static Result split(const rt::Ptr<display::MTextField>& field, const rt::Value& imgSelector = {});
    /// The caller's entries, then each global entry whose name the caller's table lacks or holds no
    /// value for.
    [[nodiscard]] static rt::Dict mergeObject(const rt::Value& imgSelector, const rt::Dict& global);
    /// The default set-up of a picture from its attributes: an interactive picture stops (a clip on
    /// frame 1, then on `stopAtFrame`, then on the label `label`) and takes pointer input only for
    /// `mouseEnabled` "true" (its children for `mouseChildren` "true", any letter case); `width` and
    /// `height` set its size; without either, a picture narrower than tall is scaled to 70 points high.
    static void defInitTextFieldImage(const rt::Ptr<rt::DisplayObject>& picture, const rt::Dict& attributes);
    /// The row steps of `split` (outside a layout they do nothing). The row test: when the current row,
    /// with `item`'s width added, is wider than the field (or when forced), a new row starts below with
    /// a new piece; true then. Makes the first piece when there is none.
    static bool isLineEnd(const rt::Ptr<rt::DisplayObject>& item = nullptr, bool force = false);
    /// A new one-line piece with the field's settings, sized to its text from the left, after the last
    /// item of the current row; it becomes the current piece and the last item.
    static rt::Ptr<rt::TextField> getNewTextFieldToList();

private:
    static void bindGlobalImages();
    static rt::Ptr<rt::DisplayObject> makePicture(const rt::Value& entry, const rt::Dict& attributes);
    static void placeRows();
    static inline double _rowTop = 0;
};

}  // namespace lorvane::text
