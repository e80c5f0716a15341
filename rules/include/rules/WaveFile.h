// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rolla {

// The sound's size limits, in one place.
//
// The back end reads a wave into memory whole, several times over as it decodes it (a 2 GB file
// took 11 GB and the game with it). A shake's rattle is a second; a file past LargestWave (six
// minutes of CD sound) is skipped, silent like one that cannot be played.
constexpr std::int64_t LargestWave = 64 << 20;
// A file past any rattle's size is handed to the back end as it is, unpadded: padding it would
// hold it three times over in memory (the file, the padded copy and the data URL).
constexpr std::int64_t LargestPaddedWave = 16 << 20;

// A wave file (RIFF WAVE) with `seconds` of silence added after its last sample, or nothing when
// the bytes are not a wave file this understands: PCM of 8 to 32 bits or 32-bit floats, the
// format chunk before the sample data. The sizes in the headers are made to match; a chunk after
// the samples stays where it was. Silence is the middle of the range: 128 for 8-bit samples,
// zero for the others. A header whose rate and frame size would ask for more than
// MaxSilenceBytes of silence is not a sound this pads (nothing comes back): real rates need a few
// hundred kilobytes a second at most, and a hostile header must not make the game take gigabytes.
constexpr std::size_t MaxSilenceBytes = 1 << 20;
std::optional<std::string> withTrailingSilence(std::string_view wave, double seconds);

} // namespace rolla
