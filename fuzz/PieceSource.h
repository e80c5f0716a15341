// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What both fuzzers share: a byte source that hands its bytes over in small uneven pieces (so a
// reader sees every chunk boundary), and a check that stops the run when it fails.

#include "rules/AnsiCodec.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace rolla::fuzz {

class PieceSource : public ByteSource {
public:
    explicit PieceSource(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t read(char *buffer, std::size_t max) override
    {
        m_step = m_step % 7 + 1;
        const std::size_t count = std::min({max, m_step, m_bytes.size()});
        std::copy_n(m_bytes.begin(), count, buffer);
        m_bytes.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_bytes;
    std::size_t m_step = 0;
};

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace rolla::fuzz
