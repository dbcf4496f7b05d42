#pragma once
#include <string>
#include <vector>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Container.hpp"
#include "runtime/geom/Point.hpp"
#include "runtime/text/TextField.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// What the games played on the links of a text share: the text clips (children named "t..." with an
/// entry in `topicOptions`, each holding a field `txt` at its origin), the tap areas laid over the links
/// with their lists in step, and the clean-up of both. The key-word, proofreading and tap-and-type games
/// derive from it; it has no game of its own.
///
///     for (const auto& clip : collectTextClips()) {
///         auto records = TextClick::init(entryOf(*clip).asDict().get("text"), fieldOf(*clip), onLink, options);
///         for (const auto& r : *records) addTapArea(clip->parent(), clip, r.eventText, r.startIndex, r.visibleLength, false, tap);
///     }
class TextLinkGame : public GameRoot {
    RT_OBJECT(TextLinkGame, GameRoot)

public:
    static void describe(rt::ClassBuilder<TextLinkGame>& b);
    ~TextLinkGame() override;

    /// The entries of the text clips, keyed by clip name.
    rt::Value topicOptions = rt::Value::dict();
    /// Handed to the links as options; what they mean is the game's.
    bool ignorCase = true;
    bool changeAll = true;
    /// One entry per tap area, in step: the area, its link's event text, its text clip, the left and top
    /// of its first rectangle (in the coordinates of the area's parent) and that rectangle's width.
    std::vector<rt::Ptr<rt::Container>> picarr;
    std::vector<std::string> wordarr;
    std::vector<rt::Ptr<rt::Clip>> txtarr;
    std::vector<rt::Point> pointarr;
    std::vector<double> widearr;
    /// The link records of the text set up last.
    rt::Value arrClick = rt::Value::list();

    /// Clears `gameState` only: answers come from the taps.
    void gameLogic(const rt::Value& answer) override;
    /// Takes the hint's cover off, removes the tap areas, empties the field list the links hold, then the
    /// base's clean-up.
    void gc() override;

    /// The field `txt` of a text clip, or null.
    [[nodiscard]] static rt::Ptr<rt::TextField> fieldOf(const rt::Clip& clip);

protected:
    /// The text clips in child order, also set as `topicItems`.
    std::vector<rt::Ptr<rt::Clip>> collectTextClips();
    /// The clip's entry in `topicOptions` (undefined without one).
    [[nodiscard]] const rt::Value& entryOf(const rt::Clip& clip) const;
    /// An entry's "event": a function as it is, the name of an operation (an editor's op field) as a call of
    /// that operation of this game with the event; none when absent or empty.
    [[nodiscard]] rt::Callback eventHandler(const rt::Value& entry);
    /// Lays a tap area over [start, start + length) of the clip's field (TextClick::tapArea), adds it to
    /// `parent` and enters it in the lists; a tap runs `onTap`. Nothing (false) when a character has no box.
    bool addTapArea(const rt::Ptr<rt::Container>& parent, const rt::Ptr<rt::Clip>& clip, const std::string& eventText,
                    int start, int length, bool twoLines, const rt::Callback& onTap);
    /// The options for links with their own handler: `ignorCase` as "modifyAll", `changeAll`, and
    /// `modifyFields` as "modifyFields".
    [[nodiscard]] rt::Value ownLinkOptions() const;
    /// A tap action that sends a link event with `eventText` to `field`, as a tap on the link would.
    [[nodiscard]] static rt::Callback sendsLink(const rt::Ptr<rt::TextField>& field, const std::string& eventText);
    /// Whether the tap areas take pointer input.
    void setTapAreasEnabled(bool enabled);
    /// The tap areas lose their tap actions and their pointer input.
    void takeTapActionsOff();
    /// Takes every tap area off and empties the lists.
    void removeTapAreas();

    /// The fields handed to the links as "modifyFields". The links' listeners keep the list, and the list
    /// keeps the fields they listen to, so `gc` (or the end of the game) empties it.
    rt::Value modifyFields = rt::Value::list();

private:
    /// The tap areas' actions, in step with `picarr`.
    std::vector<rt::Callback> _tapActions;
};

}  // namespace lorvane::data::games
