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

SavePlan planPlayerFile(const std::vector<std::string> &list, const std::vector<std::string> &base,
                        const NamesOnDisk &onDisk)
{
    struct Count {
        int list = 0;
        int base = 0;
    };
    std::unordered_map<std::string, Count> counts;
    for (const std::string &name : list)
        if (!name.empty())
            ++counts[name].list;
    for (const std::string &name : base)
        if (!name.empty())
            ++counts[name].base;

    SavePlan plan;
    std::unordered_map<std::string, int> toWrite;
    for (const auto &[name, c] : counts) {
        const auto found = onDisk.find(name);
        const int disk = found == onDisk.end() ? 0 : std::min(found->second, c.base);
        const int deleted = std::max(0, c.base - c.list);
        const int added = std::max(0, c.list - c.base);
        // The list's entries that still stand: those the file still holds, and those added here.
        const int written = std::min(c.list, std::max(0, disk - deleted) + added);
        // Lines of this name in the file past those are another writer's, and are carried.
        if (deleted + written > 0)
            plan.taken[name] = deleted + written;
        toWrite[name] = written;
    }
    for (const std::string &name : list) {
        if (name.empty())
            continue;
        int &left = toWrite[name];
        if (left == 0)
            continue;
        --left;
        plan.head.push_back(name);
    }
    return plan;
}

namespace {

// Carries out a plan over the file's lines in their order: which of them the new file keeps.
class PlanFilter {
public:
    explicit PlanFilter(const SavePlan &plan) : m_taken(plan.taken)
    {
        for (const auto &[name, count] : m_taken) {
            m_left += count;
            if (m_lengths.size() <= name.size())
                m_lengths.resize(name.size() + 1);
            m_lengths[name.size()] += count;
        }
    }
    // Whether `line` goes into the new file.
    bool keeps(const std::string &line)
    {
        if (line.empty())
            return false;
        // Most lines are told apart from every name to take by their length alone.
        if (line.size() >= m_lengths.size() || m_lengths[line.size()] == 0)
            return true;
        const auto found = m_taken.find(line);
        if (found == m_taken.end() || found->second == 0)
            return true;
        --found->second;
        --m_lengths[line.size()];
        --m_left;
        return false;
    }
    // Once nothing is left to take, every non-empty line is kept.
    bool done() const { return m_left == 0; }

private:
    std::unordered_map<std::string, int> m_taken;
    std::vector<int> m_lengths; // of the lines still to take, how many are of each length
    int m_left = 0;
};

std::vector<std::string> firstLinesOf(const std::vector<std::string> &now)
{
    std::vector<std::string> first;
    for (std::size_t n = 0; n < now.size() && countsAsName(int(n)); ++n)
        if (!now[n].empty())
            first.push_back(now[n]);
    return first;
}

NamesOnDisk allOf(const std::vector<std::string> &lines)
{
    NamesOnDisk counts;
    for (const std::string &line : lines)
        ++counts[line];
    return counts;
}

} // namespace

std::vector<std::string> newPlayerFile(const std::vector<std::string> &list,
                                       const std::optional<std::vector<std::string>> &base,
                                       const std::vector<std::string> &now)
{
    std::vector<std::string> cut;
    cut.reserve(now.size());
    for (const std::string &line : now)
        cut.push_back(line.substr(0, NameCap));
    const std::vector<std::string> usedBase = base ? *base : firstLinesOf(cut);
    const SavePlan plan = planPlayerFile(list, usedBase, allOf(cut));
    std::vector<std::string> lines = plan.head;
    PlanFilter filter(plan);
    for (const std::string &line : cut)
        if (filter.keeps(line))
            lines.push_back(line);
    return lines;
}

PlayerFileSave::PlayerFileSave(const std::vector<std::string> &list, std::optional<std::vector<std::string>> base)
    : m_list(list), m_base(std::move(base))
{}

void PlayerFileSave::look(ByteSource &disk)
{
    LineReader lines(disk, NameCap);
    std::vector<std::string> base;
    NamesOnDisk onDisk;
    if (m_base) {
        base = *m_base;
    } else {
        for (int n = 0; countsAsName(n) && !lines.atEnd(); ++n) {
            std::string line = lines.readLine();
            if (line.empty())
                continue;
            ++onDisk[line];
            base.push_back(std::move(line));
        }
    }
    // Only the names of the base are counted, each up to as often as the roster saw it: memory
    // follows the list, not the file.
    std::unordered_map<std::string, int> wanted;
    for (const std::string &name : base)
        if (!name.empty())
            ++wanted[name];
    int pending = 0;
    for (const auto &[name, count] : wanted)
        pending += onDisk[name] < count;
    while (pending > 0 && !lines.atEnd()) {
        const std::string line = lines.readLine();
        const auto found = line.empty() ? wanted.end() : wanted.find(line);
        if (found == wanted.end())
            continue;
        int &seen = onDisk[line];
        if (seen >= found->second)
            continue;
        if (++seen == found->second)
            --pending;
    }
    m_plan = planPlayerFile(m_list, base, onDisk);
}

bool PlayerFileSave::write(ByteSource *disk, ByteSink &out)
{
    // No look: there is no file, and the plan has nothing of it to count.
    if (!m_plan)
        m_plan = planPlayerFile(m_list, m_base ? *m_base : std::vector<std::string>{}, {});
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
    for (const std::string &name : m_plan->head)
        if (!put(name))
            return false;
    if (disk) {
        LineReader lines(*disk, NameCap);
        PlanFilter filter(*m_plan);
        while (!filter.done() && !lines.atEnd()) {
            const std::string line = lines.readLine();
            if (filter.keeps(line) && !put(line))
                return false;
        }
        // Once every line to take is met, the rest of the file goes a piece at a time.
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
    // the next save rather than coming back as names added. Empty names are never written.
    std::vector<std::string> next;
    for (const std::string &name : m_list)
        if (!name.empty())
            next.push_back(name);
    return next;
}

SaveWay chooseSaveWay(const SaveFacts &facts)
{
    if (facts.fileExists && !facts.fileReadable)
        return SaveWay::Append;
    if (facts.fileExists && (!facts.folderTakesNewFile || facts.replaceRefused))
        return SaveWay::InPlace;
    return SaveWay::Replace;
}

} // namespace rolla
