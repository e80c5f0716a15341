// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/WaveFile.h"

#include <cmath>
#include <cstdint>

namespace rolla {

namespace {

// Reads an unsigned number stored lowest byte first. The caller must make sure that `at + count`
// stays within `bytes`. Going from the last byte down, 44 AC gives AC, then AC44, which is 44100.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// Overwrites four bytes in place, so the string must already hold them.
void putLittleEndian(std::string &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

// Walks the chunks to the first data chunk, inserts the silence after its samples and keeps what
// follows. The format chunk must come before the data; otherwise, or on an unsupported format, the
// result is empty.
std::optional<std::string> withTrailingSilence(std::string_view wave, double seconds)
{
    if (wave.size() < 12 || wave.substr(0, 4) != "RIFF" || wave.substr(8, 4) != "WAVE")
        return std::nullopt;
    const std::uint16_t PcmFormat = 1, FloatFormat = 3, Extensible = 0xFFFE;
    std::uint32_t rate = 0, blockAlign = 0, bits = 0;
    bool formatKnown = false;
    // The chunks after the header: a four-letter name, a 32-bit size, the body and a pad byte
    // when the size is odd.
    std::size_t at = 12;
    while (at + 8 <= wave.size()) {
        const std::string_view name = wave.substr(at, 4);
        const std::uint32_t size = littleEndian(wave, at + 4, 4);
        // The loop condition keeps `body` within the file, so the subtraction from its size below
        // cannot wrap.
        const std::size_t body = at + 8;
        if (name == "fmt " && size >= 16 && body + 16 <= wave.size()) {
            const std::uint32_t tag = littleEndian(wave, body, 2);
            rate = littleEndian(wave, body + 4, 4);
            blockAlign = littleEndian(wave, body + 12, 2);
            bits = littleEndian(wave, body + 14, 2);
            const bool pcm = tag == PcmFormat || tag == Extensible;
            formatKnown = rate > 0 && blockAlign > 0
                && ((pcm && bits >= 8 && bits <= 32) || (tag == FloatFormat && bits == 32));
        } else if (name == "data") {
            // A data chunk whose size runs past the end (a file cut short) ends at the end.
            const std::size_t samples = std::min<std::size_t>(size, wave.size() - body);
            // `formatKnown` is tested first because it guarantees a nonzero `blockAlign` for the
            // remainder.
            if (!formatKnown || samples % blockAlign != 0)
                return std::nullopt;
            // Rounding to whole frames keeps the channels aligned: 0.5 seconds at 44100 Hz with
            // 4-byte frames is 22050 frames, 88200 bytes. Negative seconds add nothing.
            const std::uint64_t frames = std::uint64_t(std::llround(std::max(0.0, seconds) * rate));
            const std::uint64_t added = frames * blockAlign;
            if (added > MaxSilenceBytes)
                return std::nullopt;
            const std::uint64_t total = std::uint64_t(wave.size()) + added + (samples % 2);
            // Both size fields in the file are 32 bits wide.
            if (samples + added > 0xFFFFFFFFull || total - 8 > 0xFFFFFFFFull)
                return std::nullopt;
            // Eight-bit samples are unsigned, with their midpoint at 0x80; wider ones are silent
            // at zero.
            const char silence = bits == 8 ? char(0x80) : char(0);
            std::string out;
            out.reserve(std::size_t(total));
            out.append(wave.substr(0, body + samples));
            out.append(std::size_t(added), silence);
            std::size_t rest = body + samples;
            if (rest < wave.size() && size % 2 == 1)
                ++rest; // the old pad byte; the new size decides whether one is needed
            if ((samples + added) % 2 == 1 && rest < wave.size())
                out.push_back('\0');
            out.append(wave.substr(rest));
            putLittleEndian(out, at + 4, std::uint32_t(samples + added));
            // The RIFF size leaves out its own eight-byte header.
            putLittleEndian(out, 4, std::uint32_t(out.size() - 8));
            return out;
        }
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

} // namespace rolla
