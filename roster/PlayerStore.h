#pragma once

// The known-players file on disk: "Rolla.DAT" in the working directory. A load reads the first 100
// lines and no further than it needs to know whether more follow. A save writes the list, then
// carries the lines the load did not take over from the old file, a chunk at a time, into a
// temporary file that replaces the old one only once it is complete: a save that fails at any step
// leaves the old file as it was, and no save drops a line the list does not hold.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace rolla {

inline const QString PlayerFileName = QStringLiteral("Rolla.DAT");

// The steps of a save, in their order. Every name is one write; the lines carried over from the old
// file are copied in chunks of up to 64 KiB read from it, each chunk one copy step.
enum class SaveStep { Open, Write, Copy, Commit };

// Asked before each step of every save, with the 0-based name line for a write, the 0-based chunk
// for a copy, and the number of name lines written so far for an open or a commit; true makes the
// step fail as a full disk or a lost folder would. Unset in the game; tests use it to fail a save at
// every step.
using SaveFault = std::function<bool(SaveStep step, int line)>;

class PlayerStore {
public:
    struct Loaded {
        // The first 100 lines, decoded from the code page; an empty line gives an empty name.
        QStringList names;
        // True when the file holds more lines than that.
        bool tooMany = false;
    };

    // Reads the first 100 lines of the file. A missing or unreadable file gives no names. Where the
    // part the load did not take begins (the 101st line, or the line a failed read broke off) is
    // remembered, with the file's size and time, for the next save.
    Loaded LoadPlayerFile();

    // Replaces the file with the non-empty `names`, each encoded in the code page, followed by the
    // non-empty lines of the old file that the last load or save did not take, each ended by CR LF.
    // Those are the lines from the remembered place on while the file's size and time are still
    // the ones remembered; when another hand changed the file, they are the lines past its 100th.
    // False when the file could not be written, or when that part of the old file could not be
    // read (an existing file the load could not open is such a part as a whole): the file is then
    // as it was before. A name the code page cannot hold is left out rather than written garbled
    // (the roster's field never lets one in).
    bool SavePlayerFile(const QStringList &names);

    static void setSaveFault(SaveFault fault);

private:
    // What the store knows of the file on disk after its last load or successful save.
    struct Seen {
        bool known = false;     // false until a load or save: a save then looks for the 101st line
        bool exists = false;    // false when there was no file
        qint64 size = 0;
        QDateTime modified;
        qint64 restOffset = 0;  // the byte where the lines not in the list begin
    };

    Seen m_seen;
};

} // namespace rolla
