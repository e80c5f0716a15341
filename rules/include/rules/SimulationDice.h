#pragma once

// The dice of the strategy's simulations: a generator uniform on [0, 1) that one seed always starts
// the same way, so that a run of games can be played again.

#include <bit>
#include <cstdint>
#include <random>

namespace rolla {

class SimulationDice {
public:
    explicit SimulationDice(float seed) { this->seed(seed); }
    void seed(float seed) { engine_.seed(std::bit_cast<std::uint32_t>(seed)); }
    // Uniform on [0, 1).
    double next() { return double(engine_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine_;
};

} // namespace rolla
