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

// One save of the known-players list, as a plan: it applies the roster's own changes, the names
// added to and deleted from the list since `base` (what the roster last read from or wrote to the
// file), to the file as it is on disk at the time of the save, so that what another copy of the game
// or a hand edit put there meanwhile is not lost:
//
// - the new file is the list's names, in the list's order, then every other line of the file in
//   the file's order (the lines past the hundredth, and the names another writer added), each
//   line read up to NameCap bytes;
// - a name deleted from the list takes one line of that name off the file;
// - a name of the list that the roster did not add and that the file does not hold was deleted by
//   another writer, and stays deleted;
// - a name the roster added that the file already holds is not written twice.
//
// When both changed the same name, the later save's change stands: a name one copy deleted and the
// other then added is there, a name one copy added and the other then deleted is gone. Every line is
// written as the game writes a name, ended by CR LF; empty lines are dropped.
//
// A worked example. The roster loaded Ann, Bob, Cy (the base); its player deleted Bob and added
// Eve, so the list is Ann, Cy, Eve. Meanwhile another copy deleted Cy and added Dee and Eve, so the
// file now holds Ann, Bob, Dee, Eve, and a hand edit's Zed past them:
//
//     name  list  base  file   taken off the file     written at the top
//     Ann   1     1     1      1 (Ann is at the top)  1
//     Bob   0     1     1      1 (deleted here)       0
//     Cy    1     1     0      0                      0 (the other copy deleted it)
//     Eve   1     0     1      1 (Eve is at the top)  1 (added here, found in the file once)
//     Dee   0     0     1      0                      0
//
// The new file is Ann, Eve (the list's names that stand), then Dee, Zed (the file's other lines, in
// its order). `newPlayerFile` gives that, and tests/plain/plain_files.cpp checks this very table.
struct SavePlan {
    // The list's names that stand, in the list's order: the new file's first lines.
    std::vector<std::string> head;
    // For each name, how many of the file's lines of that name (the first ones) the new file leaves
    // out: those the roster deleted and those the head stands for.
    std::unordered_map<std::string, int> taken;
};

// How many lines of each name the file holds now, counted only for the names of `list` and `base`
// and only up to as often as `base` holds each: all a plan needs to know of the file.
using NamesOnDisk = std::unordered_map<std::string, int>;

// The plan itself: a pure function of the list, the base and what the file holds now. A roster
// that never loaded the file is taken to have started from its first hundred lines as they are now:
// those are then the base, and the file holds each of them.
SavePlan planPlayerFile(const std::vector<std::string> &list, const std::vector<std::string> &base,
                        const NamesOnDisk &onDisk);

// The new file's lines, all at once: the plan applied to the file's lines as they are now (`now`,
// each cut to NameCap, empty ones included or not). What PlayerFileSave writes, a piece at a time.
std::vector<std::string> newPlayerFile(const std::vector<std::string> &list,
                                       const std::optional<std::vector<std::string>> &base,
                                       const std::vector<std::string> &now);

// The plan carried out over a file too big to hold: the first reading (look) finds what the plan
// needs, the second (write) hands the new file to a sink a piece at a time.
class PlayerFileSave {
public:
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
    std::vector<std::string> m_list;
    std::optional<std::vector<std::string>> m_base;
    std::optional<SavePlan> m_plan;
};

// How a save reaches the disk. Chosen before anything is opened, from what the system says of the
// file and its folder (chooseSaveWay).
enum class SaveWay {
    Replace, // a new file beside the old one, renamed over it once every byte reached the disk
    InPlace, // the old file written over where it lies, its old bytes kept in a journal meanwhile
    Append,  // the added names onto the end of a file that may be written but not read
};

struct SaveFacts {
    bool fileExists = false;        // a Rolla.DAT the game did not just make to hold its lock
    bool fileReadable = true;       // it opens for reading
    bool folderTakesNewFile = true; // the folder lets a new file be made in it
    bool replaceRefused = false;    // the name cannot be renamed over (a file bind-mounted onto it)
};

// A file that cannot be read was never loaded, so all a save can do is add to its end; a file in a
// folder that takes no new file, or one that no rename can replace, is written over in place;
// everything else gets a new file, the safest way.
SaveWay chooseSaveWay(const SaveFacts &facts);

} // namespace rolla
