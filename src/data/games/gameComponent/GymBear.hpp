#pragma once
#include <string>

#include "runtime/display/Clip.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::data::games::gameComponent {

/// The bear flipper ("com.lorvane.data.games.gameComponent.GymBear"): shows a flip, a slide or a turn
/// of a bear picture between the four quadrants (1 top right, 2 top left, 3 bottom left, 4 bottom
/// right). Its parent screen holds the bears "bear1" to "bear4" and their ghosts "ghost1" to "ghost4",
/// timeline clips with one frame per picture (1 to 5), each with its editor transform stored in the
/// field `oldMatrix` (storeOldMatrix). Sends the bubbling event "FINISHED" 1 s after transformBear.
///
///     for (auto* clip : clips) GymBear::storeOldMatrix(*clip);   // once, as laid out
///     gym->setupTransform(GymBear::TURN);
///     gym->reset();
///     gym->transformBear();                                       // "FINISHED" a second later
class GymBear : public rt::Clip {
    RT_OBJECT(GymBear, rt::Clip)

public:
    static constexpr unsigned FLIP = 1;
    static constexpr unsigned SLIDE = 2;
    static constexpr unsigned TURN = 3;
    static constexpr const char* FINISHED = "FINISHED";

    static void describe(rt::ClassBuilder<GymBear>& b);

    /// Keeps the kind (FLIP, SLIDE or TURN), draws a picture other than the last one and a start
    /// quadrant, and shows that quadrant's bear. An rt::Error when the screen lacks its bear or ghost.
    void setupTransform(unsigned kind);
    /// Hides the start bear, shows its ghost and moves the picture to the target quadrant; 1 s later
    /// shows the target bear and sends "FINISHED". An rt::Error before any setupTransform.
    void transformBear();
    /// Cancels a pending "FINISHED"; every bear and ghost hidden, back to its stored transform, on the
    /// frame of the picture and stopped.
    void reset();

    [[nodiscard]] int bearID() const { return _bearID; }
    void setBearID(int id) { _bearID = id; }
    [[nodiscard]] unsigned quadID() const { return _quadID; }
    [[nodiscard]] unsigned transID() const { return _transID; }
    /// The bear in play: the start quadrant's, after transformBear the target quadrant's.
    [[nodiscard]] const rt::Ptr<rt::Clip>& bear() const { return _bear; }
    [[nodiscard]] const rt::Ptr<rt::Clip>& ghost() const { return _ghost; }

    /// Keeps `clip`'s present transform in its field `oldMatrix`, for reset.
    static void storeOldMatrix(rt::DisplayObject& clip);

private:
    [[nodiscard]] rt::Ptr<rt::Clip> screenClip(const std::string& name, unsigned quadrant) const;
    void flip(unsigned start);

    int _bearID = 1;
    unsigned _quadID = 1;
    unsigned _transID = 0;
    rt::Ptr<rt::Clip> _bear;
    rt::Ptr<rt::Clip> _ghost;
    rt::Ptr<utils::Tween> _tween;
};

}  // namespace lorvane::data::games::gameComponent
