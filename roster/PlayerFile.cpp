#include "roster/PlayerFile.h"

#include <algorithm>
#include <utility>

namespace rolla {

namespace {

// A save hands its bytes on in pieces of about this size.
constexpr std::size_t WritePiece = 64 * 1024;

bool countsAsName(int lineNumber) { return lineNumber < PlayerFileLimit; }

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

PlayerFileSave::PlayerFileSave(const std::vector<std::string> &list,
                               std::optional<std::vector<std::string>> base)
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
    for (int n = 0; !lines.atEnd(); ++n) {
        const std::string line = lines.readLine();
        if (line.empty())
            continue;
        if (!m_base && countsAsName(n))
            ++m_tally[line].base;
        // Only the names of the list or the base are counted: memory follows the list, not the file.
        const auto found = m_tally.find(line);
        if (found != m_tally.end())
            ++found->second.disk;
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
        t.taken = std::min(t.written, left);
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
        while (!lines.atEnd()) {
            const std::string line = lines.readLine();
            if (line.empty())
                continue;
            const auto found = m_tally.find(line);
            if (found != m_tally.end()) {
                Tally &t = found->second;
                if (t.drop > 0) {
                    --t.drop;
                    continue;
                }
                if (t.taken > 0) {
                    --t.taken;
                    continue;
                }
            }
            if (!put(line))
                return false;
        }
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
