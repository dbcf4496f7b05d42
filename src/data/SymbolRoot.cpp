/*
 * Sets the input and caching flags of a symbol when it is built, and ties callbacks to frames
 * through label names instead of frame numbers. Removing a behaviour is adding an empty one, so
 * both take the same path through the labels.
 */
#include "src/data/SymbolRoot.hpp"

#include "src/utils/Debug.hpp"

namespace lorvane::data {

SymbolRoot::SymbolRoot(bool cacheAsBitmap) {
    setCacheAsBitmap(cacheAsBitmap);
    setMouseEnabled(false);
    setMouseChildren(false);
    utils::Debug::traceX(std::string("-- Set the animation's \"cacheAsBitmap\" property to:") +
                         (cacheAsBitmap ? "true" : "false") + ".");
}

void SymbolRoot::describe(rt::ClassBuilder<SymbolRoot>& b) {
    b.method("addFrameBehaviour", [](SymbolRoot& o, const rt::Args& a) {
         // A second argument that is no callback becomes an empty one and so clears the frames'
         // action; with fewer than two arguments nothing happens.
         if (a.size() > 1) o.addFrameBehaviour(a[0].toString(), a[1].isCallback() ? a[1].asCallback() : rt::Callback());
         return rt::Value();
     })
        .method("removeFrameBehaviour", [](SymbolRoot& o, const rt::Args& a) {
            if (!a.empty()) o.removeFrameBehaviour(a[0].toString());
            return rt::Value();
        })
        .method("gc", [](SymbolRoot& o, const rt::Args&) { o.gc(); return rt::Value(); });
}

void SymbolRoot::addFrameBehaviour(const std::string& label, const rt::Callback& action) {
    // The search goes on after a match, because several frames may share a label; an unknown label
    // changes nothing.
    for (const auto& frameLabel : currentLabels())
        if (frameLabel.name == label) addFrameScript(frameLabel.frame, action);
}

void SymbolRoot::removeFrameBehaviour(const std::string& label) { addFrameBehaviour(label, {}); }

void SymbolRoot::gc() {
    utils::Debug::traceX("-- Run garbage collection of the animation.");
    stop();
}

}  // namespace lorvane::data
