#pragma once
#include <memory>

namespace rt::audio {

/// Magnitudes of the frequencies in a window of 512 samples: 256 bins of 44100 / 512 = 86.13 Hz each,
/// bin k centred on k x 86.13 Hz. The window is Hann and the scale is amplitude: a sine of amplitude A
/// at a bin's centre frequency reads A in that bin (A / 2 in each neighbour), silence reads 0. On this
/// scale the sum of the 256 bins of a voice spoken at full level is around 5 to 20, and the gaps
/// between its syllables stay below 0.1.
class Spectrum {
public:
    static constexpr int WINDOW = 512;
    static constexpr int BINS = WINDOW / 2;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    /// Analyses the samples of one channel of `interleaved` (WINDOW frames of `stride` floats each,
    /// the channel at `channel`) into `out` (BINS values).
    void analyse(const float* interleaved, int stride, int channel, float* out);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace rt::audio
