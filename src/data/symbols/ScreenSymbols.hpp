#pragma once
// The small screen symbols a module script places as animation items.
#include "src/data/SymbolRoot.hpp"

namespace lorvane::data::symbols {

/// The generated summary slide's animation: "sfxCheer" when it is made, "sfxWhistle" over any sound
/// at its label "sfxWhistle". Its child `mcStars`, when the art has one, shows the stars the learner
/// won in this module run: a row of the module's star slots (the control panel's counter icon), one per
/// test star ("testStarTotal"), the first "testStarGet" of them filled, centred on the holder's origin
/// in its child `STARS` above whatever the holder draws itself; the holder is hidden when the module
/// counts no stars.
class Summary : public SymbolRoot {
    RT_OBJECT(Summary, SymbolRoot)

public:
    /// The row of stars inside `mcStars` (a plain container, out of reach of clip-wide stops and plays).
    static constexpr const char* STARS = "stars";
    /// Points between two stars of the row, before the row is scaled.
    static constexpr double STAR_GAP = 10;
    /// The widest the row grows (points) and the largest scale of its stars.
    static constexpr double ROW_WIDTH = 560;
    static constexpr double STAR_SCALE = 1.5;

    Summary() : SymbolRoot(false) {}
    void onCreate() override;
    /// Drops the "sfxWhistle" action, then stops.
    void gc() override;

private:
    void showStarsWon();
};

/// A still background a module script can place as the animation item "EndBackground".
class EndBackground : public SymbolRoot {
    RT_OBJECT(EndBackground, SymbolRoot)
};

}  // namespace lorvane::data::symbols
