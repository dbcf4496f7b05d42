#pragma once
#include "runtime/core/Value.hpp"
#include "src/data/SymbolRoot.hpp"

namespace lorvane::data::symbols {

/// The module's transition between two slides (the animation bank item "Transitions"): it stands on
/// frame 1 until slide switching puts it over the lesson and plays it from "start"; at "mid" it runs
/// `midFunc`; at "end", or at its last frame when that comes first, it takes itself off, goes back to
/// frame 1 stopped and runs `callFunc`. It takes the pointer itself, so nothing below it is pressed
/// while it plays.
class Transitions : public SymbolRoot {
    RT_OBJECT(Transitions, SymbolRoot)

public:
    Transitions();
    static void describe(rt::ClassBuilder<Transitions>& b);
    void onCreate() override;

    /// Callback objects: run at the end and at "mid".
    rt::Value callFunc;
    rt::Value midFunc;

    /// Off its parent and back on frame 1, stopped.
    void gc() override;

private:
    void end();
};

}  // namespace lorvane::data::symbols
