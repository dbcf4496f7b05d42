#pragma once
#include "runtime/core/Ptr.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::data::games {

/// The demonstrating hand: the editor-made symbol "MouseHand", a pointer-hand clip with no code of its
/// own that a game shows, moves (`TweenEx`) and hides. `make` looks the symbol up in the class domain
/// of the game's package, then the hub's main domain, then the runtime's; an app without the art gets
/// an empty clip, so a demonstration still runs, unseen.
struct MouseHand {
    static constexpr const char* CLASS = "MouseHand";

    /// A new hand, hidden, named "mouseHand".
    [[nodiscard]] static rt::Ptr<rt::Clip> make(const rt::DisplayObject* host);
};

}  // namespace lorvane::data::games
