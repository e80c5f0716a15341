// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The single-byte ANSI code page of the game's text files, and the line splitter both files share.
//
// On Windows the code page is the system's ANSI code page. Elsewhere it is Windows-1252, with the
// five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) taken as the C1 control
// characters of the same value, so that every byte decodes and encodes back to itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rolla {

std::u16string decodeAnsi(std::string_view bytes);

// False when some character of `text` has no byte in the code page; `out` is then of no use.
bool encodeAnsi(std::u16string_view text, std::string &out);

bool isAnsiEncodable(std::u16string_view text);

// Where the bytes of a file come from, a piece at a time.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `max` bytes into `buffer` and returns how many; 0 means the end was reached.
    virtual std::size_t read(char *buffer, std::size_t max) = 0;
};

class StringByteSource : public ByteSource {
public:
    explicit StringByteSource(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t read(char *buffer, std::size_t max) override;

private:
    std::string_view m_bytes;
};

// Splits a byte source into lines, reading it in chunks so that a file is never read much further
// than the lines taken from it. A line ends at CR, at CR LF, or at a lone LF (hand-edited files);
// the last line may also end at the end of the file. A line is held up to a cap, so the memory a
// read takes is bounded whatever the file holds: a line longer than that gives its first `lineCap`
// bytes, and the rest of it is passed over.
class LineReader {
public:
    static constexpr std::size_t ChunkSize = 64 * 1024;
    // More than any label or button shows of a line, and far more than a name holds.
    static constexpr std::size_t DefaultLineCap = 1024;
    // No cap: a line is held whole, however long.
    static constexpr std::size_t Whole = std::size_t(-1);

    explicit LineReader(ByteSource &source, std::size_t lineCap = DefaultLineCap) : m_source(source), m_lineCap(lineCap)
    {}

    // True when no byte is left.
    bool atEnd();
    // The next line without its line end, at most the cap long; "" at the end.
    std::string readLine();
    // True when the line last read was longer than the cap, and was cut to it.
    bool lineCut() const { return m_cut; }
    // Passes over the next line without keeping it, however long it is.
    void skipLine();
    // How many bytes of the source are taken: after a line, where the next one begins.
    std::uint64_t offset() const { return m_chunkStart + m_pos; }
    // The bytes of the current chunk not taken yet (the next chunk when none are left), all taken
    // now; empty at the end. Valid until the next call.
    std::string_view takeChunk();

private:
    bool refill();
    void take(std::string *line);
    std::size_t nextLineEnd();
    std::size_t find(char c, std::size_t from) const;

    ByteSource &m_source;
    std::size_t m_lineCap;
    bool m_cut = false;
    std::unique_ptr<char[]> m_buffer; // ChunkSize bytes, made on the first read
    std::string_view m_chunk;         // the part of m_buffer the last read filled
    std::uint64_t m_chunkStart = 0;   // the source offset of m_chunk's first byte
    std::size_t m_pos = 0;
    std::size_t m_cr = 0; // the first CR of m_chunk at or after the last search's start
    std::size_t m_lf = 0; // the same for LF
    bool m_exhausted = false;
};

} // namespace rolla
