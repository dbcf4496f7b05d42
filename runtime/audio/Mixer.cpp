/*
 * Mixes the playing channels in chunks along a stream of frames counted from 0: _writeHead is the
 * next frame to mix, while the device tells which frame it has played. A service, rearmed on the
 * main loop while there is work, fills the queues of fed sounds, renders up to the played frame
 * plus the device's lookahead, ends the channels played out and then hands on captured samples.
 * Calls that change or stop a channel first render up to that same point, so earlier frames keep
 * the old settings. A loop reset or a clock gone back swaps in a fresh virtual device first.
 */
#include "runtime/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/audio/Microphone.hpp"
#include "runtime/audio/Sound.hpp"
#include "runtime/audio/SoundChannel.hpp"
#include "runtime/audio/Spectrum.hpp"
#include "runtime/core/Trace.hpp"
#include "runtime/event/SampleDataEvent.hpp"

namespace rt::audio {

namespace {
// The longest run one render call mixes, and so the size of _scratch. Volume sources are asked and
// peaks measured once per run, at most about 23 ms apart at 44100 Hz.
constexpr std::size_t CHUNK_FRAMES = 1024;
constexpr StreamFrame HISTORY_FRAMES = 8192;  // a power of two, more than the lookahead plus a window
// A fed sound is asked ahead of the mixing by this much, so its end is known before it is heard.
constexpr StreamFrame FED_AHEAD = 2 * Sound::MIN_FED_FRAMES;

/// Adds `frames` stereo frames of `src` into `dst` with a gain per side, raising the peaks.
void addScaled(const float* src, float* dst, std::size_t frames, float gl, float gr, float& peakL, float& peakR) {
    for (std::size_t k = 0; k < frames; ++k) {
        const float l = src[2 * k] * gl;
        const float r = src[2 * k + 1] * gr;
        dst[2 * k] += l;
        dst[2 * k + 1] += r;
        // Taken after the gain but before the sum, so the peaks show this source alone and not
        // what dst already held.
        peakL = std::max(peakL, std::fabs(l));
        peakR = std::max(peakR, std::fabs(r));
    }
}

}  // namespace

Mixer& Mixer::instance() {
    // Never destroyed: what static holders keep alive to the end of the run (the app's display tree,
    // a recorder on the microphone) may still stop a sound or the microphone while the statics go.
    static Mixer* const mixer = new Mixer;
    return *mixer;
}

Mixer::Mixer()
    : _scratch(CHUNK_FRAMES * MIXER_CHANNELS),
      _history(std::size_t(HISTORY_FRAMES) * MIXER_CHANNELS),
      _spectrum(std::make_unique<Spectrum>()),
      _micScratch(4096) {}

Mixer::~Mixer() = default;

AudioDevice& Mixer::device() {
    // Made on first need, so callers need no null check. hasWork looks at _device itself because a
    // const question must not create one.
    if (!_device) _device = makeVirtualDevice();
    return *_device;
}

void Mixer::setDevice(std::unique_ptr<AudioDevice> device) {
    const bool capturing = !_mic.expired();
    if (_device) {
        if (capturing) _device->stopCapture();
        _device->close();
    }
    _device = std::move(device);
    // Noting the present clock and reset count keeps the next followClock from taking the same
    // change for a new one.
    _lastClock = Loop::main().now();
    _loopResets = Loop::main().resets();
    restartStream();
    // A microphone that was listening goes on listening to the new device.
    if (capturing && !this->device().startCapture()) _mic.reset();
    arm(0);
}

void Mixer::closeDevice() {
    service();
    setDevice(makeVirtualDevice());
}

void Mixer::reset() {
    _master = {};
    setDevice(makeVirtualDevice());
}

void Mixer::restartStream() {
    for (auto& channel : _channels) {
        channel->_finalPosition = channel->position();
        // Others may still hold the channel after it leaves the list; this flag also ends a
        // topUpFed loop that is busy with it.
        channel->_done = true;
    }
    _channels.clear();
    _writeHead = 0;
    std::fill(_history.begin(), _history.end(), 0.0f);
}

StreamFrame Mixer::playedFrame() { return device().framesPlayed(); }

void Mixer::followClock() {
    // The loop was restarted (between tests) or its clock went back: the old stream and its channels
    // are gone, and none of them may send an end to listeners of the run that made them.
    const Loop& loop = Loop::main();
    if (loop.resets() != _loopResets || loop.now() < _lastClock) {
        _loopResets = loop.resets();
        // Forgets the task id from before the restart, so the arm inside setDevice schedules
        // afresh instead of cancelling it.
        _task = 0;
        setDevice(makeVirtualDevice());
    }
    _lastClock = loop.now();
}

Ptr<SoundChannel> Mixer::play(const Ptr<Sound>& sound, double startMs, int loops, const SoundTransform& t,
                              std::function<double()> volumeSource) {
    followClock();
    auto channel = make<SoundChannel>();
    channel->_transform = t;
    channel->_volumeSource = std::move(volumeSource);
    // Frames below the write head are already with the device, so a new channel can join no
    // earlier. With the head at 3000 and 2000 played it starts at 3000; if the device has run past
    // the head, it starts at the played frame.
    channel->_streamStart = std::max(_writeHead, playedFrame());
    if (sound && sound->frames()) {
        channel->_pcm = sound->frames();
        const auto total = std::int64_t(channel->_pcm->size() / MIXER_CHANNELS);
        // A 44100-frame sound started at 500 ms gets offset 22050 and passes of 22050 frames; with
        // loops 2 it makes 3 passes and ends 66150 frames after its start. A start beyond the end
        // is clamped to total, which leaves passes of 0 frames.
        channel->_offset = std::clamp<std::int64_t>(std::llround(msToFrames(std::max(0.0, startMs))), 0, total);
        channel->_passFrames = total - channel->_offset;
        channel->_passes = std::int64_t(std::max(loops, 0)) + 1;
        channel->_streamEnd = channel->_streamStart + channel->_passFrames * channel->_passes;
    } else if (sound && sound->hasEventListener(SampleDataEvent::SAMPLE_DATA)) {
        channel->_feeder = sound;
    } else {
        // With nothing to play the end equals the start, so finishEnded completes the channel by
        // the usual path, outside this call, and the caller can still add a listener.
        channel->_streamEnd = channel->_streamStart;
    }
    _channels.push_back(channel);
    device().setInUse(true);
    arm(0);
    return channel;
}

void Mixer::catchUp() {
    followClock();
    renderTo(device().framesPlayed() + device().lookahead());
}

void Mixer::setMasterTransform(const SoundTransform& t) {
    catchUp();
    _master = t;
}

void Mixer::setChannelTransform(SoundChannel& channel, const SoundTransform& t) {
    catchUp();
    channel._transform = t;
}

void Mixer::stop(SoundChannel& channel) {
    catchUp();
    // The position is that of the frame being heard, not of the write head, which runs ahead by up
    // to the lookahead.
    channel._finalPosition = channel.positionAt(playedFrame());
    channel._done = true;
    // Comes last because the list may hold the last reference to the channel. No completion event
    // is sent for a stop.
    std::erase_if(_channels, [&](const Ptr<SoundChannel>& c) { return c.get() == &channel; });
}

void Mixer::stopAll() {
    catchUp();
    const StreamFrame played = playedFrame();
    for (auto& channel : _channels) {
        channel->_finalPosition = channel->positionAt(played);
        channel->_done = true;
    }
    _channels.clear();
}

bool Mixer::attachMicrophone(const Ptr<Microphone>& mic) {
    followClock();
    if (_mic.lock() == mic) return true;
    // The former microphone's capture ends before the new one starts. If the start then fails,
    // none is attached.
    if (!_mic.expired()) device().stopCapture();
    _mic.reset();
    if (!device().startCapture()) return false;
    _mic = mic;
    device().setInUse(true);
    arm(0);
    return true;
}

void Mixer::detachMicrophone(const Microphone* mic) {
    // A microphone that another has replaced must not stop the other's capture.
    if (_mic.lock().get() != mic) return;
    device().stopCapture();
    _mic.reset();
}

void Mixer::captureNow() {
    followClock();
    deliverMicrophone();
}

bool Mixer::hasWork() const {
    return !_channels.empty() || !_mic.expired() || (_device && _device->needsContinuousStream());
}

// Asks whether samples are left to mix, not how loud they are: a channel at volume 0 still counts,
// so its position keeps advancing through render.
bool Mixer::anyAudible() const {
    for (const auto& c : _channels)
        if (c->_pcm ? c->_mixed < c->_passFrames * c->_passes : c->_queueRead < c->_queue.size()) return true;
    return false;
}

void Mixer::arm(double delayMs) {
    auto& loop = Loop::main();
    // At most one service is pending: a call with delay 0 from play replaces the later one already
    // scheduled.
    if (_task) loop.cancel(_task);
    _task = loop.schedule(delayMs, [this] {
        // Cleared before the service runs, since that arms again and would otherwise cancel the
        // task now running.
        _task = 0;
        service();
    });
}

void Mixer::service() {
    followClock();
    AudioDevice& out = device();
    const StreamFrame played = out.framesPlayed();
    const StreamFrame target = played + out.lookahead();
    // Must precede renderTo, which takes fed frames from the queues and asks no sound for more.
    topUpFed(target - _writeHead);
    renderTo(target);
    finishEnded(out.framesPlayed());
    deliverMicrophone();

    // With no work left nothing is armed and the task rests until play, attachMicrophone or
    // setDevice arms it again.
    if (!hasWork()) {
        out.setInUse(false);
        return;
    }
    const double now = Loop::main().now();
    double next = out.servicePeriodMs();
    const StreamFrame heard = out.framesPlayed();
    for (const auto& c : _channels) {
        if (c->_streamEnd == SoundChannel::UNKNOWN_END) continue;
        // At least one frame ahead, so a rounding of the clock can not spin at one instant.
        const double due = c->_streamEnd > heard ? std::max(out.timeOfFrame(c->_streamEnd) - now, framesToMs(1)) : 0;
        // An end nearer than the usual period pulls the next service forward: with a period of 20
        // ms and an end 7 ms away, it runs after 7 ms.
        next = std::min(next, due);
    }
    arm(next);
}

void Mixer::topUpFed(StreamFrame frames) {
    // Sample listeners may play or stop sounds while they are asked, which changes _channels; the
    // copy keeps this loop valid and its channels alive.
    const auto snapshot = _channels;
    for (const auto& c : snapshot) {
        if (c->_pcm || c->_fedShort || c->_done) continue;
        const StreamFrame lead = std::max<StreamFrame>(0, c->_streamStart - _writeHead);
        // For 1000 frames to render and no lead, 5096 are wanted; from an empty queue, a listener
        // giving 2048 each time is asked three times. A channel that starts ahead of the write
        // head needs that much less.
        const StreamFrame wanted = frames - lead + FED_AHEAD;
        while (!c->_done && !c->_fedShort &&
               StreamFrame(c->_queue.size() - c->_queueRead) / MIXER_CHANNELS < wanted) {
            // If the sound is gone, the request stays empty, counts as short and so ends the
            // channel.
            auto sound = c->_feeder.lock();
            auto request = make<SampleDataEvent>(SampleDataEvent::SAMPLE_DATA);
            request->position = c->_fedAsked;
            if (sound) guard([&] { sound->dispatchEvent(request); });
            const std::size_t got = request->data.size() / MIXER_CHANNELS;
            // Frames beyond the limit are not taken: a request hands over at most MAX_FED_FRAMES.
            const std::size_t taken = std::min<std::size_t>(got, Sound::MAX_FED_FRAMES);
            // Read samples are dropped once they fill more than half the queue, so the remainder
            // is not moved on each request. At 6000 read of 10000, the last 4000 move to the
            // front.
            if (c->_queueRead > 0 && c->_queueRead * 2 > c->_queue.size()) {
                c->_queue.erase(c->_queue.begin(), c->_queue.begin() + std::ptrdiff_t(c->_queueRead));
                c->_queueRead = 0;
            }
            c->_queue.insert(c->_queue.end(), request->data.begin(),
                             request->data.begin() + std::ptrdiff_t(taken * MIXER_CHANNELS));
            c->_fedAsked += double(taken);
            // A short answer fixes the end: after 4096 frames and then 500, it lies 4596 frames
            // past the start. This also ends the loop, as a longer answer brings the queue nearer
            // to wanted.
            if (taken < std::size_t(Sound::MIN_FED_FRAMES)) {
                c->_fedShort = true;
                c->_streamEnd = c->_streamStart + StreamFrame(c->_fedAsked);
            }
        }
    }
}

void Mixer::renderTo(StreamFrame target) {
    AudioDevice& dev = device();
    if (target <= _writeHead) return;
    // With nothing to mix and a device that allows it, the head jumps to the target without
    // writing. The history still gets its zeros, at most one ring's worth, so the spectrum shows
    // silence and not old sound.
    if (!anyAudible() && dev.mayDropSilence()) {
        const StreamFrame gap = std::min(target - _writeHead, HISTORY_FRAMES);
        for (StreamFrame f = target - gap; f < target; ++f) {
            const std::size_t at = std::size_t(f & (HISTORY_FRAMES - 1)) * MIXER_CHANNELS;
            _history[at] = _history[at + 1] = 0;
        }
        for (auto& c : _channels) c->_leftPeak = c->_rightPeak = 0;
        _writeHead = target;
        return;
    }
    while (_writeHead < target) {
        const std::size_t n = std::min({std::size_t(target - _writeHead), CHUNK_FRAMES, dev.writableFrames()});
        // A full device takes no more now; the frames left over wait for a later call, as the head
        // has not passed them.
        if (n == 0) break;
        render(_scratch.data(), n);
        dev.write(_scratch.data(), n);
        // Moves after render, which reads _writeHead as the stream frame of the chunk's first
        // sample.
        _writeHead += StreamFrame(n);
    }
}

void Mixer::render(float* out, std::size_t frames) {
    std::memset(out, 0, frames * MIXER_CHANNELS * sizeof(float));
    for (const auto& c : _channels) {
        // With the head at 10000 and a start at 10300, a 1024-frame chunk leaves its first 300
        // frames untouched by this channel.
        const StreamFrame lead = c->_streamStart - _writeHead;
        if (lead >= StreamFrame(frames)) continue;
        std::size_t i = std::size_t(std::max<StreamFrame>(0, lead));
        const double scale = c->_volumeSource ? std::max(0.0, c->_volumeSource()) : 1.0;
        // A channel plays between silent and as recorded, whatever volume code gave it.
        SoundTransform heard = c->_transform;
        heard.volume = heard.volume > 0 ? std::min(heard.volume, 1.0) : 0.0;  // NaN too is silent
        const float gl = float(heard.leftGain() * scale);
        const float gr = float(heard.rightGain() * scale);
        float peakL = 0, peakR = 0;
        if (c->_pcm) {
            const float* pcm = c->_pcm->data();
            const std::int64_t total = c->_passFrames * c->_passes;
            // A chunk may span passes: 50 frames before the end of a pass it mixes those 50, then
            // goes on from _offset. A pass of 0 frames makes total 0, so the modulo is not
            // reached.
            while (i < frames && c->_mixed < total) {
                const std::int64_t inPass = c->_mixed % c->_passFrames;
                const std::size_t run = std::size_t(std::min<std::int64_t>(std::int64_t(frames - i), c->_passFrames - inPass));
                addScaled(pcm + (c->_offset + inPass) * MIXER_CHANNELS, out + i * MIXER_CHANNELS, run, gl, gr, peakL, peakR);
                i += run;
                c->_mixed += std::int64_t(run);
            }
        } else {
            // When the queue runs dry the rest of the chunk stays as it was, and _mixed counts
            // just the frames taken.
            const std::size_t available = (c->_queue.size() - c->_queueRead) / MIXER_CHANNELS;
            const std::size_t run = std::min(frames - i, available);
            addScaled(c->_queue.data() + c->_queueRead, out + i * MIXER_CHANNELS, run, gl, gr, peakL, peakR);
            c->_queueRead += run * MIXER_CHANNELS;
            c->_mixed += std::int64_t(run);
        }
        c->_leftPeak = std::min(1.0f, peakL);
        c->_rightPeak = std::min(1.0f, peakR);
    }
    const float ml = float(_master.leftGain());
    const float mr = float(_master.rightGain());
    for (std::size_t k = 0; k < frames; ++k) {
        float& l = out[2 * k];
        float& r = out[2 * k + 1];
        // Channels are summed unclipped and limited here: two at 0.8 give 1.6, which a master gain
        // of 0.5 brings to 0.8 with no clipping.
        l = std::clamp(l * ml, -1.0f, 1.0f);
        r = std::clamp(r * mr, -1.0f, 1.0f);
        // The ring keeps the output after master gain and clipping. Masking wraps the frame
        // number: frame 8195 lands in slot 3.
        const std::size_t at = std::size_t((_writeHead + StreamFrame(k)) & (HISTORY_FRAMES - 1)) * MIXER_CHANNELS;
        _history[at] = l;
        _history[at + 1] = r;
    }
}

void Mixer::finishEnded(StreamFrame played) {
    std::vector<Ptr<SoundChannel>> ended;
    for (const auto& c : _channels)
        if (c->_streamEnd <= played) ended.push_back(c);
    if (ended.empty()) return;
    for (const auto& c : ended) {
        // Uses the channel's own end, so a service that runs late does not report a position
        // beyond it.
        c->_finalPosition = c->positionAt(c->_streamEnd);
        c->_done = true;
        c->_leftPeak = c->_rightPeak = 0;
    }
    std::erase_if(_channels, [](const Ptr<SoundChannel>& c) { return c->_done; });
    // Removed first, so a listener may play the same sound again at once.
    for (const auto& c : ended) guard([&] { c->dispatchEvent(Event::SOUND_COMPLETE); });
}

void Mixer::deliverMicrophone() {
    // Locked anew for each block, because a listener may detach the microphone. With 10000 samples
    // waiting the blocks are 4096, 4096 and 1808, and the short one ends the loop.
    while (auto mic = _mic.lock()) {
        const std::size_t n = device().readCapture(_micScratch.data(), _micScratch.size());
        if (n == 0) break;
        guard([&] { mic->deliver(_micScratch.data(), n); });
        if (n < _micScratch.size()) break;
    }
}

void Mixer::computeSpectrum(std::array<float, 2 * SPECTRUM_BINS>& out) {
    catchUp();
    // Analyses what is heard, not what is mixed ahead; if the device has run past the head, the
    // window ends at the last frame written.
    const StreamFrame end = std::min(playedFrame(), _writeHead);
    std::vector<float> window(std::size_t(Spectrum::WINDOW) * MIXER_CHANNELS, 0.0f);
    for (int i = 0; i < Spectrum::WINDOW; ++i) {
        const StreamFrame f = end - Spectrum::WINDOW + i;
        // Frames before the stream's start or already overwritten in the ring stay at the zeros
        // the window began with.
        if (f < 0 || f < _writeHead - HISTORY_FRAMES) continue;
        const std::size_t at = std::size_t(f & (HISTORY_FRAMES - 1)) * MIXER_CHANNELS;
        window[std::size_t(i) * 2] = _history[at];
        window[std::size_t(i) * 2 + 1] = _history[at + 1];
    }
    _spectrum->analyse(window.data(), MIXER_CHANNELS, 0, out.data());
    _spectrum->analyse(window.data(), MIXER_CHANNELS, 1, out.data() + SPECTRUM_BINS);
}

}  // namespace rt::audio
