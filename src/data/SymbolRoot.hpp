#pragma once
#include <string>

#include "runtime/core/Callback.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::data {

/// The base of the symbols the app takes from animation packages (speech clips, book screens, the
/// summary, the intro, the transition): a clip that takes no pointer input, bitmap-cached unless its
/// class says otherwise, with operations bound to its frame labels.
///
///     symbol->addFrameBehaviour("mid", onMid);   // every frame labelled "mid" runs onMid
///     symbol->removeFrameBehaviour("mid");
class SymbolRoot : public rt::Clip {
    RT_OBJECT(SymbolRoot, rt::Clip)

public:
    explicit SymbolRoot(bool cacheAsBitmap = true);
    static void describe(rt::ClassBuilder<SymbolRoot>& b);

    /// Every frame with that label gets `action` as its frame action (replacing the frame's own).
    void addFrameBehaviour(const std::string& label, const rt::Callback& action);
    /// The frames with that label lose their action.
    void removeFrameBehaviour(const std::string& label);
    /// Traces "-- Run garbage collection of the animation." and stops the symbol.
    virtual void gc();
};

}  // namespace lorvane::data
