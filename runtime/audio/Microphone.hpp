#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/event/EventDispatcher.hpp"

namespace rt {

namespace audio {
class Mixer;
}

/// The default microphone. It captures while it has a "sampleData" listener: every block of about 46 ms
/// (a shorter one at `flush`) arrives on the main thread as a `SampleDataEvent` of mono floats in -1..1 at `rate`, with `position`
/// counting the samples delivered before it. Gain 50 leaves the samples as captured; 0 silences, 100
/// doubles (clipped to -1..1). The activity level (0 to 100, -1 while not capturing) is the peak of
/// the latest block; an "activity" event says `activating` true when the level reaches the silence
/// level, false once it stayed below it for the silence timeout. A "status" event tells a change of
/// access ("Microphone.Muted", "Microphone.Unmuted"). In headless runs it hears the --mic file, else
/// silence. Main thread only.
///
///     auto mic = rt::Microphone::getMicrophone();
///     mic->setRate(44);
///     mic->setSilenceLevel(0, 4000);
///     mic->addEventListener(rt::SampleDataEvent::SAMPLE_DATA, onSamples);   // starts capturing
class Microphone : public EventDispatcher {
    RT_OBJECT(Microphone, EventDispatcher)

public:
    static constexpr const char* MUTED = "Microphone.Muted";
    static constexpr const char* UNMUTED = "Microphone.Unmuted";

    Microphone();
    ~Microphone() override;
    static void describe(ClassBuilder<Microphone>& b);

    /// The default microphone, the same object for the whole run.
    [[nodiscard]] static Ptr<Microphone> getMicrophone();

    /// Sampling rate in kHz: 44, 22, 11, 8 or 5 (44100, 22050, 11025, 8000, 5512 samples a second);
    /// another value takes the nearest of them.
    [[nodiscard]] int rate() const { return _rate; }
    void setRate(int kHz);
    /// Samples a second at the current rate.
    [[nodiscard]] int sampleRate() const;
    /// 0 to 100; 50 is unity.
    [[nodiscard]] double gain() const { return _gain; }
    void setGain(double gain);
    /// The level (0 to 100) that counts as sound, and how long (ms) it may be missed before the
    /// microphone counts as silent.
    void setSilenceLevel(double level, int timeoutMs = -1);
    [[nodiscard]] double silenceLevel() const { return _silenceLevel; }
    [[nodiscard]] int silenceTimeout() const { return _silenceTimeout; }
    [[nodiscard]] double activityLevel() const { return _activityLevel; }
    /// Sends at once every sample captured up to now: the whole blocks that are due, then the rest as
    /// one shorter block, so a recording that stops keeps the end of what was heard. Nothing while it
    /// is not capturing.
    void flush();

    /// True when access to the device is refused.
    [[nodiscard]] bool muted() const { return _muted; }
    [[nodiscard]] const std::string& name() const { return _name; }

protected:
    void listenersChanged(std::string_view type) override;

private:
    friend class audio::Mixer;
    struct Converter;
    /// Captured mono samples at the mixer rate, from the mixer's service.
    void deliver(const float* samples, std::size_t count);
    void setMuted(bool muted);
    [[nodiscard]] std::size_t blockSize() const;
    void flushBlocks();
    /// Sends the first `count` pending samples as one block.
    void sendBlock(std::size_t count, std::size_t wholeBlock);

    int _rate = 8;
    double _gain = 50;
    double _silenceLevel = 10;
    int _silenceTimeout = 2000;
    double _activityLevel = -1;
    bool _muted = false;
    bool _active = false;
    bool _capturing = false;
    double _silentFor = 0;
    double _delivered = 0;
    std::string _name = "Default";
    std::unique_ptr<Converter> _converter;
    std::vector<float> _pending;
};

}  // namespace rt
