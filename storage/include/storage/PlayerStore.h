#pragma once

// The known-players file on disk: "Rolla.DAT" in the working directory. A load reads the first 100
// lines and no further than it needs to know whether more follow. A save applies the roster's own
// changes to the file as it is at the time of the save (see PlayerFileSave), into a temporary file
// that replaces the old one only once every byte of it reached the disk: a save that fails at any
// step leaves the old file as it was, and no save drops a line the roster did not delete.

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
    Other,         // anything else: `systemText` says what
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

    // Saves the known players' list, `names` in the list's order, each encoded in the code page. A
    // name the code page cannot hold is left out rather than written garbled (the roster's field
    // never lets one in).
    SaveOutcome SavePlayerFile(const QStringList &names);

private:
    // What the roster last read from or wrote to the file; none before the first load.
    std::optional<std::vector<std::string>> m_base;
};

} // namespace rolla
