// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The code page of the game's files, through the code the game reads and writes them with. Run
// for Windows under Wine (scripts/check-windows), these are the system's ANSI code page's paths;
// elsewhere the game's own Windows-1252 table.

#include "Check.h"
#include "CodePages.h"

#include "rules/AnsiCodec.h"

#include <cstdlib>
#include <string>

using namespace rolla;
using namespace rolla::plain;

namespace {

// scripts/check-windows names the code page each run should find; a Wine that kept another would
// otherwise pass the run on tables it never meant to check.
void codePageIsTheOneAskedFor()
{
    const char *expected = std::getenv("ROLLA_EXPECT_ACP");
    if (expected && *expected)
        CHECK_EQ(systemCodePage(), static_cast<unsigned>(std::strtoul(expected, nullptr, 10)));
    std::printf("  the code page is %u\n", systemCodePage());
}

void knownTextsReadAndWriteBack()
{
    int rows = 0;
    for (const CodePageText &row : CodePageTexts) {
        if (row.codePage != systemCodePage())
            continue;
        ++rows;
        CHECK_ROW(row.what, decodeAnsi(row.bytes), std::u16string(row.text));
        std::string bytes = "left over";
        CHECK_ROW(row.what, encodeAnsi(row.text, bytes), true);
        CHECK_ROW(row.what, bytes, std::string(row.bytes));
        CHECK_ROW(row.what, isAnsiEncodable(row.text), true);
    }
    if (rows == 0)
        std::printf("  no table for code page %u: only the checks that hold for every code page\n", systemCodePage());
}

void textsOutsideTheCodePageAreRefused()
{
    for (const Unwritable &row : UnwritableTexts) {
        if (row.codePage != systemCodePage())
            continue;
        std::string bytes;
        CHECK_ROW(row.what, encodeAnsi(row.text, bytes), false);
        CHECK_ROW(row.what, isAnsiEncodable(row.text), false);
    }
    // An unpaired surrogate is in no code page.
    std::string bytes;
    CHECK_EQ(encodeAnsi(u"Ann \xD800", bytes), false);
    CHECK_EQ(encodeAnsi(u"\xDC00 Bob", bytes), false);
}

void asciiAndEmptyTextGoThroughUnchanged()
{
    std::string ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    const std::u16string text = decodeAnsi(ascii);
    CHECK_EQ(text.size(), ascii.size());
    for (std::size_t i = 0; i < text.size() && i < ascii.size(); ++i)
        CHECK_ROW(std::to_string(i + 1), static_cast<int>(text[i]), static_cast<int>(ascii[i]));
    std::string bytes = "left over";
    CHECK_EQ(encodeAnsi(text, bytes), true);
    CHECK_EQ(bytes, ascii);

    CHECK_EQ(decodeAnsi(""), std::u16string());
    CHECK_EQ(encodeAnsi(u"", bytes), true);
    CHECK_EQ(bytes, std::string());
    // A NUL byte inside is text like any other.
    CHECK_EQ(decodeAnsi(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// In a single-byte code page a saved name comes back byte for byte, whatever its bytes.
void everyByteOfASingleByteCodePageComesBack()
{
    if (!isKnownSingleByte(systemCodePage())) {
        std::printf("  code page %u may take more than a byte a character: not checked\n", systemCodePage());
        return;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::u16string text = decodeAnsi(one);
        const std::string row = "byte " + std::to_string(byte);
        CHECK_ROW(row, text.size(), std::size_t(1));
        std::string back;
        CHECK_ROW(row, encodeAnsi(text, back), true);
        CHECK_ROW(row, back, one);
    }
}

} // namespace

int main()
{
    return runCases("plain_codepage",
                    {
                        {"the code page is the one asked for", codePageIsTheOneAskedFor},
                        {"known texts read and write back", knownTextsReadAndWriteBack},
                        {"texts outside the code page are refused", textsOutsideTheCodePageAreRefused},
                        {"ASCII and empty text go through unchanged", asciiAndEmptyTextGoThroughUnchanged},
                        {"every byte of a single-byte code page comes back", everyByteOfASingleByteCodePageComesBack},
                    });
}
