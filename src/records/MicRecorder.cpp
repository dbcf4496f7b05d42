/*
 * Records a microphone into memory and encodes the result when stopped. `record` sets up the
 * microphone and attaches the listeners, `onSamples` collects each block in `_buffer`, and `stop`
 * turns the buffer into `_output` and dispatches the completion event. `cancel` ends a recording
 * without encoding or an event.
 */
#include "src/records/MicRecorder.hpp"

#include "runtime/core/Error.hpp"
#include "runtime/event/SampleDataEvent.hpp"
#include "runtime/event/StatusEvent.hpp"
#include "src/Global.hpp"

namespace lorvane::records {

MicRecorder::MicRecorder(std::shared_ptr<IEncoder> encoder, rt::Ptr<rt::Microphone> microphone, unsigned gain,
                         unsigned rate, unsigned silenceLevel, unsigned timeOut)
    : _encoder(std::move(encoder)),
      _microphone(std::move(microphone)),
      _gain(gain),
      _rate(rate),
      _silenceLevel(silenceLevel),
      _timeOut(timeOut) {}

MicRecorder::~MicRecorder() { detach(); }

void MicRecorder::onCreate() {
    // Done here and not in the constructor, where `shared_from_this()` has no owner to share yet.
    // The handlers hold weak pointers, so a microphone that keeps them does not keep the recorder
    // alive. They are stored as members because removing a listener takes the same handler that
    // was added.
    std::weak_ptr<MicRecorder> self = std::static_pointer_cast<MicRecorder>(shared_from_this());
    _onSamples = rt::listener<rt::SampleDataEvent>([self](rt::SampleDataEvent& e) {
        if (auto r = self.lock()) r->onSamples(e);
    });
    // A change of access (the learner allowing the microphone) starts the recording's time anew.
    _onStatus = rt::Callback::from([self] {
        if (auto r = self.lock()) r->_startTime = double(Global::getTimer());
    });
}

void MicRecorder::describe(rt::ClassBuilder<MicRecorder>& b) {
    b.property("gain", &MicRecorder::gain, &MicRecorder::setGain)
        .property("rate", &MicRecorder::rate, &MicRecorder::setRate)
        .property("silenceLevel", &MicRecorder::silenceLevel, &MicRecorder::setSilenceLevel)
        .property("microphone", [](MicRecorder& r) { return rt::Value(r.microphone()); },
                  [](MicRecorder& r, const rt::Value& v) { r.setMicrophone(v.as<rt::Microphone>()); })
        .property("output", [](MicRecorder& r) { return rt::Value(r.output()); })
        .method("record", [](MicRecorder& r, const rt::Args&) {
            r.record();
            return rt::Value();
        })
        .method("stop", [](MicRecorder& r, const rt::Args&) {
            r.stop();
            return rt::Value();
        })
        .method("cancel", [](MicRecorder& r, const rt::Args&) {
            r.cancel();
            return rt::Value();
        })
        .property("recording", &MicRecorder::recording)
        .method("toString", [](MicRecorder& r, const rt::Args&) { return rt::Value(r.toString()); });
}

void MicRecorder::record() {
    // A microphone passed in earlier is kept; otherwise one is fetched at the first recording.
    if (!_microphone) _microphone = rt::Microphone::getMicrophone();
    _startTime = double(Global::getTimer());
    _microphone->setSilenceLevel(_silenceLevel, int(_timeOut));
    _microphone->setGain(_gain);
    _microphone->setRate(int(_rate));
    // Emptied before the listener is attached, so no samples of an earlier recording get into this
    // one.
    _buffer.clear();
    _recording = true;
    _microphone->addEventListener(rt::SampleDataEvent::SAMPLE_DATA, _onSamples);
    _microphone->addEventListener(rt::StatusEvent::STATUS, _onStatus);
}

void MicRecorder::stop() {
    if (!_microphone) throw rt::Error("MicRecorder: stop without a recording");
    // Everything heard before the stop, also what does not fill a whole block yet.
    _microphone->flush();
    // Must follow `flush()`, whose last samples still have to reach `onSamples`.
    _microphone->removeEventListener(rt::SampleDataEvent::SAMPLE_DATA, _onSamples);
    _recording = false;
    // The buffer is encoded as one channel. `_output` and `_recording` are both up to date before
    // the event goes out, so its listeners can read them.
    _output = _encoder->encode(_buffer, 1);
    dispatchEvent(_completeEvent);
}

void MicRecorder::cancel() {
    if (!_microphone) return;
    _microphone->removeEventListener(rt::SampleDataEvent::SAMPLE_DATA, _onSamples);
    _recording = false;
    // `_output` is left alone, so the result of an earlier finished recording stays available.
    _buffer.clear();
}

std::string MicRecorder::toString() const {
    return "[MicRecorder gain=" + std::to_string(_gain) + " rate=" + std::to_string(_rate) +
           " silenceLevel=" + std::to_string(_silenceLevel) + " timeOut=" + std::to_string(_timeOut) +
           " microphone:" + rt::Value(_microphone).toString() + "]";
}

void MicRecorder::onSamples(const rt::SampleDataEvent& block) {
    // With a start at 2000 and the timer now at 2350, the event carries 350. The same event object
    // serves every block, so a listener that needs the time later has to copy it.
    _recordingEvent->time = double(Global::getTimer()) - _startTime;
    dispatchEvent(_recordingEvent);
    // Appended after the dispatch, so during the event `_buffer` does not hold this block yet.
    _buffer.insert(_buffer.end(), block.data.begin(), block.data.end());
}

void MicRecorder::detach() {
    // There may be no microphone if none was passed in and `record` was never called.
    if (!_microphone) return;
    _microphone->removeEventListener(rt::SampleDataEvent::SAMPLE_DATA, _onSamples);
    _microphone->removeEventListener(rt::StatusEvent::STATUS, _onStatus);
}

}  // namespace lorvane::records
