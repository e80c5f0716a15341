// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/AnsiCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <array>
#endif

namespace rolla {

#ifdef _WIN32

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::u16string decodeAnsi(std::string_view bytes)
{
    std::u16string text;
    // The conversion functions take int sizes, so a huge input goes through in pieces.
    constexpr std::size_t Piece = std::size_t(1) << 30;
    while (!bytes.empty()) {
        const int length = static_cast<int>(std::min(bytes.size(), Piece));
        const int needed = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
        if (needed > 0) {
            const std::size_t start = text.size();
            text.resize(start + static_cast<std::size_t>(needed));
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t *>(text.data() + start),
                                needed);
        }
        bytes.remove_prefix(static_cast<std::size_t>(length));
    }
    return text;
}

bool encodeAnsi(std::u16string_view text, std::string &out)
{
    out.clear();
    if (text.empty())
        return true;
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    // A system set to UTF-8 refuses the best-fit flag and the used-default flag; there only
    // unpaired surrogates have no bytes.
    const UINT codePage = GetACP();
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL *usedDefaultFlag = utf8 ? nullptr : &usedDefault;
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, usedDefaultFlag);
    if (needed <= 0 || usedDefault)
        return false;
    out.resize(static_cast<std::size_t>(needed));
    const int written = WideCharToMultiByte(codePage, flags, wide, length, out.data(), needed, nullptr,
                                            usedDefaultFlag);
    return written == needed && !usedDefault;
}

#else

namespace {

// Windows-1252 from 0x80 to 0x9F; every other byte is the code point of the same value.
constexpr std::array<char16_t, 32> High = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

char16_t decodeByte(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : char16_t(byte); }

bool encodeChar(char16_t c, char &byte)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<char>(c);
        return true;
    }
    const auto *found = std::find(High.begin(), High.end(), c);
    if (found == High.end())
        return false;
    byte = static_cast<char>(0x80 + (found - High.begin()));
    return true;
}

} // namespace

std::u16string decodeAnsi(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char b) { return decodeByte(static_cast<unsigned char>(b)); });
    return text;
}

bool encodeAnsi(std::u16string_view text, std::string &out)
{
    out.assign(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!encodeChar(text[i], out[i]))
            return false;
    }
    return true;
}

#endif

bool isAnsiEncodable(std::u16string_view text)
{
    std::string bytes;
    return encodeAnsi(text, bytes);
}

std::size_t StringByteSource::read(char *buffer, std::size_t max)
{
    const std::size_t count = std::min(max, m_bytes.size());
    if (count > 0)
        std::memcpy(buffer, m_bytes.data(), count);
    m_bytes.remove_prefix(count);
    return count;
}

// The C library's byte search goes many bytes a step, where a search for either of two bytes
// tests them one by one: a line of gigabytes (a sparse file) then takes seconds instead of a
// minute. Each of CR and LF is kept until the reading passes it, so a chunk of many short lines
// costs one search for each line end, not one to the chunk's end for every line.
std::size_t LineReader::find(char c, std::size_t from) const
{
    const void *hit = std::memchr(m_chunk.data() + from, c, m_chunk.size() - from);
    return hit ? std::size_t(static_cast<const char *>(hit) - m_chunk.data()) : m_chunk.size();
}

// The first CR or LF at or after m_pos, or the chunk's size when there is none.
std::size_t LineReader::nextLineEnd()
{
    if (m_cr < m_pos)
        m_cr = find('\r', m_pos);
    if (m_lf < m_pos)
        m_lf = find('\n', m_pos);
    return std::min(m_cr, m_lf);
}

bool LineReader::refill()
{
    m_chunkStart += m_chunk.size();
    m_pos = 0;
    m_chunk = {};
    if (m_exhausted)
        return false;
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<char[]>(ChunkSize);
    const std::size_t count = std::min(m_source.read(m_buffer.get(), ChunkSize), ChunkSize);
    m_chunk = std::string_view(m_buffer.get(), count);
    m_cr = find('\r', 0);
    m_lf = find('\n', 0);
    m_exhausted = m_chunk.empty();
    return !m_exhausted;
}

bool LineReader::atEnd() { return m_pos == m_chunk.size() && !refill(); }

void LineReader::take(std::string *line)
{
    m_cut = false;
    while (!atEnd()) {
        const std::size_t stop = nextLineEnd();
        if (line) {
            const std::size_t piece = stop - m_pos;
            const std::size_t room = m_lineCap - line->size();
            line->append(m_chunk.substr(m_pos, std::min(piece, room)));
            m_cut = m_cut || piece > room;
        }
        if (stop == m_chunk.size()) {
            m_pos = stop;
            continue;
        }
        m_pos = stop + 1;
        // The LF of a CR LF may be the first byte of the next chunk.
        if (m_chunk[stop] == '\r' && !atEnd() && m_chunk[m_pos] == '\n')
            ++m_pos;
        return;
    }
}

std::string LineReader::readLine()
{
    std::string line;
    take(&line);
    return line;
}

void LineReader::skipLine() { take(nullptr); }

std::string_view LineReader::takeChunk()
{
    if (atEnd())
        return {};
    const std::string_view rest = m_chunk.substr(m_pos);
    m_pos = m_chunk.size();
    return rest;
}

} // namespace rolla
