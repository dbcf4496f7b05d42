#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Value.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/text/TextField.hpp"

namespace lorvane::data::games {

/// Key words of a language text as tappable links. The language text marks a key word as
/// `[event=key]word[/event]`; the field's HTML gives every link back as
/// `<A HREF="event:key" TARGET="...">...</A>` (runtime/text/HTML_FORM.md), and that HTML is the only
/// store of a link's state: target "_CLICK_NO" (not tapped) or "_CLICK_YES" (tapped). The event text is
/// the key, optionally followed by suffixes "|" + digits that tell several links of one word apart.
///
///     auto records = TextClick::init("intro_text", field, onLink);       // every link not tapped
///     TextClick::numUnclicked({field});                                  // links still to find
///     TextClick::blinkUnclicked({field});                                // the hint, behind MASK
///
/// Options are read from a dict by the keys below; absent keys take their defaults, others are ignored.
/// Everything is static; apart from the shared tap-blocking `MASK` nothing is kept. Main thread only.
class TextClick {
public:
    static constexpr const char* KEY_SPLIT = "|";
    static constexpr const char* KEY_CLICK_NO = "_CLICK_NO";
    static constexpr const char* KEY_CLICK_YES = "_CLICK_YES";
    static constexpr const char* COLOR_DEFAULT = "#000000";
    static constexpr const char* COLOR_CLICK = "#0000ff";
    static constexpr const char* COLOR_BLINK = "#ffffff";
    static constexpr const char* TEXT_REPLACER = "##TEXT##REPLACER##";
    static constexpr int BLINK_TIMES = 3;
    static constexpr double BLINK_FREQ = 0.2;
    static constexpr const char* FLAG_CASE_SENS = "g";
    static constexpr const char* FLAG_IGNORE_CASE = "gi";

    static constexpr const char* PARAM_FILL_TEXT = "fillText";
    static constexpr const char* PARAM_MODIFY_ALL = "modifyAll";
    static constexpr const char* PARAM_MODIFY_FIELDS = "modifyFields";
    static constexpr const char* PARAM_IGNORE_CASE = "ignoreCase";
    static constexpr const char* PARAM_COLOR = "color";
    static constexpr const char* PARAM_KEY = "key";
    static constexpr const char* PARAM_TIMES = "times";
    static constexpr const char* PARAM_FUNC_COMPLETE = "onComplete";
    static constexpr const char* PARAM_FUNC_COMPLETE_PARAMS = "onCompleteParams";

    /// One link of a field, as `init` found it.
    struct LinkRecord {
        std::string whole;      ///< the link as written in the HTML
        std::string eventText;  ///< what follows "event:"
        std::string target;
        std::string content;    ///< the HTML between the link tags
        int position = 0;       ///< where the link starts in the HTML
        int visibleLength = 0;  ///< the characters of its key
        int startIndex = -1;    ///< its first visible character in the field's plain text
        /// The record as a list in the order above (for topic options).
        [[nodiscard]] rt::Value toValue() const;
    };

    /// The invisible stage-sized cover that takes every tap while a hint blinks.
    static rt::Ptr<rt::Container> MASK();

    /// Fills the field with the text of `textId` (unless "fillText" is false), puts every link to not
    /// tapped with its key as visible text, adds a link listener that recolours a tapped link and then
    /// calls `callback` with the link event (a field keeps the first listener it got), and returns the
    /// links. None without a field or a callback.
    static std::optional<std::vector<LinkRecord>> init(const rt::Value& textId,
                                                       const rt::Ptr<rt::TextField>& field,
                                                       const rt::Callback& callback,
                                                       const rt::Value& options = {});
    /// Puts tapped links (of the option "key", else all) back to not tapped, coloured "color".
    static void resetClicked(const std::vector<rt::Ptr<rt::TextField>>& fields,
                             const rt::Value& options = {});
    /// The hint: the first link not yet tapped blinks white "times" times behind `MASK`; then
    /// "onComplete" runs and the control panel's help button shows. Nothing when every link is tapped.
    static void blinkUnclicked(const std::vector<rt::Ptr<rt::TextField>>& fields,
                               const rt::Value& options = {});
    /// The links not yet tapped over all the fields (traced).
    static int numUnclicked(const std::vector<rt::Ptr<rt::TextField>>& fields);
    /// Takes `MASK` off the display.
    static void gc();
    /// n spaces (none for 0 or less).
    [[nodiscard]] static std::string getKong(int n);

    // ---- shared with the other text templates
    /// One "event:" link of a field's HTML, its content split into the formatting tags directly inside
    /// it and the visible text between them.
    struct Link {
        std::size_t begin = 0, end = 0;  ///< the whole link: [begin, end) of the HTML
        std::string eventText, target, content, open, visible, close;
        bool simple = false;  ///< the content is opening tags, a visible text (no ">"), closing tags
    };
    /// Every "event:" link of `html`, tag names in any case.
    [[nodiscard]] static std::vector<Link> scanLinks(const std::string& html);
    /// `html` with each link for which `replace` gives a text replaced by that text.
    [[nodiscard]] static std::string rewriteLinks(
        const std::string& html, const std::function<std::optional<std::string>(const Link&)>& replace);
    /// The link in the normalised form with `target`, its formatting tags kept around `visible` (HTML).
    [[nodiscard]] static std::string linkHtml(const Link& link, const std::string& target, const std::string& visible);
    /// The characters a link's content shows: its tags left out, its entities decoded.
    [[nodiscard]] static std::string plainOf(const std::string& content);
    /// The links of the field with their start indices. Normally only links with a target and a
    /// content count and a link shows its key; with `anyLink` every link with a content counts and
    /// shows its content.
    [[nodiscard]] static std::vector<LinkRecord> linkRecords(const rt::Ptr<rt::TextField>& field, bool anyLink = false);

    /// An invisible tap area (colour 0xFF00EE at alpha 0, the hand cursor) over the characters
    /// [start, start + length) of `field`, which sits unscaled at the origin of `clip`; placed in the
    /// coordinates of the clip's parent, 2 points around the characters. A link wrapped onto the next line
    /// gets one rectangle at the height of its first line, or with `twoLines` a second one on the next
    /// line up to its last character. Null when a character has no box.
    struct TapArea {
        rt::Ptr<rt::Container> area;
        double left = 0, top = 0, width = 0;  ///< the first rectangle
    };
    [[nodiscard]] static TapArea tapArea(const rt::DisplayObject& clip, const rt::TextField& field, int start,
                                         int length, bool twoLines = false);

    /// The key of an event text: up to the first "|".
    [[nodiscard]] static std::string keyOf(const std::string& eventText);
    /// Whether `eventText` is `key` followed by zero or more "|" + digits suffixes.
    [[nodiscard]] static bool isLinkOfKey(const std::string& eventText, const std::string& key,
                                          bool ignoreCase);
    /// Recolours the tapped link of `key` in `field` (and, with "modifyAll", every link of the key in
    /// the "modifyFields" too) and marks it tapped. `charIndex`: the character under the pointer or -1.
    static void markTapped(const rt::Ptr<rt::TextField>& field, const std::string& eventText, int charIndex,
                           const rt::Value& options, const char* defaultColor);
    /// The option `key` of `options`, or undefined.
    [[nodiscard]] static const rt::Value& option(const rt::Value& options, const char* key);
    /// The yes-no option `key`, or `fallback` when absent or no yes-no value.
    [[nodiscard]] static bool flag(const rt::Value& options, const char* key, bool fallback);
    /// The shared body of `init` (and of the reduced twin): `onLink` gets the event text and the event.
    static std::optional<std::vector<LinkRecord>> setUp(const rt::Value& textId,
                                                        const rt::Ptr<rt::TextField>& field,
                                                        const rt::Callback& callback,
                                                        const rt::Value& options, const char* defaultColor,
                                                        bool passEventText, bool pointerOff);

private:
    static inline rt::Ptr<rt::Container> _mask;
};

/// The reduced twin of `TextClick` for editor-made screens: the same links, but a tapped link keeps
/// black, the callback gets the event text, and the field takes no pointer input of its own.
class TextErrorSelect {
public:
    static constexpr const char* COLOR_CLICK = "#000000";
    static std::optional<std::vector<TextClick::LinkRecord>> init(const rt::Value& textId,
                                                                  const rt::Ptr<rt::TextField>& field,
                                                                  const rt::Callback& callback,
                                                                  const rt::Value& options = {});
    /// Nothing to take off: this twin never blinks.
    static void gc() {}
    [[nodiscard]] static std::string getKong(int n) { return TextClick::getKong(n); }
};

}  // namespace lorvane::data::games
