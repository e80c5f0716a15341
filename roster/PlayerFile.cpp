#include "roster/PlayerFile.h"

#include <utility>

namespace rolla {

PlayerFileContents readPlayerFile(ByteSource &source)
{
    PlayerFileContents contents;
    LineReader reader(source, LineReader::Whole);
    while (!reader.atEnd()) {
        if (contents.names.size() == static_cast<std::size_t>(PlayerFileLimit)) {
            contents.tooMany = true;
            while (!reader.atEnd()) {
                std::string line = reader.readLine();
                if (!line.empty())
                    contents.overflow.push_back(std::move(line));
            }
            break;
        }
        contents.names.push_back(reader.readLine());
    }
    return contents;
}

PlayerFileContents readPlayerFile(std::string_view bytes)
{
    StringByteSource source(bytes);
    return readPlayerFile(source);
}

std::string writePlayerFile(const std::vector<std::string> &names,
                            const std::vector<std::string> &overflow)
{
    std::string bytes;
    for (const auto *lines : {&names, &overflow}) {
        for (const std::string &line : *lines) {
            if (!line.empty())
                bytes.append(line).append("\r\n");
        }
    }
    return bytes;
}

void LineCopier::feed(std::string_view in, std::string &out)
{
    std::size_t pos = 0;
    std::size_t run = 0; // bytes from here to `pos` go out unchanged
    const auto keep = [&](std::size_t to) { out.append(in.substr(run, to - run)); };
    // The CR that ended the last piece gets its LF; an LF opening this piece then ends an empty
    // line, and goes with it.
    if (m_crWritten) {
        out.append("\n");
        m_crWritten = false;
    }
    while (pos < in.size()) {
        const std::size_t stop = nextLineEnd(in, pos);
        if (stop > pos)
            m_inLine = true;
        if (stop == in.size())
            break;
        const bool cr = in[stop] == '\r';
        const bool crLf = cr && stop + 1 < in.size() && in[stop + 1] == '\n';
        const std::size_t after = stop + (crLf ? 2 : 1);
        const bool lastByte = after == in.size();
        if (!m_inLine) {
            keep(stop); // an empty line: its line end goes, and so does an LF after its CR
            run = after;
        } else if (cr && !crLf) {
            if (lastByte) {
                m_crWritten = true; // the next piece tells whether an LF follows
            } else {
                keep(after);
                out.append("\n");
                run = after;
            }
        } else if (!cr) {
            keep(stop); // a lone LF
            out.append("\r\n");
            run = after;
        }
        m_inLine = false;
        pos = after;
    }
    keep(in.size());
}

void LineCopier::finish(std::string &out)
{
    if (m_crWritten)
        out.append("\n");
    else if (m_inLine)
        out.append("\r\n");
    m_inLine = m_crWritten = false;
}

} // namespace rolla
