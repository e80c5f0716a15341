// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The known-players file on disk: "Rolla.DAT" in the working directory. A load reads the first 100
// lines and no further than it needs to know whether more follow. A save applies the roster's own
// changes to the file as it is at the time of the save (see PlayerFileSave), into a temporary file
// that replaces the old one only once every byte of it reached the disk: a save that fails at any
// step leaves the old file as it was, and no save drops a line the roster did not delete.
//
// Copies of the game take turns by a lock on the file itself (see PlayerFileLock), and a save
// replaces the file only when it is still the one the save planned from, planning again when it is
// not. Where the file must be written over in place, a journal keeps the old bytes until it is done
// (see SaveJournal).
//
// Encodings: a file without a byte-order mark is the game's own, Windows-1252 (the ANSI code page
// on Windows) with CR LF, as every older file is. A file that starts with the mark of UTF-8 or of
// UTF-16 (little or big endian), as some editors save "Unicode" text, was made by another program:
// it is read in its encoding, the roster shows its names as they are, and every save writes it back
// in that encoding with its mark at the start and CR LF line ends, so the program that wrote it can
// still open it, and such a file keeps any character a name is typed with.

#include "rules/PlayerFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace rolla {

inline const QString PlayerFileName = QStringLiteral("Rolla.DAT");

// What kept a save from reaching the disk, as the system told it.
enum class SaveProblem {
    None,
    NoSpace,       // the disk (or the player's quota) is full
    NoPermission,  // the file or its folder may not be written
    FolderInPlace, // a folder is called Rolla.DAT
    NotAFile,      // something else that is not a plain file is called Rolla.DAT
    Busy,          // another copy of the game held the lock for longer than a save may wait
    NoJournal,     // the file must be written over in place, and no copy of the old one could be kept
    Other,         // anything else: `systemText` says what
};

// How the file's text is stored; the mark at its start tells which.
enum class PlayerFileEncoding {
    Ansi,    // no mark: the code page, one byte a character
    Utf8,    // EF BB BF, then UTF-8
    Utf16LE, // FF FE, then UTF-16 little endian
    Utf16BE, // FE FF, then UTF-16 big endian
};

struct SaveOutcome {
    SaveProblem problem = SaveProblem::None;
    QString systemText;      // the system's own words for the problem
    bool oldFileKept = true; // false only when a file written in place could not be put back
    explicit operator bool() const { return problem == SaveProblem::None; }
};

class PlayerStore {
public:
    struct Loaded {
        // The first 100 lines, decoded from the code page; an empty line gives an empty name.
        QStringList names;
        // True when the file holds more lines than that.
        bool tooMany = false;
    };

    // Reads the first 100 lines of the file. A missing or unreadable file gives no names.
    Loaded LoadPlayerFile();

    // Saves the known players' list, `names` in the list's order, each encoded as the file is. A
    // name the file cannot hold is left out rather than written garbled (the roster's field never
    // lets one in). Waits a moment at most for another copy's save; Busy when that did not end.
    SaveOutcome SavePlayerFile(const QStringList &names);

    // The encoding of the file as last loaded or saved: what the roster's field may take.
    PlayerFileEncoding encoding() const { return m_encoding; }

    // How long a save or a load waits for another copy's save before it gives up.
    static constexpr int LockWaitMs = 1500;

private:
    // One save under the lock, the way `facts` choose (chooseSaveWay); none when the file changed
    // since it planned, and it must plan again.
    std::optional<SaveOutcome> saveLocked(const QStringList &names, bool made, SaveFacts facts);

    PlayerFileEncoding m_encoding = PlayerFileEncoding::Ansi;
    // What the roster last read from or wrote to the file, in m_encoding's bytes (the code page's,
    // or UTF-8 for a marked file); none before the first load.
    std::optional<std::vector<std::string>> m_base;
};

} // namespace rolla
