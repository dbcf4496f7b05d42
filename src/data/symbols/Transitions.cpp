/*
 * Plays a slide transition whose own frames trigger the callbacks, then takes it off the screen
 * ready for another run.
 */
#include "src/data/symbols/Transitions.hpp"

#include "src/utils/Func.hpp"

namespace lorvane::data::symbols {

Transitions::Transitions() : SymbolRoot(false) {
    setMouseEnabled(true);
    setMouseChildren(false);
}

void Transitions::describe(rt::ClassBuilder<Transitions>& b) {
    b.property("callFunc", [](Transitions& o) { return o.callFunc; }, [](Transitions& o, const rt::Value& v) { o.callFunc = v; })
        .property("midFunc", [](Transitions& o) { return o.midFunc; }, [](Transitions& o, const rt::Value& v) { o.midFunc = v; })
        .method("gc", [](Transitions& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void Transitions::onCreate() {
    SymbolRoot::onCreate();
    gotoAndStop(1);
    // The frame callbacks are stored on this very object, so a strong pointer in them would keep
    // it alive for good.
    std::weak_ptr<Transitions> self = std::static_pointer_cast<Transitions>(shared_from_this());
    addFrameBehaviour("mid", rt::Callback::from([self] {
        if (auto t = self.lock()) utils::Func::runFunc(t->midFunc);
    }));
    auto ending = rt::Callback::from([self] {
        if (auto t = self.lock()) t->end();
    });
    // With a single frame the last frame is also the resting frame, so it gets no ending.
    // Otherwise, with "end" on frame 20 of 30, `end` runs at 20 and rewinds, and frame 30 is not
    // reached.
    if (totalFrames() > 1) addFrameScript(totalFrames(), ending);
    addFrameBehaviour("end", ending);
}

void Transitions::end() {
    // Removal and rewind come before `callFunc`, so that function may place the transition again.
    if (auto owner = parent()) owner->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    gotoAndStop(1);
    utils::Func::runFunc(callFunc);
}

// Same removal and rewind as `end`, but `callFunc` is not run.
void Transitions::gc() {
    if (auto owner = parent()) owner->removeChild(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()));
    gotoAndStop(1);
}

}  // namespace lorvane::data::symbols
