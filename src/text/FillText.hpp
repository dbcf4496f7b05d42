#pragma once
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/event/Connection.hpp"
#include "runtime/text/TextField.hpp"
#include "src/load/XmlNode.hpp"

namespace lorvane::text {

/// The app's language texts: the text list merged from the common, module and language-variant
/// files, and texts by id, as stored or filled into a field with their styles, bracket markup, inline
/// pictures and link words. One id names a text and the sound of the same name, so callers show and
/// speak with one id. Everything is static. Main thread only.
///
///     FillText::initialize();                                 // the module's language files are in
///     FillText::fill("GE_02_07_001", field);                  // styled, decoded, pictures placed
///     FillText::fill("GE_02_07_002", field, FillText::hyperLinkClick());   // link words open a word box
///     std::string stored = FillText::fill("GE_02_07_003");    // the text as stored
class FillText {
public:
    FillText() = delete;

    static constexpr const char* DEFAULT_COLOR = "#000000";
    static constexpr const char* DEBUG_SIGN = "$ ";
    static constexpr const char* DEBUG_COLOR = "#ff0000";

    /// The merged text list (the module's plain file with the other files merged in); an empty node
    /// before the first `initialize`. The menu shell keeps a copy and writes it back.
    static inline load::XmlNode textList;
    /// The picture layer and pictures of the last fill with a field.
    static inline rt::Ptr<rt::Container> imageContainer;
    static inline std::vector<rt::Ptr<rt::DisplayObject>> imageList;
    /// Picture classes for one-part picture tags ("[img=star/]"), by name; nothing in the app fills it.
    static inline std::map<std::string, std::function<rt::Ptr<rt::DisplayObject>()>, std::less<>> UDMark;
    /// Makes the pop-up word box ("PopUpBoxMc") that a link click opens; set by the word box's code.
    static inline std::function<rt::Ptr<rt::Container>()> popUpBoxFactory;

    /// Builds `textList` and the debug mode from the language banks; may be called again.
    static void initialize();
    /// Connects the load sequence's text hooks to this class.
    static void install();
    [[nodiscard]] static bool debugMode() { return _debug; }

    /// The text of `id`. Without a field: the text as stored (markup kept; "$ " in front in debug mode).
    /// With a field: fills it and returns the HTML with the item's styles, link and colour, the pictures'
    /// tags removed and no field colour. `defaultColor` colours the whole text (empty: black).
    static std::string fill(const rt::Value& id, const rt::Ptr<rt::TextField>& textField = nullptr,
                            const rt::Callback& onHyperlinkClick = {}, const std::string& defaultColor = "");
    /// `fill` for each entry (id, field, handler) of the list; an empty list does nothing.
    static void fillBatch(const std::vector<std::tuple<rt::Value, rt::Ptr<rt::TextField>, rt::Callback>>& list);
    /// The standard link handler: opens the pop-up word box of the clicked key on the module root.
    [[nodiscard]] static const rt::Callback& hyperLinkClick();
    /// The picture for one inline picture tag's SPEC, with pointer input off; null (traced) when the
    /// spec names no picture.
    [[nodiscard]] static rt::Ptr<rt::DisplayObject> getAnimation(const std::string& spec);
    /// The value reached from `root` by a dotted member path; the error "param is Error" when a step
    /// gives no value.
    [[nodiscard]] static rt::Value getObject(const rt::Value& root, const std::string& path);
    /// A new instance of the class of the display object `model`, ignoring the pointer for itself and its
    /// children; null when `model` is no display object or its class is found nowhere.
    [[nodiscard]] static rt::Ptr<rt::DisplayObject> newPicture(const rt::Value& model);
    /// The object named by a picture tag's root word ("global.module", "global.controlpanel", any
    /// letter case); null for any other word.
    [[nodiscard]] static rt::Ptr<rt::Object> pictureRoot(const std::string& word);

    /// The text of an item: its trimmed character content, or the whole markup of an item that holds
    /// elements.
    [[nodiscard]] static std::string itemText(const load::XmlNode& item);
    /// Where a picture goes for character `index` of the field: the top-left corner of its box, or just
    /// after the last character for an index with no box (a tag that ended the text).
    [[nodiscard]] static rt::Point characterCorner(const rt::TextField& field, int index);
    /// The picture layer registered for a field, or null.
    [[nodiscard]] static rt::Ptr<rt::Container> layerOf(const rt::TextField& field);

private:
    struct Layer {
        std::weak_ptr<rt::TextField> field;
        rt::Ptr<rt::Container> layer;
        rt::ScopedConnection leaving;
    };
    static void placeLayer(const rt::Ptr<rt::TextField>& field);
    static inline bool _debug = false;
    static inline std::vector<Layer> _textFieldList;
};

}  // namespace lorvane::text
