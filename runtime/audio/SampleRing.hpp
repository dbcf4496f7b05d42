#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace rt::audio {

/// A lock-free ring of float samples between one writer thread and one reader thread (the mixer on the
/// main thread and the audio device's thread). Neither side ever waits: a full ring takes fewer samples,
/// an empty one gives fewer. Capacity is a power of two.
class SampleRing {
public:
    explicit SampleRing(std::size_t capacityPow2) : _data(capacityPow2), _mask(capacityPow2 - 1) {}

    [[nodiscard]] std::size_t capacity() const { return _data.size(); }
    /// Samples ready to read (either side may ask; the answer is a lower bound for the reader).
    [[nodiscard]] std::size_t readable() const {
        return _write.load(std::memory_order_acquire) - _read.load(std::memory_order_acquire);
    }
    [[nodiscard]] std::size_t writable() const { return capacity() - readable(); }

    /// Writer side: copies up to `n` samples in; returns how many fit.
    std::size_t write(const float* in, std::size_t n) {
        const std::size_t w = _write.load(std::memory_order_relaxed);
        n = std::min(n, capacity() - (w - _read.load(std::memory_order_acquire)));
        for (std::size_t i = 0; i < n; ++i) _data[(w + i) & _mask] = in[i];
        _write.store(w + n, std::memory_order_release);
        return n;
    }

    /// Reader side: copies up to `n` samples out (`out` may be null to drop them); returns how many.
    std::size_t read(float* out, std::size_t n) {
        const std::size_t r = _read.load(std::memory_order_relaxed);
        n = std::min(n, _write.load(std::memory_order_acquire) - r);
        if (out)
            for (std::size_t i = 0; i < n; ++i) out[i] = _data[(r + i) & _mask];
        _read.store(r + n, std::memory_order_release);
        return n;
    }

private:
    std::vector<float> _data;
    std::size_t _mask;
    std::atomic<std::size_t> _write{0};
    std::atomic<std::size_t> _read{0};
};

}  // namespace rt::audio
