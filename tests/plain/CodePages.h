// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The code page of the game's text files on this system, and what some of its bytes stand for.
// On Windows it is the system's ANSI code page; elsewhere the game's own Windows-1252.

#include <string_view>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace rolla::plain {

inline unsigned systemCodePage()
{
#ifdef _WIN32
    return GetACP();
#else
    return 1252;
#endif
}

// Bytes of a code page and the text they stand for, read one way and written the other.
struct CodePageText {
    unsigned codePage;
    std::string_view bytes;
    std::u16string_view text;
    const char *what;
};

inline constexpr CodePageText CodePageTexts[] = {
    {1252, "Jos\xE9 M\xFCller", u"Jos\u00E9 M\u00FCller", "Latin-1 letters"},
    {1252, "\x80", u"\u20AC", "the euro sign"},
    {1252, "\x8A\x9A\x8E\x9E\x9F", u"\u0160\u0161\u017D\u017E\u0178", "letters between 0x80 and 0x9F"},
    {1252, "\x93quoted\x94 \x85", u"\u201Cquoted\u201D \u2026", "curly quotes and an ellipsis"},
    {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D", "the five bytes the code page leaves undefined"},
    {1251, "\xC6\xE5\xED\xFF", u"\u0416\u0435\u043D\u044F", "Cyrillic letters"},
    {1251, "\x80\x81\xA8\xB8", u"\u0402\u0403\u0401\u0451", "Cyrillic letters outside the alphabet's run"},
    {1251, "\x88", u"\u20AC", "the euro sign"},
    {932, "\x93\xFA\x96\x7B", u"\u65E5\u672C", "double-byte characters"},
    {932, "\xB1\xB2 abc", u"\uFF71\uFF72 abc", "half-width katakana and ASCII"},
};

// Texts with no bytes in the code page: writing them must fail rather than write something else.
struct Unwritable {
    unsigned codePage;
    std::u16string_view text;
    const char *what;
};

inline constexpr Unwritable UnwritableTexts[] = {
    {1252, u"\u0416", "a Cyrillic letter"},
    {1252, u"\u0100", "A with macron, which a best fit would write as A"},
    {1252, u"Ann \u65E5", "a CJK character after ASCII"},
    {1252, u"\U0001F3B2", "a character beyond the basic plane"},
    {1251, u"\u00E9", "e acute, which a best fit would write as e"},
    {1251, u"\u65E5", "a CJK character"},
    {932, u"\u00E9", "e acute, which a best fit would write as e"},
    {932, u"\U0001F3B2", "a character beyond the basic plane"},
};

// The code pages above whose every byte stands for one character of its own.
inline bool isKnownSingleByte(unsigned codePage) { return codePage == 1252 || codePage == 1251; }

} // namespace rolla::plain
