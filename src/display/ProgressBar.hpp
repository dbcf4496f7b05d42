#pragma once
#include <string>

#include "runtime/core/Value.hpp"
#include "runtime/display/Clip.hpp"

namespace lorvane::display {

/// The loading screen's bar, drawn in the editor: a fill masked by `mcMask`, and the tip with the
/// kilobytes loaded in the two text fields `txtTip1` and `txtTip2`. `setData` moves the progress toward
/// the ratio loaded by at most 0.1 per call and never past it; `tweenToComplete` runs it to full.
///
///     bar->setData(40 * 1024, 100 * 1024);   // "LOADING ( 40KB / 100KB )", progress up by 0.1 at most
///     bar->tweenToComplete(rt::Callback::from([] { startModule(); }));
class ProgressBar : public rt::Clip {
    RT_OBJECT(ProgressBar, rt::Clip)

public:
    static void describe(rt::ClassBuilder<ProgressBar>& b);
    /// Gives the bar its white glow.
    void onCreate() override;

    [[nodiscard]] const std::string& loadTip() const { return _loadTip; }
    void setLoadTip(std::string tip) { _loadTip = std::move(tip); }
    /// Normally 0 to 1; setting it redraws.
    [[nodiscard]] double loadProgress() const { return _loadProgress; }
    void setLoadProgress(double progress);

    /// Shows the tip with the kilobytes, then moves the progress (bytes).
    virtual void setData(double bytesLoaded = 0, double bytesTotal = 0);
    /// Runs the progress to 1 in 2 x (1 - progress) s (0.5 s when that is not positive), then calls
    /// `callback` 0.3 s later.
    void tweenToComplete(const rt::Value& callback);
    /// The second half of the run: `callback` 0.3 s from now.
    void tweenToComplete2(const rt::Value& callback);
    /// Redraws the progress: the mask's width is the bar's width times the progress.
    virtual void setUI();

protected:
    /// The progress step toward the ratio `loaded / total`; `bothZero` is the ratio when both are 0.
    void moveProgress(double bytesLoaded, double bytesTotal, double bothZero);

private:
    std::string _loadTip = "LOADING";
    double _loadProgress = 0;
};

}  // namespace lorvane::display
