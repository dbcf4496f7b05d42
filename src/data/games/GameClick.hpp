#pragma once
#include <string>
#include <vector>

#include "runtime/event/Connection.hpp"
#include "src/data/games/GameRoot.hpp"

namespace lorvane::data::games {

/// Tap to hear or pop up ("com.lorvane.data.games.GameClick"), the base of editor-made game symbols.
/// The symbol's child clips whose names begin with "c" are the items (frame 1 resting, frame 2 tapped
/// when there is one, an optional text field "txt"); `topicOptions` gives each item its `audio` (also
/// the text id of its "txt") and, for pop-up mode, its `pop`: a clip whose direct `CloseBtn` children
/// close it.
///
/// "clickToHear": a tap plays the item's sound, input blocked until it ends. "clickToPopUpBox": a tap
/// opens the item's pop-up and the items take no taps until one of its close buttons is tapped. Any
/// other mode: a tap only counts. Every item counts once, at its first tap, as one won question; the
/// symbol sets `everyBoutNumber`. With `dpFlag` an item shows frame 2 while pressed and acts on release.
///
/// In pop-up mode an item without a pop-up, or one whose pop-up is missing from a `popArr` the symbol
/// gave, would leave every item without input: it acts as in sound mode instead (traced).
class GameClick : public GameRoot {
    RT_OBJECT(GameClick, GameRoot)

public:
    static constexpr const char* CLICK_TO_HEAR = "clickToHear";
    static constexpr const char* CLICK_TO_POPUPBOX = "clickToPopUpBox";

    static void describe(rt::ClassBuilder<GameClick>& b);

    // ---- public fields, set by the game symbol
    std::string gameType = CLICK_TO_HEAR;
    rt::Value topicOptions = rt::Value::null;
    bool dpFlag = false;
    rt::Value popArr = rt::Value::list();

    void init() override;
    void gc() override;

    /// A tap on `item`, as its own listener runs it.
    void mcClick(const rt::Ptr<rt::Clip>& item);

    [[nodiscard]] const std::vector<rt::Ptr<rt::Clip>>& items() const { return _items; }

private:
    [[nodiscard]] rt::Value option(const rt::Ptr<rt::Clip>& item, const char* key) const;
    [[nodiscard]] rt::Ptr<rt::Clip> popOf(const rt::Ptr<rt::Clip>& item) const;
    [[nodiscard]] bool listed(const rt::Ptr<rt::Clip>& pop) const;
    void hear(const rt::Ptr<rt::Clip>& item);
    void popUp(const rt::Ptr<rt::Clip>& pop);
    void setItemsInput(bool on) const;

    std::vector<rt::Ptr<rt::Clip>> _items;
    std::vector<rt::ScopedConnection> _listeners;
};

}  // namespace lorvane::data::games
