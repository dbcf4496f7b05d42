#pragma once
// The small screen symbols a module script places as animation items.
#include "src/data/SymbolRoot.hpp"

namespace lorvane::data::symbols {

/// The generated summary slide's animation: "sfxCheer" when it is made, "sfxWhistle" over any sound
/// at its label "sfxWhistle".
class Summary : public SymbolRoot {
    RT_OBJECT(Summary, SymbolRoot)

public:
    Summary() : SymbolRoot(false) {}
    void onCreate() override;
    /// Drops the "sfxWhistle" action, then stops.
    void gc() override;
};

/// A still background a module script can place as the animation item "EndBackground".
class EndBackground : public SymbolRoot {
    RT_OBJECT(EndBackground, SymbolRoot)
};

}  // namespace lorvane::data::symbols
