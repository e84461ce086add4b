#pragma once

#include <QtGlobal>

#include <cstdint>
#include <initializer_list>

// A small, fast generator whose sequence is fixed by its seed on every platform and
// compiler (the standard library's distributions are not), so a catalogue made from a
// seed is the same catalogue everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) {
        for (std::uint64_t& word : m_state) word = splitMix(seed);
    }

    // A seed for an independent stream: the same inputs always give the same stream.
    static std::uint64_t derive(std::initializer_list<std::uint64_t> parts) {
        std::uint64_t state = 0x5DEECE66Dull;
        std::uint64_t mixed = 0;
        for (std::uint64_t part : parts) {
            state ^= part;
            mixed = splitMix(state);
        }
        return mixed;
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform in [0, n); n > 0.
    std::uint64_t below(std::uint64_t n) {
        // Multiply-shift keeps the bias far below anything a catalogue could show.
        return static_cast<std::uint64_t>((static_cast<unsigned __int128>(next()) * n) >> 64);
    }
    // Uniform in [low, high].
    int range(int low, int high) {
        return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1)));
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double probability) { return unit() < probability; }

    template <typename List>
    const auto& pick(const List& list) {
        return list[static_cast<qsizetype>(below(static_cast<std::uint64_t>(std::size(list))))];
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitMix(std::uint64_t& state) {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state[4];
};
