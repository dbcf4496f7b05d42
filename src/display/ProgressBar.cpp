/*
 * Turns byte counts into a smoothed progress and draws it as the width of a mask. Both `setData`
 * and the closing tween end in `setLoadProgress`, which stores the value and calls the virtual
 * `setUI`, so a subclass changes the drawing by overriding that alone. The tween reaches the
 * setter through the property name "loadProgress" registered in `describe`.
 */
#include "src/display/ProgressBar.hpp"

#include <cmath>

#include "runtime/display/GlowFilter.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::display {

void ProgressBar::describe(rt::ClassBuilder<ProgressBar>& b) {
    b.property("loadProgress", &ProgressBar::loadProgress, &ProgressBar::setLoadProgress)
        .property("loadTip", [](ProgressBar& bar) { return rt::Value(bar.loadTip()); },
                  [](ProgressBar& bar, const rt::Value& v) { bar.setLoadTip(v.toString()); });
}

void ProgressBar::onCreate() {
    rt::Clip::onCreate();
    setFilters({std::make_shared<rt::GlowFilter>(0xFFFFFF, 1, 8, 8, 1.25, 3)});
}

void ProgressBar::setLoadProgress(double progress) {
    _loadProgress = progress;
    setUI();
}

void ProgressBar::setData(double bytesLoaded, double bytesTotal) {
    std::string text = _loadTip + " ( " + rt::numberToString(std::round(bytesLoaded / 1024)) + "KB / " +
                       rt::numberToString(std::round(bytesTotal / 1024)) + "KB )";
    for (const char* field : {"txtTip1", "txtTip2"})
        if (auto tip = getChildByName(field)) tip->set("text", text);
    // With both counts at 0 the ratio is 0.001, so the bar shows a sliver instead of nothing.
    moveProgress(bytesLoaded, bytesTotal, 0.001);
}

void ProgressBar::moveProgress(double bytesLoaded, double bytesTotal, double bothZero) {
    double ratio = bytesLoaded == 0 && bytesTotal == 0 ? bothZero : bytesLoaded / bytesTotal;
    double progress = _loadProgress;
    // The step comes first and the cut to the ratio second: from 0.3, a ratio of 0.9 gives 0.4 and
    // one of 0.35 gives 0.35. A ratio below the present progress pulls the bar back at once.
    if (ratio > progress) progress += 0.1;
    if (ratio < progress) progress = ratio;
    setLoadProgress(progress);
}

void ProgressBar::setUI() {
    if (auto mask = getChildByName("mcMask")) mask->setWidth(width() * _loadProgress);
}

void ProgressBar::tweenToComplete(const rt::Value& callback) {
    // A bar at 0.25 takes 1.5 s; a full one still gets a short run, so the completion comes by the
    // same path.
    double seconds = 2 * (1 - _loadProgress);
    if (seconds <= 0) seconds = 0.5;
    std::weak_ptr<ProgressBar> self = std::static_pointer_cast<ProgressBar>(shared_from_this());
    auto done = rt::Callback::from([self, callback] {
        if (auto bar = self.lock()) bar->tweenToComplete2(callback);
    });
    utils::Tween::to(rt::Value(shared_from_this()), seconds,
                     rt::Value::dict({{"loadProgress", 1}, {"onComplete", done}}));
}

void ProgressBar::tweenToComplete2(const rt::Value& callback) {
    // Takes a plain callback or a dict with "func" and optional "params"; with anything else
    // nothing is called.
    rt::Callback func;
    rt::Value params;
    if (callback.isCallback()) {
        func = callback.asCallback();
    } else if (callback.isDict() && callback.asDict().get("func").isCallback()) {
        func = callback.asDict().get("func").asCallback();
        params = callback.asDict().get("params");
    }
    if (func) utils::Tween::delayedCall(0.3, func, params);
}

}  // namespace lorvane::display
