// The puzzle's random source: seeded, so tests and headless runs repeat.
#pragma once

#include <cstdint>
#include <random>

namespace play {

class PlayRandom final {
public:
    static PlayRandom& shared();

    void seed(uint32_t value) { m_engine.seed(value); }
    // Uniform in [0, 1).
    float uniform();
    uint32_t next32() { return static_cast<uint32_t>(m_engine()); }

private:
    std::mt19937 m_engine{20121221u};
};

} // namespace play
