#pragma once

namespace lorvane::records {

/// The format of decoded audio: channels (1 or 2), sample rate (44100, 22050 or 11025 Hz) and bits per
/// sample (8 or 16). Checked when made, in the order rate, channels, bits; the first wrong value throws
/// an rt::Error with its message. Read-only.
class AudioSetting {
public:
    explicit AudioSetting(unsigned channels = 2, unsigned sampleRate = 44100, unsigned bitRate = 16);

    [[nodiscard]] unsigned channels() const { return _channels; }
    [[nodiscard]] unsigned sampleRate() const { return _sampleRate; }
    /// Bits per sample.
    [[nodiscard]] unsigned bitRate() const { return _bitRate; }

    friend bool operator==(const AudioSetting&, const AudioSetting&) = default;

private:
    unsigned _channels;
    unsigned _sampleRate;
    unsigned _bitRate;
};

}  // namespace lorvane::records
