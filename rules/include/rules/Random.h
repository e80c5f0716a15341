// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's one random generator, in plain C++ so that tools and tests without Qt draw the very
// numbers the game draws: a 32-bit Mersenne twister seeded through std::seed_seq with the bits of a
// single-precision seed, and 53 of the bits of two draws for each number on [0, 1).

#include <cstdint>
#include <random>

namespace rolla {

class SeededRandom {
public:
    SeededRandom() { seed(0.0f); }
    explicit SeededRandom(float value) { seed(value); }

    // Starts the sequence again from `value` (the time of day, when the game seeds it).
    void seed(float value);
    // Uniform on [0, 1).
    double next();
    // A number in 0 to n - 1: floor(n x next()).
    int below(int n) { return static_cast<int>(n * next()); }

private:
    std::mt19937 m_engine;
};

} // namespace rolla
