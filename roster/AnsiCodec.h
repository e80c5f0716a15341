#pragma once

// The single-byte ANSI code page of the game's text files, and the line splitter both files share.
//
// On Windows the code page is the system's ANSI code page. Elsewhere it is Windows-1252, with the
// five bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) taken as the C1 control
// characters of the same value, so that every byte decodes and encodes back to itself.

#include <cstddef>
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
// the last line may also end at the end of the file.
class LineReader {
public:
    static constexpr std::size_t ChunkSize = 64 * 1024;

    explicit LineReader(ByteSource &source) : m_source(source) {}

    // True when no byte is left.
    bool atEnd();
    // The next line without its line end; "" at the end.
    std::string readLine();

private:
    bool refill();

    ByteSource &m_source;
    std::unique_ptr<char[]> m_buffer; // ChunkSize bytes, made on the first read
    std::string_view m_chunk;         // the part of m_buffer the last read filled
    std::size_t m_pos = 0;
    bool m_exhausted = false;
};

} // namespace rolla
