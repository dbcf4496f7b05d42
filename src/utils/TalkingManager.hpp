#pragma once
#include <array>
#include <memory>
#include <vector>

#include "runtime/audio/SoundMixer.hpp"
#include "runtime/core/Object.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/event/Connection.hpp"

namespace lorvane::utils {

/// Lip sync for a character clip with a child clip "mouth": while a voice plays, the mouth shows "wide",
/// "little" or "closed" every frame by the loudness of what is heard; at every sound end and stop request
/// every mouth it moved rests on "default". An effect never moves a mouth. When
/// `Global::currentMouthTarget` is set, that clip's "mouth" speaks instead. The character clip owns its controller; the list of registered clips
/// holds them weakly, so controllers of clips that are gone cost nothing.
///
///     TalkingManager::checkAndAddAvatarToList(character);   // once per character clip
///     TalkingManager::playMouth = true;                    // the next sound is a voice
class TalkingManager : public rt::Object {
    RT_OBJECT(TalkingManager, rt::Object)

public:
    /// Loudness (the sum of the 256 left-channel magnitudes) from which the mouth opens wide or a little.
    static constexpr float WIDE = 5;
    static constexpr float LITTLE = 0.1f;

    /// Whether the sound that starts now is a voice (the audio player and the karaoke set it).
    static inline bool playMouth = true;

    /// Registers `character` and attaches a controller to it; nothing when it is registered already.
    static void checkAndAddAvatarToList(const rt::Ptr<rt::Clip>& character);
    /// The slide change's hook: it changes nothing (the list and the controllers stay for the run).
    static void gc() {}
    /// The registered clips that still exist, in order of registration.
    [[nodiscard]] static std::vector<rt::Ptr<rt::Clip>> avatarList();
    /// The controller attached to `character`, or null.
    [[nodiscard]] static rt::Ptr<TalkingManager> of(const rt::Clip& character);

    /// The label for a loudness.
    [[nodiscard]] static const char* mouthFrame(float loudness);

private:
    void setUp();
    void onSoundStart();
    void onSoundEnd();
    void attachTo(const rt::Ptr<rt::Clip>& mouth);
    void detach();
    void idleFrame();
    void analyse();

    std::weak_ptr<rt::Clip> _character;
    std::weak_ptr<rt::Clip> _mouth;       // the mouth it moves now
    std::weak_ptr<rt::Clip> _attachedTo;  // the mouth whose frames drive the analysis
    std::vector<std::weak_ptr<rt::Clip>> _moved;  // the mouths moved since the sound started
    bool _setUp = false;
    bool _idleHold = false;
    rt::ScopedConnection _started;
    rt::ScopedConnection _ended;
    rt::ScopedConnection _idleFrames;
    rt::ScopedConnection _analysisFrames;
    rt::SoundMixer::SpectrumArray _spectrum{};
};

/// The talker's mouth when a talker is set and has one, else null.
[[nodiscard]] rt::Ptr<rt::Clip> talkerMouth();

/// The loudness of what is heard now: the sum of the left channel's 256 spectrum magnitudes; false when
/// the spectrum can not be read. Read once per moment of the clock and shared by every caller; `buffer`
/// holds the spectrum only when this call read it.
[[nodiscard]] bool currentLoudness(rt::SoundMixer::SpectrumArray& buffer, float& loudness);

}  // namespace lorvane::utils
