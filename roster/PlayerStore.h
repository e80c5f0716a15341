#pragma once

// The known-players file on disk: "Rolla.DAT" in the working directory, read whole when the roster
// dialog loads and replaced whole at every save. A save goes to a temporary file that replaces the old
// one only once it is complete, so a save that fails at any step leaves the old file as it was.

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace rolla {

inline const QString PlayerFileName = QStringLiteral("Rolla.DAT");

// The steps of a save, in their order. Every line of the file is one write.
enum class SaveStep { Open, Write, Commit };

// Asked before each step of every save, with the 0-based line for a write (the number of lines
// written so far for the others); true makes the step fail as a full disk or a lost folder would.
// Unset in the game; tests use it to fail a save at every step.
using SaveFault = std::function<bool(SaveStep step, int line)>;

class PlayerStore {
public:
    struct Loaded {
        // The first 100 lines, decoded from the code page; an empty line gives an empty name.
        QStringList names;
        // True when the file holds more lines than that.
        bool tooMany = false;
    };

    // Reads the file. A missing or unreadable file gives no names. The non-empty lines past the
    // hundredth are kept here, so that no save loses them.
    Loaded LoadPlayerFile();

    // Replaces the file with the non-empty `names`, each encoded in the code page, followed by the
    // lines kept from past the hundredth. False when the file could not be written; it is then as
    // it was before. A name the code page cannot hold is left out rather than written garbled (the
    // roster's field never lets one in).
    bool SavePlayerFile(const QStringList &names);

    static void setSaveFault(SaveFault fault);

private:
    std::vector<std::string> m_overflow;
};

} // namespace rolla
