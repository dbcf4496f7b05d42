#pragma once
#include "runtime/audio/Sound.hpp"
#include "src/load/ILoader.hpp"

namespace lorvane::media {

/// The sound kind of loader object ("com.lorvane.media.Sound"): one sound file, decoded when it is in.
/// Its item is the sound itself, or none when the file held nothing.
class Sound : public load::ILoader {
    RT_OBJECT(Sound, load::ILoader)

public:
    static constexpr const char* CLASS_NAME = "com.lorvane.media.Sound";

    void onCreate() override;
    [[nodiscard]] rt::Value getItem() const override;
    bool load(const std::string& address) override;

private:
    rt::Ptr<rt::Sound> _sound;
    bool _complete = false;
};

}  // namespace lorvane::media
