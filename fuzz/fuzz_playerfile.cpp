// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives the player file the way the game does: a load of arbitrary bytes, the roster's changes to
// the names it loaded (deletions and additions chosen by the input), then a save over the file as it
// is at the save, which is either the file loaded or other bytes that another writer put there. The
// save must keep every line nobody changed, apply the roster's changes once each, carry the lines
// past the hundredth, read the same whether the file comes whole or in small uneven pieces, and write
// what the pure plan (newPlayerFile) gives for the same lines.
//
// Input: a flags byte (another writer, a roster that never loaded, a second save), a byte choosing the deletions, a byte choosing the additions, a byte
// splitting the rest into the file loaded and the file at the save; then the bytes.

#include "PieceSource.h"
#include "rules/PlayerFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rolla::fuzz::check;
using rolla::fuzz::PieceSource;

// The lines of `bytes` split at CR LF, CR or LF, each cut to the longest name, worked out here on
// their own.
std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            if (line.size() < rolla::NameCap)
                line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::unordered_map<std::string, int> countOf(const std::vector<std::string> &lines)
{
    std::unordered_map<std::string, int> counts;
    for (const std::string &line : lines)
        if (!line.empty())
            ++counts[line];
    return counts;
}

class StringSink : public rolla::ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

std::string save(const std::vector<std::string> &list, const std::optional<std::vector<std::string>> &base,
                 std::string_view disk, bool inPieces, std::vector<std::string> *nextBase = nullptr)
{
    rolla::PlayerFileSave saving(list, base);
    StringSink out;
    if (inPieces) {
        PieceSource first(disk), second(disk);
        saving.look(first);
        check(saving.write(&second, out));
    } else {
        rolla::StringByteSource first(disk), second(disk);
        saving.look(first);
        check(saving.write(&second, out));
    }
    if (nextBase)
        *nextBase = saving.nextBase();
    return out.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint8_t flags = data[0], deletions = data[1], additions = data[2], split = data[3];
    const std::string_view rest(reinterpret_cast<const char *>(data) + 4, size - 4);
    const bool otherWriter = flags & 1;
    const bool neverLoaded = flags & 2;
    const std::size_t at = otherWriter ? rest.size() * split / 256 : rest.size();
    const std::string_view loadedBytes = rest.substr(0, at);
    const std::string_view disk = otherWriter ? rest.substr(at) : rest;

    // The load: whole or in pieces, the same hundred lines.
    const rolla::PlayerFileContents loaded = rolla::readPlayerFile(loadedBytes);
    PieceSource pieces(loadedBytes);
    const rolla::PlayerFileContents inPieces = rolla::readPlayerFile(pieces);
    check(loaded.names == inPieces.names && loaded.tooMany == inPieces.tooMany);
    const std::vector<std::string> loadedLines = splitLines(loadedBytes);
    const std::size_t taken = std::min<std::size_t>(loadedLines.size(), rolla::PlayerFileLimit);
    check(loaded.names == std::vector<std::string>(loadedLines.begin(), loadedLines.begin() + long(taken)));
    check(loaded.tooMany == (loadedLines.size() > taken));

    // The roster's changes: some entries deleted, up to three names added, which another writer may
    // have added as well. As in the roster, an empty name or one already listed is not added.
    const std::vector<std::string> diskLines = splitLines(disk);
    std::vector<std::string> list;
    for (std::size_t i = 0; i < loaded.names.size(); ++i)
        if (!((deletions >> (i % 8)) & 1) || i >= 8 * (1 + (deletions & 3)))
            list.push_back(loaded.names[i]);
    std::vector<std::string> added;
    for (int n = 0; n < (additions & 3); ++n) {
        std::string name;
        if ((additions >> (2 + n)) & 1 && !diskLines.empty())
            name = diskLines[(std::size_t(additions) * 7 + std::size_t(n) * 13) % diskLines.size()];
        else
            name = "Added " + std::to_string(n) + std::string(std::size_t(additions >> 5), '+');
        if (name.empty() || std::count(list.begin(), list.end(), name) > 0)
            continue;
        list.push_back(name);
        added.push_back(name);
    }
    std::optional<std::vector<std::string>> base;
    if (!neverLoaded)
        base = loaded.names;

    std::vector<std::string> nextBase;
    const std::string written = save(list, base, disk, false, &nextBase);
    check(save(list, base, disk, true) == written);

    // Every line the game writes is a non-empty name ended by CR LF.
    std::vector<std::string> out;
    for (std::size_t from = 0; from < written.size();) {
        const std::size_t end = written.find("\r\n", from);
        check(end != std::string::npos && end > from);
        out.push_back(written.substr(from, end - from));
        check(out.back().find_first_of("\r\n") == std::string::npos);
        from = end + 2;
    }

    // The streaming save writes what the pure plan gives for the file's lines.
    check(out == rolla::newPlayerFile(list, base, diskLines));

    // Name by name: what the roster did not change is as the file has it, a deleted name loses one
    // line for each entry deleted, and an added name is there as often as the list holds it, or as
    // the file already did, whichever is more (less the lines of it another writer deleted).
    const std::vector<std::string> usedBase = base
        ? *base
        : std::vector<std::string>(diskLines.begin(),
                                   diskLines.begin()
                                       + long(std::min<std::size_t>(diskLines.size(), rolla::PlayerFileLimit)));
    const auto inList = countOf(list), inBase = countOf(usedBase), onDisk = countOf(diskLines), inOut = countOf(out);
    std::unordered_map<std::string, int> every = inOut;
    for (const auto *counts : {&inList, &inBase, &onDisk})
        for (const auto &[line, count] : *counts)
            every[line];
    const auto get = [](const std::unordered_map<std::string, int> &counts, const std::string &line) {
        const auto found = counts.find(line);
        return found == counts.end() ? 0 : found->second;
    };
    for (const auto &[line, unused] : every) {
        const int k = get(inList, line), b = get(inBase, line), d = get(onDisk, line), o = get(inOut, line);
        if (k < b)
            check(o == std::max(0, d - (b - k)));
        else if (k == b)
            check(o == d);
        else
            check(o == (d >= b ? std::max(d, k) : d + (k - b)));
    }

    // With no other writer, the file is the list followed by the lines past the hundredth, less
    // those an added name now stands for.
    if (!otherWriter && !neverLoaded) {
        std::vector<std::string> expected;
        for (const std::string &name : list)
            if (!name.empty())
                expected.push_back(name);
        std::vector<std::string> past(diskLines.begin() + long(taken), diskLines.end());
        for (const std::string &name : added) {
            // A name deleted and added back is no change.
            if (std::count(loaded.names.begin(), loaded.names.end(), name) > 0)
                continue;
            const auto found = std::find(past.begin(), past.end(), name);
            if (found != past.end())
                found->clear();
        }
        for (const std::string &line : past)
            if (!line.empty())
                expected.push_back(line);
        check(out == expected);
    }

    // The next save of the same roster, with nothing changed anywhere, keeps every line.
    if (flags & 4) {
        const std::string again = save(list, nextBase, written, false);
        check(countOf(splitLines(again)) == inOut);
    }

    // Every byte has a character in the code page and comes back from it.
    for (const std::string &name : out) {
        std::string encoded;
        check(rolla::encodeAnsi(rolla::decodeAnsi(name), encoded) && encoded == name);
    }
    return 0;
}
