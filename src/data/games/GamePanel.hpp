#pragma once
#include <optional>
#include <string_view>

#include "runtime/core/Callback.hpp"
#include "runtime/core/Object.hpp"
#include "runtime/core/Ptr.hpp"

namespace lorvane::data::games {

/// What the games ask of the lesson's control panel (`Global::controlPanel`), by its member names, so
/// a game runs the same inside a lesson, in a game package run by itself and in the menu's tour.
struct GamePanel {
    GamePanel() = delete;

    /// The control panel, made on first read as the hub makes it; null while the app has none.
    [[nodiscard]] static rt::Ptr<rt::Object> panel();
    /// The panel's member `name` as an object (`btnNext`, `btnHelp`, ...), or null.
    [[nodiscard]] static rt::Ptr<rt::Object> child(std::string_view name);
    static void setInGame(bool inGame);
    /// A star into the bottom counter's next slot (`won`) or a passed slot; `onDone` afterwards. Without
    /// a panel `onDone` runs at once.
    static void increaseBottomCounter(const rt::Callback& onDone, bool won);
    /// Lays the bottom counter out afresh with `slots` empty slots, one per bout the game will reward.
    static void setBottomCounterSlots(int slots);
    /// The panel's help description (`arrHelpObj`): the one help screen `screen` at (0, 0), shown for
    /// `liveTime` seconds when one is given; null clears it.
    static void setHelpScreen(const rt::Value& screen, std::optional<double> liveTime = std::nullopt);
    /// True on the module's last slide.
    [[nodiscard]] static bool onLastSlide();
};

}  // namespace lorvane::data::games
