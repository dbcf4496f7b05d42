#pragma once
#include <memory>

namespace rt::audio {

/// Magnitudes of the frequencies in a window of 512 samples: 256 bins of 44100 / 512 = 86.13 Hz each,
/// bin k centred on k x 86.13 Hz. The window is Hann and the transform unitary: bin k reads |X_k| /
/// sqrt(512), so a sine of amplitude A at a bin's centre frequency reads A x sqrt(512) / 4 = 5.657 A
/// in that bin and half that in each neighbour; silence reads 0. On this scale the 256 bins of a voice
/// spoken at full level sum to about 2 to 10 on its syllables (more on the loudest), its soft parts
/// stay above 0.1 and the gaps between words below it: the levels the talking mouths use.
class Spectrum {
public:
    static constexpr int WINDOW = 512;
    static constexpr int BINS = WINDOW / 2;
    /// What a sine of amplitude 1 at a bin's centre frequency reads in that bin.
    static constexpr double SINE_SCALE = 5.656854249492381;  // sqrt(512) / 4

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
