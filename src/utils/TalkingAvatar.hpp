#pragma once
#include <vector>

#include "runtime/audio/SoundMixer.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"

namespace lorvane::utils {

/// The base of character clips whose own frames are the mouth shapes ("wide", "normal", "little",
/// "closed"): every frame it shows the shape for the loudness of whatever plays, voices and effects alike.
class TalkingAvatar : public rt::Clip {
    RT_OBJECT(TalkingAvatar, rt::Clip)

public:
    static void describe(rt::ClassBuilder<TalkingAvatar>& b);
    void onCreate() override;

    /// Each level that is 0 or more replaces that threshold.
    void setThreshholds(double wide, double normal, double little);
    [[nodiscard]] bool talkEnabled() const { return _enabled; }
    /// False shows "closed" and skips the analysis.
    void setTalkEnabled(bool on);

    static void enableAll();
    static void enableOnly(const rt::Ptr<rt::Clip>& avatar);
    /// Every avatar that is set up stops its analysis for good and shows "closed".
    static void cleanUpAll();
    [[nodiscard]] static std::vector<rt::Ptr<TalkingAvatar>> list();

    /// The shape for a loudness at these thresholds.
    [[nodiscard]] const char* shapeFor(float loudness) const;

private:
    void frame();
    double _wide = 11, _normal = 5, _little = 0.1;
    bool _enabled = true;
    bool _setUp = false;
    rt::ScopedConnection _frames;
    rt::SoundMixer::SpectrumArray _spectrum{};
};

}  // namespace lorvane::utils
