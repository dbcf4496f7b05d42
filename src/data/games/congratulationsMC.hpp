#pragma once
#include "runtime/display/Clip.hpp"

namespace lorvane::data::games {

/// A congratulation animation drawn in the animation editor ("com.lorvane.data.games.congratulationsMC"):
/// hidden and still on frame 1 until a game plays it once; it then rests on its last frame.
///
///     congrats->playMC();   // shown, plays on from where it stands, stops on the last frame
class congratulationsMC : public rt::Clip {
    RT_OBJECT(congratulationsMC, rt::Clip)

public:
    static void describe(rt::ClassBuilder<congratulationsMC>& b);
    void onCreate() override;
    /// Hides the clip; it goes on playing.
    void hide() { setVisible(false); }
    void playMC();
};

}  // namespace lorvane::data::games
