#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/audio/Sound.hpp"
#include "runtime/audio/SoundMixer.hpp"
#include "runtime/testing/Harness.hpp"
#include "src/Global.hpp"
#include "src/load/Bank.hpp"
#include "src/load/BankType.hpp"
#include "src/media/Audio.hpp"
#include "src/utils/Tween.hpp"

namespace lorvane::testing {

/// A sound of `ms` milliseconds: a 440 Hz tone, or silence with `level` 0.
inline rt::Ptr<rt::Sound> toneSound(double ms, double level = 0.5) {
    std::vector<float> f(static_cast<std::size_t>(std::llround(ms * 44.1)) * 2);
    for (std::size_t i = 0; i < f.size() / 2; ++i)
        f[2 * i] = f[2 * i + 1] = static_cast<float>(level * std::sin(2 * std::numbers::pi * 440 * double(i) / 44100.0));
    return rt::Sound::fromFrames(std::move(f));
}

/// A headless stage with a fresh audio player, the tween engine on every frame and a module audio bank
/// that sounds of known length can be put into.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::SoundMixer::reset();
        Global::resetVar();
        media::Audio::install();
        Global::bank = std::make_shared<load::BankTable>();
        _bank = rt::make<load::Bank>();
        (*Global::bank)[load::BankType::AUDIO] = _bank;
        _frames = h.stage().addEventListener(rt::Event::ENTER_FRAME, rt::Callback::from([] { utils::Tween::updateAll(); }));
        audio = Global::audio();
        audio->addEventListener(media::Audio::START_PLAY_AUDIO, rt::Callback::from([this] { events.push_back("start@" + at()); }));
        audio->addEventListener(media::Audio::COMPLETE, rt::Callback::from([this] { events.push_back("complete@" + at()); }));
    }
    void TearDown() override {
        utils::Tween::killAll();
        if (audio) audio->gc();
        Global::resetVar();
        Global::bank.reset();
        rt::SoundMixer::reset();
    }

    /// A sound of `ms` milliseconds under `name`: a 440 Hz tone, or silence with `level` 0.
    void addSound(const std::string& name, double ms, double level = 0.5) { _bank->setItem(name, rt::Value(toneSound(ms, level))); }

    /// A callback that notes its name and the time it ran.
    rt::Value note(const std::string& name) {
        return rt::Value(rt::Callback::from([this, name] { events.push_back(name + "@" + at()); }));
    }
    [[nodiscard]] std::string at() const { return std::to_string(std::lround(h.now())); }

    rt::testing::Harness h;
    rt::Ptr<media::Audio> audio;
    std::vector<std::string> events;

private:
    rt::Ptr<load::Bank> _bank;
    rt::Connection _frames;
};

}  // namespace lorvane::testing
