#pragma once
#include "runtime/core/Ptr.hpp"

namespace rt {
class ClassRegistry;
}

namespace lorvane::data::symbols {

class HiddenItem;
class RefereeNormal;
class RefereeStopwatch;
class RefereeStrategy;

/// The overlays an editor-made screen can call up over the module, one of each for the run, made on
/// first read from the loaded art (the symbol of the full class name, "com.lorvane.data.symbols." +
/// the class) or, without art, as bare code objects. The control panel's slide-change clean-up runs
/// `gc`, which cleans up each one made and makes none.
///
///     Referee::normal()->show("refWellDone");
///     Referee::stopwatch()->start(game);
///     Referee::gc();                        // every slide change
class Referee {
public:
    Referee() = delete;

    [[nodiscard]] static rt::Ptr<RefereeNormal> normal();
    static void setNormal(rt::Ptr<RefereeNormal> referee);
    [[nodiscard]] static rt::Ptr<RefereeStrategy> strategy();
    static void setStrategy(rt::Ptr<RefereeStrategy> referee);
    [[nodiscard]] static rt::Ptr<RefereeStopwatch> stopwatch();
    static void setStopwatch(rt::Ptr<RefereeStopwatch> referee);
    [[nodiscard]] static rt::Ptr<HiddenItem> hiddenItem();
    static void setHiddenItem(rt::Ptr<HiddenItem> item);

    static void gc();

    /// The code classes of the overlays' art.
    static void registerClasses(rt::ClassRegistry& registry);
};

}  // namespace lorvane::data::symbols
