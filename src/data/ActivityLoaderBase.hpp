#pragma once
#include "runtime/core/Ptr.hpp"
#include "src/data/LoadBase.hpp"

namespace lorvane {
class TrackingData;
}

namespace lorvane::data {

/// The main class of a lesson module's own package (its file name is the module id), run by itself or
/// loaded by a host; also the base of the menu app's loader. Load pattern "act". When the module's
/// files are in it sets the lesson up, in this order, every add directly below the loading screen:
/// the avatar from the script, the speeches symbol, the intro's snapshot (when the intro plays), the
/// control panel and the speech clips, the panel's set-up, the slide information (debug), the loading
/// animation hidden, the 1067 x 600 mask at x -133.5, the loading screen hidden, then the intro or the
/// first slide, and only then the module's transition symbol, so the first slide has no transition.
///
/// A host deals with the main object only: it sets "languageCode" and "teacherMode" on
/// `moduleTracker`, then `moduleName`, and listens on it for "trackingChanged" and "finishedExit".
class ActivityLoaderBase : public LoadBase {
    RT_OBJECT(ActivityLoaderBase, LoadBase)

public:
    explicit ActivityLoaderBase(bool autoStart = true);
    void onCreate() override;

    /// The hub's tracking record; the host reads and fills it here.
    [[nodiscard]] const rt::Ptr<TrackingData>& moduleTracker() const;

protected:
    void loadComplete() override;
};

}  // namespace lorvane::data
