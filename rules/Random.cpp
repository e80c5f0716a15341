// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/Random.h"

#include <bit>

namespace rolla {

void SeededRandom::seed(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    std::seed_seq sequence(&bits, &bits + 1);
    m_engine.seed(sequence);
}

double SeededRandom::next()
{
    // The first draw gives the low half of a 64-bit word, the second the high half; the top 53
    // bits make the fraction.
    const std::uint64_t low = m_engine();
    const std::uint64_t high = m_engine();
    const std::uint64_t word = low | (high << 32);
    return static_cast<double>(word >> 11) / static_cast<double>(std::uint64_t(1) << 53);
}

} // namespace rolla
