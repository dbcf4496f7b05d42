#pragma once
#include <memory>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::data::symbols {

/// The hidden item of a game ("com.lorvane.data.symbols.HiddenItem"): a tappable clip hidden in a
/// game (its child "hiddenClick", or any clip given as `clickItem`). Found, it hides, and the overlay
/// comes up over the module: "sfxCheer", the module avatar's item (the art's `hiddenItem`, a clip with
/// one frame labelled per avatar name in lower case) rising from (788, 640) to y 266 in 0.6 s with the
/// slide-in ease, then the sound "hiddenItem" beside any other; 1 s after it the overlay leaves and
/// `callBack` runs. A missing sound counts as ended (traced).
///
///     auto item = Referee::hiddenItem();
///     item->callBack = rt::Value(onFound);
///     item->init(game);                  // the game's child "hiddenClick" takes the tap
///
/// An item is found once: a new `init` or `clickItem` gives a click item its tap again (one already
/// found stays hidden). The click item is held weakly: the game owns it.
class HiddenItem : public rt::Clip {
    RT_OBJECT(HiddenItem, rt::Clip)

public:
    static constexpr const char* SOUND = "hiddenItem";
    static constexpr const char* CLICK_CHILD = "hiddenClick";
    static constexpr double RISE_TO_Y = 266;

    HiddenItem();
    ~HiddenItem() override;
    static void describe(rt::ClassBuilder<HiddenItem>& b);
    void onCreate() override;

    /// Run when the overlay has left (a function or {func, params}).
    rt::Value callBack;
    double delayTime = 1;

    /// The item picture of the art, or null.
    [[nodiscard]] const rt::Ptr<rt::Clip>& hiddenItem() const { return _hiddenItem; }
    /// The game's child "hiddenClick" takes the tap, when it is a clip; else the former one keeps it.
    void init(const rt::Ptr<rt::Container>& game);
    [[nodiscard]] rt::Ptr<rt::Container> clickItem() const { return _clickItem.lock(); }
    void setClickItem(const rt::Ptr<rt::Container>& item);
    /// The overlay up, the item rising (the tap's doing).
    void show();
    void hide() { setVisible(false); }
    /// The click item loses its tap, the overlay leaves the module; the rise and the wait are dropped.
    void gc();

private:
    void take(const rt::Ptr<rt::Container>& item);
    void letGo();
    void found();
    void risen();
    void delayed();

    rt::Ptr<rt::Clip> _hiddenItem;
    std::weak_ptr<rt::Container> _clickItem;
    rt::Ptr<rt::Container> _blocker;
    rt::Callback _onTap;
    rt::Callback _onDelay;
};

}  // namespace lorvane::data::symbols
