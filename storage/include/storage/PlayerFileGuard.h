// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What keeps the player file whole while it is saved: the lock two copies of the game take turns
// by, the look that tells whether the file changed since a save planned from it, and the journal a
// save in place leaves behind until it is done.
//
// The lock is a flock() on Rolla.DAT itself, on the file the name leads to. Copies of the game that
// reach one file by two links, by "..", or through a bind mount open the same file and so take the
// same lock; a lock file beside the name would be one for each name. The system lets the lock go
// when its owner ends, however it ends, and never before: a copy stopped for any length of time
// keeps it, a killed one leaves nothing stale behind, and nothing is ever made for the lock, so a
// folder that takes no new file locks as well as any other. A file replaced by a rename while a
// copy waited is a new file: the waiter finds the name leads elsewhere and locks that one instead.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace rolla {

// What a file was when a save planned from it: a save replaces it only if it still is.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity &) const = default;

    // What `path` leads to now, links followed.
    static FileIdentity of(const QString &path);
    static FileIdentity ofDescriptor(int descriptor);
};

class PlayerFileLock {
public:
    enum class Result {
        Taken,    // the lock is ours
        Held,     // another copy held it all the while
        NoFile,   // nothing may be opened there (no file and none may be made, or no right to it)
        NotAFile, // a folder or something else that is not a file has the name
    };

    PlayerFileLock() = default;
    ~PlayerFileLock();
    PlayerFileLock(const PlayerFileLock &) = delete;
    PlayerFileLock &operator=(const PlayerFileLock &) = delete;

    // Takes the lock on the file `path` leads to, waiting up to `waitMs` for another copy to let it
    // go. Where there is no file yet and `makeIfMissing`, an empty one is made to hold the lock
    // (`madeFile` says so). Something that is not a plain file is never opened.
    Result take(const QString &path, int waitMs, bool makeIfMissing);
    void release();

    bool isTaken() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // True when the file was made by take(): it was not there before.
    bool madeFile() const { return m_made; }
    // What the locked file is now.
    FileIdentity identity() const;
    // Takes a made file away again, when the save that made it wrote nothing.
    void removeMadeFile(const QString &path);

private:
    int m_descriptor = -1;
    bool m_made = false;
};

// A save in place (a folder that takes no new file, a file bind-mounted onto the name) writes over
// the only copy of the list. Before it does, it keeps the old bytes in a journal in the player's
// own state folder ($XDG_STATE_HOME/rolla, else ~/.local/state/rolla, else a folder of the
// player's own in the system's temporary folder), named after the file's device and inode, and
// takes the journal away once the new bytes are all on the disk. A journal found by the next load
// or save means the save was cut off: the old bytes go back, so a kill at any moment leaves every
// old name or every new one. It costs a second copy of the old file on the disk, while the save
// runs, and three waits for the disk (journal, file, removal).
class SaveJournal {
public:
    // The journal for the file `descriptor` is open on.
    explicit SaveJournal(int descriptor);

    // Keeps `oldBytes`; false when no journal could be written (the save must not go on).
    bool keep(const QByteArray &oldBytes);
    // The save is done: the journal goes.
    void discard();

    // Puts back the bytes of a save cut off, if a journal of one is there. False when a journal
    // was there but the file could not be put back (it is kept for the next try).
    static bool restoreIfCutOff(int descriptor, const QString &file);

    // The folder journals are kept in; empty when there is none to be had.
    static QString folder();

private:
    QString m_path;
};

} // namespace rolla
