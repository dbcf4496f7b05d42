/*
 * Weights one channel's samples with a Hann window, runs kissfft's real transform and scales the
 * magnitudes. The constructor builds the plan, window and buffers once; `analyse` overwrites those
 * buffers on each call, so concurrent calls on one object would clash.
 */
#include "runtime/audio/Spectrum.hpp"

#include <kissfft/kiss_fftr.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace rt::audio {

struct Spectrum::State {
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> window;
    std::vector<kiss_fft_scalar> in;
    std::vector<kiss_fft_cpx> out;
    float scale = 0;
    ~State() {
        if (cfg) kiss_fftr_free(cfg);
    }
};

Spectrum::Spectrum() : _state(std::make_unique<State>()) {
    auto& s = *_state;
    s.cfg = kiss_fftr_alloc(WINDOW, 0, nullptr, nullptr);
    s.window.resize(WINDOW);
    for (int i = 0; i < WINDOW; ++i) s.window[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / WINDOW));
    s.in.resize(WINDOW);
    // A real transform of 512 samples yields 257 values; `analyse` leaves out the last, at half
    // the sample rate.
    s.out.resize(WINDOW / 2 + 1);
    s.scale = float(1.0 / std::sqrt(double(WINDOW)));
}

// Defined here because `unique_ptr` needs the complete `State` to delete it.
Spectrum::~Spectrum() = default;

void Spectrum::analyse(const float* interleaved, int stride, int channel, float* out) {
    auto& s = *_state;
    for (int i = 0; i < WINDOW; ++i) s.in[i] = interleaved[i * stride + channel] * s.window[i];
    kiss_fftr(s.cfg, s.in.data(), s.out.data());
    for (int k = 0; k < BINS; ++k) out[k] = std::hypot(s.out[k].r, s.out[k].i) * s.scale;
}

}  // namespace rt::audio
