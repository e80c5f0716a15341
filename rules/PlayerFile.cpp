// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/PlayerFile.h"

#include <algorithm>
#include <utility>

namespace rolla {

namespace {

// A save hands its bytes on in pieces of about this size.
constexpr std::size_t WritePiece = 64 * 1024;

bool countsAsName(int lineNumber) { return lineNumber < PlayerFileLimit; }

// Writes lines as a save writes them, a piece of the file at a time, for the part of the file that
// no line is looked up in any more: each non-empty line cut to NameCap and ended by CR LF, empty
// lines gone. A line or a CR LF may span pieces.
class LineCarrier {
public:
    void feed(std::string_view in, std::string &out)
    {
        std::size_t pos = 0;
        if (m_afterCr && !in.empty() && in.front() == '\n')
            pos = 1; // the LF of a CR LF the last piece ended with
        m_afterCr = false;
        while (pos < in.size()) {
            std::size_t stop = in.find_first_of("\r\n", pos);
            if (stop == std::string_view::npos)
                stop = in.size();
            const std::size_t room = m_length < NameCap ? NameCap - m_length : 0;
            out.append(in.substr(pos, std::min(stop - pos, room)));
            m_length += stop - pos;
            if (stop == in.size())
                return;
            if (m_length > 0)
                out.append("\r\n");
            m_length = 0;
            if (in[stop] == '\r') {
                if (stop + 1 == in.size())
                    m_afterCr = true;
                else if (in[stop + 1] == '\n')
                    ++stop;
            }
            pos = stop + 1;
        }
    }
    // After the last piece: a last line without a line end gets one.
    void finish(std::string &out)
    {
        if (m_length > 0)
            out.append("\r\n");
        m_length = 0;
    }

private:
    std::size_t m_length = 0; // bytes of the current line so far
    bool m_afterCr = false;
};

} // namespace

PlayerFileContents readPlayerFile(ByteSource &source)
{
    PlayerFileContents contents;
    LineReader reader(source, NameCap);
    while (!reader.atEnd()) {
        if (contents.names.size() == static_cast<std::size_t>(PlayerFileLimit)) {
            contents.tooMany = true;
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

PlayerFileSave::PlayerFileSave(const std::vector<std::string> &list, std::optional<std::vector<std::string>> base)
    : m_base(std::move(base))
{
    for (const std::string &name : list) {
        if (name.empty())
            continue;
        m_list.push_back(name);
        ++m_tally[name].list;
    }
    if (m_base) {
        for (const std::string &name : *m_base)
            if (!name.empty())
                ++m_tally[name].base;
    }
}

void PlayerFileSave::look(ByteSource &disk)
{
    LineReader lines(disk, NameCap);
    if (!m_base) {
        for (int n = 0; countsAsName(n) && !lines.atEnd(); ++n) {
            const std::string line = lines.readLine();
            if (line.empty())
                continue;
            Tally &t = m_tally[line];
            ++t.base;
            ++t.disk;
        }
    }
    // Only the names of the list or the base are counted, each up to as often as the roster saw it:
    // memory follows the list, not the file.
    int pending = 0;
    for (const auto &[name, t] : m_tally)
        pending += t.disk < t.base;
    while (pending > 0 && !lines.atEnd()) {
        const std::string line = lines.readLine();
        const auto found = line.empty() ? m_tally.end() : m_tally.find(line);
        if (found == m_tally.end() || found->second.disk >= found->second.base)
            continue;
        if (++found->second.disk == found->second.base)
            --pending;
    }
}

void PlayerFileSave::settle()
{
    if (m_settled)
        return;
    m_settled = true;
    for (auto &[name, t] : m_tally) {
        const int deleted = std::max(0, t.base - t.list);
        const int added = std::max(0, t.list - t.base);
        const int left = std::max(0, t.disk - deleted);
        t.drop = deleted;
        // The list's entries that still stand: those the file still holds, and those added here.
        t.written = std::min(t.list, left + added);
        // Lines of this name in the file past those are another writer's, and are carried.
        t.matched = t.written;
        m_toMatch += t.drop + t.matched;
        if (t.drop + t.matched > 0) {
            if (m_lengthToMatch.size() <= name.size())
                m_lengthToMatch.resize(name.size() + 1);
            m_lengthToMatch[name.size()] += t.drop + t.matched;
        }
    }
}

bool PlayerFileSave::write(ByteSource *disk, ByteSink &out)
{
    settle();
    std::string bytes;
    bytes.reserve(WritePiece + 1024);
    const auto put = [&](std::string_view line) {
        bytes.append(line).append("\r\n");
        if (bytes.size() < WritePiece)
            return true;
        const bool written = out.write(bytes);
        bytes.clear();
        return written;
    };
    for (const std::string &name : m_list) {
        Tally &t = m_tally[name];
        if (t.written == 0)
            continue;
        --t.written;
        if (!put(name))
            return false;
    }
    if (disk) {
        LineReader lines(*disk, NameCap);
        while (m_toMatch > 0 && !lines.atEnd()) {
            const std::string line = lines.readLine();
            if (line.empty())
                continue;
            // Most lines are told apart from every name to match by their length alone.
            const bool maybe = line.size() < m_lengthToMatch.size() && m_lengthToMatch[line.size()] > 0;
            const auto found = maybe ? m_tally.find(line) : m_tally.end();
            if (found != m_tally.end()) {
                Tally &t = found->second;
                if (t.drop > 0 || t.matched > 0) {
                    --(t.drop > 0 ? t.drop : t.matched);
                    --m_toMatch;
                    --m_lengthToMatch[line.size()];
                    continue;
                }
            }
            if (!put(line))
                return false;
        }
        // Once every line to drop or match is met, the rest of the file goes a piece at a time.
        LineCarrier carrier;
        for (std::string_view piece = lines.takeChunk(); !piece.empty(); piece = lines.takeChunk()) {
            carrier.feed(piece, bytes);
            if (bytes.size() >= WritePiece) {
                if (!out.write(bytes))
                    return false;
                bytes.clear();
            }
        }
        carrier.finish(bytes);
    }
    return bytes.empty() || out.write(bytes);
}

std::vector<std::string> PlayerFileSave::nextBase() const
{
    // The list as the roster holds it, names another writer deleted included: they stay deleted at
    // the next save rather than coming back as names added.
    return m_list;
}

} // namespace rolla
