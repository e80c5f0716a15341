// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The known-players file, Rolla.DAT: one name a line, each name the raw bytes of the ANSI code
// page, kept byte for byte (commas, quotes and blanks at either end belong to the name). These are
// the reading and the saving the game runs; PlayerStore only opens the files for them.

#include "rules/AnsiCodec.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rolla {

constexpr int PlayerFileLimit = 100;

// The longest line taken as a name: the most the roster's field holds. A longer line (a megabyte
// "name" is not a name) is read as its first NameCap bytes, by the load and by the save alike, so
// the list shows that, the save knows the file's line by it, and the next save writes it so: the
// rest of such a line goes. Memory stays bounded whatever the file holds.
constexpr std::size_t NameCap = 32767;

struct PlayerFileContents {
    // The first PlayerFileLimit lines, each up to NameCap bytes; an empty line is kept as an empty
    // name.
    std::vector<std::string> names;
    // True when the file holds more lines than that.
    bool tooMany = false;
};

// Reads the first PlayerFileLimit lines, and at most one chunk more to tell whether more follow.
PlayerFileContents readPlayerFile(ByteSource &source);
PlayerFileContents readPlayerFile(std::string_view bytes);

// Where a save's bytes go. False when they could not be written.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

// One save of the known-players list. It applies the roster's own changes, the names added to and
// deleted from the list since `base` (what the roster last read from or wrote to the file), to the
// file as it is on disk at the time of the save, so that what another copy of the game or a hand
// edit put there meanwhile is not lost:
//
// - the new file is the list's names, in the list's order, then every other line of the file in
//   the file's order (the lines past the hundredth, and the names another writer added), each
//   line read up to NameCap bytes;
// - a name deleted from the list takes one line of that name off the file;
// - a name of the list that the file no longer holds, and that the roster did not add, was deleted
//   by another writer and stays deleted;
// - a name the roster added that the file already holds is not written twice.
//
// When both changed the same name, the later save's change stands: a name one copy deleted and the
// other then added is there, a name one copy added and the other then deleted is gone. Every line is
// written as the game writes a name, ended by CR LF; empty lines are dropped.
class PlayerFileSave {
public:
    // Without a base, the roster is taken to have started from the file's first hundred lines as
    // they are at the save.
    PlayerFileSave(const std::vector<std::string> &list, std::optional<std::vector<std::string>> base);

    // The first reading of the file on disk, which finds out which of the names the roster started
    // from it still holds; it stops as soon as it knows (for a file nobody else changed, after the
    // first hundred lines). Skipped when there is no file.
    void look(ByteSource &disk);
    // Writes the new file to `out`, reading the file on disk (null when there is none) once more
    // from its start. False as soon as `out` fails.
    bool write(ByteSource *disk, ByteSink &out);

    // What a later save of the same roster starts from.
    std::vector<std::string> nextBase() const;

private:
    struct Tally {
        int list = 0;
        int base = 0;
        int disk = 0;    // lines of the file, counted up to `base`: whether the file still holds them
        int drop = 0;    // lines of the file this save takes off
        int written = 0; // how many of the list's entries of this name are written
        int matched = 0; // lines of the file the written entries stand for
    };

    void settle();

    std::vector<std::string> m_list;
    std::optional<std::vector<std::string>> m_base;
    std::unordered_map<std::string, Tally> m_tally;
    int m_toMatch = 0;                // lines of the file still to drop or match while writing
    std::vector<int> m_lengthToMatch; // of those, how many are of each line length
    bool m_settled = false;
};

} // namespace rolla
