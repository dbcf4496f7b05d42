#pragma once
#include "runtime/core/Ptr.hpp"
#include "runtime/core/Value.hpp"
#include "src/display/ButtonBase.hpp"

namespace lorvane::display {

/// The speaker button of word boxes and games: a click plays its sound (a sound name, or a list of
/// names played in turn as one effect) through the audio player. A speaker given no sound finds one at
/// its first click: its own name when the editor named it, else its holder's `id` field, else its
/// holder's name. A press on it goes no further than the speaker, so it starts no drag or tap of what
/// holds it; leaving the stage stops its sounds. Tab never moves the focus to it.
///
///     auto speaker = rt::make<Speaker>(rt::Value("ME_04_08_006"));
///     speaker->setAudio(rt::Value::list({"ME_04_08_006", "ME_04_08_007"}));
class Speaker : public ButtonBase {
    RT_OBJECT(Speaker, ButtonBase)

public:
    static constexpr const char* CLASS = "com.lorvane.display.Speaker";

    /// `audio`: a sound name or a list of names; none at first.
    explicit Speaker(rt::Value audio = {}) : _audio(std::move(audio)) {}
    static void describe(rt::ClassBuilder<Speaker>& b);
    void onCreate() override;

    /// A sound name or a list of sound names (write-only by name: "audio").
    void setAudio(const rt::Value& audio) { _audio = audio; }
    /// Finds the sound of a speaker that has none: its own name when that does not contain "instance"
    /// (a name the editor gave), else, inside a clip, the clip's `id` field when not empty, else the
    /// clip's name. The sound found stays.
    void getAudio();

protected:
    /// Replaces the base button's click: finds a missing sound, then plays the sound as an effect.
    void onClickButton(const rt::Ptr<rt::Event>& event) override;

private:
    void stopSounds() const;

    rt::Value _audio;
};

}  // namespace lorvane::display
