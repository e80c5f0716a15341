#pragma once

// The scores file on disk: "Rolla.Scores" beside Rolla.DAT in the game's folder, the game's own
// file (its text is rules/Scores.h's; Rolla.DAT is never touched). It is read when the best totals
// or a record are first wanted, and again under the lock before every save, so that what another
// copy of the game saved meanwhile is kept: each save adds this copy's games to the file as it is.
//
// Reading has the bounds of every game file: only a regular file is opened, never waited on, and
// no more than ScoresFileCap bytes of it are read. A file that is not all the game's (damaged,
// garbage, too big) is kept aside under a name of its own, byte for byte, at the next save, which
// writes every good entry of it with the new result. A save goes into a temporary file that
// replaces the old one only once it is whole on the disk; a save that fails (full disk, read-only
// folder, something that is not a file at the name) changes nothing on disk, and its games wait in
// memory for the next save of the run.

#include "rules/Scores.h"
#include "storage/PlayerStore.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace rolla {

inline const QString ScoresFileName = QStringLiteral("Rolla.Scores");

class ScoreStore {
public:
    // The best totals and records as last read or saved, with the games still waiting for a save;
    // the file is read the first time.
    const ScoreBook &book();

    struct Recorded {
        BestPlaces places;    // where each result of the game went in the best totals
        SaveOutcome saved;    // whether the file took it
        QString keptAsideAs;  // the name a damaged file was kept under, when this save did that
    };
    // Adds a finished game played on `date` (YYYY-MM-DD) and saves the file.
    Recorded record(const std::vector<GameResult> &results, const std::string &date);

    // A word for the player about the file as last read: empty when all is well.
    QString trouble() const { return m_trouble; }

private:
    struct Game {
        std::vector<GameResult> results;
        std::string date;
    };
    // The file as it is now; none when it is there but cannot be read.
    std::optional<ScoresRead> readFile();

    std::optional<ScoreBook> m_book;
    std::vector<Game> m_waiting;
    QString m_trouble;
};

// What the player is told when a finished game's result could not be saved.
QString scoresNotSavedMessage(const SaveOutcome &outcome);

} // namespace rolla
