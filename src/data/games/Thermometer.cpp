/*
 * Fits a temperature scale to a drawn clip by measuring its column and dial once, then turns
 * temperatures into column heights. The measured fields and two callbacks are written onto the
 * clip, so scripts can work through the clip alone. Setting a height first computes it, which also
 * records the temperature, and then either sizes the column or starts a tween on it.
 */
#include "src/data/games/Thermometer.hpp"

#include <cmath>

#include "src/utils/Tween.hpp"

namespace lorvane::data::games {

namespace {

// Halves go upward, below zero too: 2.5 gives 3 and -2.5 gives -2.
double nearest(double v) { return std::floor(v + 0.5); }

double numberArg(const rt::Args& a, std::size_t i, double otherwise) {
    return i < a.size() && a[i].isNumber() ? a[i].toNumber() : otherwise;
}

}  // namespace

void Thermometer::describe(rt::ClassBuilder<Thermometer>& b) {
    using T = Thermometer;
    b.field("min", &T::min);
    b.field("max", &T::max);
    b.field("delay", &T::delay);
    b.field("allHeight", &T::allHeight);
    b.field("topBlank", &T::topBlank);
    b.field("bottomBlank", &T::bottomBlank);
    b.field("unitDial", &T::unitDial);
    b.field("value", &T::value);
    b.method("getHeightByDial", [](T& t, const rt::Args& a) { return rt::Value(t.getHeightByDial(numberArg(a, 0, 0))); })
        .method("setHeightByDial", [](T& t, const rt::Args& a) {
            // A call without a number of seconds passes -1, which setHeightByDial turns into
            // `delay`.
            t.setHeightByDial(numberArg(a, 0, 0), numberArg(a, 1, -1));
            return rt::Value();
        });
}

rt::Ptr<Thermometer> Thermometer::bind(const rt::Ptr<rt::DisplayObject>& clip, double min, double max, double delay) {
    auto holder = std::dynamic_pointer_cast<rt::Container>(clip);
    auto slider = holder ? holder->getChildByName("slider") : nullptr;
    auto dial = holder ? holder->getChildByName("dial") : nullptr;
    if (!slider || !dial) return nullptr;
    auto scale = rt::make<Thermometer>();
    scale->_clip = holder;
    scale->min = min;
    scale->max = max;
    scale->delay = delay;
    scale->allHeight = slider->height();
    // The column's origin is its foot, so its top is y minus height. With a column at y 300 and
    // 280 high, and a dial at y 40 and 242 high, topBlank is 40 - 20 = 20, bottomBlank is 280 -
    // 262 = 18, and -20 to 100 gives a unit of 242 / 121 = 2.
    scale->topBlank = nearest(dial->y() - (slider->y() - scale->allHeight));
    scale->bottomBlank = nearest(scale->allHeight - (scale->topBlank + dial->height()));
    scale->unitDial = dial->height() / (max - min + 1);
    // The clip gets its copies once, here; afterwards only `value` is refreshed, by
    // getHeightByDial.
    scale->mirror();
    // The clip keeps its scale; the scale holds the clip weakly.
    holder->set("getHeightByDial", rt::Value(rt::Callback([scale](const rt::Args& a) {
                    return rt::Value(scale->getHeightByDial(numberArg(a, 0, 0)));
                })));
    holder->set("setHeightByDial", rt::Value(rt::Callback([scale](const rt::Args& a) {
                    scale->setHeightByDial(numberArg(a, 0, 0), numberArg(a, 1, -1));
                    return rt::Value();
                })));
    return scale;
}

double Thermometer::getHeightByDial(double temperature) {
    value = temperature;
    if (auto clip = _clip.lock()) clip->set("value", value);
    if (temperature < min) return 1;
    if (temperature > max) return allHeight;
    // With bottomBlank 18 and unitDial 2, -20 gives 20, 0 gives 60 and 100 gives 260.
    return nearest(bottomBlank + unitDial * (temperature - min + 1));
}

void Thermometer::setHeightByDial(double temperature, double seconds) {
    auto column = slider();
    // Computed before the check for the column, so `value` is noted even when there is no column
    // to size.
    const double height = getHeightByDial(temperature);
    if (!column) return;
    // A tween still running would go on writing the height over the new one.
    utils::Tween::killTweensOf(rt::Value(column));
    if (seconds == 0) {
        column->setHeight(height);
        return;
    }
    utils::Tween::to(rt::Value(column), seconds < 0 ? delay : seconds, rt::Value::dict({{"height", height}}));
}

rt::Ptr<rt::DisplayObject> Thermometer::slider() const {
    auto clip = _clip.lock();
    return clip ? clip->getChildByName("slider") : nullptr;
}

void Thermometer::mirror() const {
    auto clip = _clip.lock();
    if (!clip) return;
    for (const auto& [name, v] : {std::pair<const char*, double>{"min", min},
                                  {"max", max},
                                  {"delay", delay},
                                  {"allHeight", allHeight},
                                  {"topBlank", topBlank},
                                  {"bottomBlank", bottomBlank},
                                  {"unitDial", unitDial},
                                  {"value", value}})
        clip->set(name, v);
}

}  // namespace lorvane::data::games
