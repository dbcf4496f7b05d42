#pragma once
#include <memory>

#include "runtime/core/Object.hpp"
#include "runtime/display/Container.hpp"

namespace lorvane::data::games {

/// The scale of an editor-drawn thermometer clip, bound to the clip: its child `slider` is the column
/// (its origin on its bottom edge, drawn at full height, so its top lies `allHeight` above its y) and
/// its child `dial` the printed scale from `min` to `max`. The dial's height is cut into
/// `max` - `min` + 1 units: `min` stands one unit above the dial's bottom edge and `max` on its top
/// edge. Binding gives the clip the scale's fields and the operations `getHeightByDial` and
/// `setHeightByDial`, which the clip keeps (it owns the binding).
///
///     auto scale = Thermometer::bind(game->getChildByName("thermometer"));
///     scale->setHeightByDial(20, 0);   // at once
///     scale->setHeightByDial(-10);     // tweened in `delay` seconds
class Thermometer : public rt::Object {
    RT_OBJECT(Thermometer, rt::Object)

public:
    static void describe(rt::ClassBuilder<Thermometer>& b);
    /// Reads the column and the dial of `clip` (`min` -20, `max` 100 and `delay` 1 s unless given) and
    /// binds the scale to it; null without a clip holding both children.
    [[nodiscard]] static rt::Ptr<Thermometer> bind(const rt::Ptr<rt::DisplayObject>& clip, double min = -20, double max = 100,
                                                   double delay = 1);

    // ---- the scale (points of the clip, temperatures in degrees)
    double min = -20;
    double max = 100;
    /// Seconds a column change takes by default.
    double delay = 1;
    /// The column's full height.
    double allHeight = 0;
    /// From the column's top to the dial's top edge, and from the dial's bottom edge to the column's foot.
    double topBlank = 0;
    double bottomBlank = 0;
    /// One degree: the dial's height / (`max` - `min` + 1).
    double unitDial = 0;
    /// The last temperature asked for.
    double value = 0;

    /// The column height of `temperature`, to the nearest point: 1 below `min`, `allHeight` above `max`.
    /// Notes the temperature as `value`.
    double getHeightByDial(double temperature);
    /// Sets the column to `temperature`: at once with `seconds` 0, in `delay` seconds with -1, else in
    /// `seconds`, with the tween engine's default ease.
    void setHeightByDial(double temperature, double seconds = -1);

    [[nodiscard]] rt::Ptr<rt::DisplayObject> slider() const;

private:
    /// Writes the scale's fields onto the clip.
    void mirror() const;

    std::weak_ptr<rt::Container> _clip;
};

}  // namespace lorvane::data::games
