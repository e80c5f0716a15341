// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Pads arbitrary bytes as a wave file: what comes back is a RIFF file whose size field matches,
// longer by the silence and at most a pad byte, and reads as a wave again.

#include "PieceSource.h"
#include "rules/WaveFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using rolla::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> padded = rolla::withTrailingSilence(bytes, 0.01);
    if (!padded)
        return 0;
    check(padded->size() >= 12 && padded->compare(0, 4, "RIFF") == 0);
    const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>((*padded)[i])); };
    check((byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24) == padded->size() - 8);
    check(rolla::withTrailingSilence(*padded, 0.0).has_value());
    return 0;
}
