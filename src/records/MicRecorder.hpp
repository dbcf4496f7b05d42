#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/Microphone.hpp"
#include "runtime/core/ByteArray.hpp"
#include "runtime/event/EventDispatcher.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "src/records/IEncoder.hpp"
#include "src/records/RecordingEvent.hpp"

namespace lorvane::records {

/// Records the microphone: `record` captures its 32-bit float blocks, sending "recording" for each;
/// `stop` encodes every sample heard until then as one channel, 16 bits, 44100 Hz, keeps the file as `output` and sends
/// "complete" before it returns. Main thread only.
///
///     auto recorder = rt::make<MicRecorder>(std::make_shared<WaveEncoder>());
///     recorder->record();
///     ...
///     recorder->stop();
///     auto wav = recorder->output();   // "RIFF" ... the 44-byte header and the samples
class MicRecorder : public rt::EventDispatcher {
    RT_OBJECT(MicRecorder, rt::EventDispatcher)

public:
    explicit MicRecorder(std::shared_ptr<IEncoder> encoder, rt::Ptr<rt::Microphone> microphone = nullptr,
                         unsigned gain = 50, unsigned rate = 44, unsigned silenceLevel = 0, unsigned timeOut = 4000);
    ~MicRecorder() override;
    void onCreate() override;
    static void describe(rt::ClassBuilder<MicRecorder>& b);

    /// Opens the device's default microphone when none is set, hands it the settings and starts
    /// capturing into an empty buffer.
    void record();
    /// Ends capturing, encodes, sets `output` and sends "complete". Throws an rt::Error when there has
    /// been no `record`.
    void stop();
    /// Ends capturing without encoding: the samples are dropped, `output` stays as it was and nothing
    /// is sent. Nothing happens without a microphone.
    void cancel();
    /// True from `record` until `stop` or `cancel`.
    [[nodiscard]] bool recording() const { return _recording; }

    // Settings, taken at the next `record`.
    [[nodiscard]] unsigned gain() const { return _gain; }
    void setGain(unsigned gain) { _gain = gain; }
    /// In kHz: 44 is 44100 samples a second. The file always says 44100 Hz.
    [[nodiscard]] unsigned rate() const { return _rate; }
    void setRate(unsigned rate) { _rate = rate; }
    [[nodiscard]] unsigned silenceLevel() const { return _silenceLevel; }
    void setSilenceLevel(unsigned level) { _silenceLevel = level; }
    [[nodiscard]] const rt::Ptr<rt::Microphone>& microphone() const { return _microphone; }
    void setMicrophone(rt::Ptr<rt::Microphone> microphone) { _microphone = std::move(microphone); }

    /// The file of the last stopped recording (the encoder's buffer); null before the first `stop`.
    [[nodiscard]] const rt::Ptr<rt::ByteArray>& output() const { return _output; }
    /// "[MicRecorder gain=50 rate=44 silenceLevel=0 timeOut=4000 microphone:...]".
    [[nodiscard]] std::string toString() const;

private:
    void onSamples(const rt::SampleDataEvent& block);
    void detach();

    std::shared_ptr<IEncoder> _encoder;
    rt::Ptr<rt::Microphone> _microphone;
    unsigned _gain;
    unsigned _rate;
    unsigned _silenceLevel;
    unsigned _timeOut;
    double _startTime = 0;
    bool _recording = false;
    std::vector<float> _buffer;
    rt::Ptr<rt::ByteArray> _output;
    // Sent again and again, as a copy when one is still held elsewhere.
    rt::Ptr<RecordingEvent> _recordingEvent = rt::make<RecordingEvent>();
    rt::Ptr<rt::Event> _completeEvent = rt::make<rt::Event>(rt::Event::COMPLETE);
    rt::Callback _onSamples;
    rt::Callback _onStatus;
};

}  // namespace lorvane::records
