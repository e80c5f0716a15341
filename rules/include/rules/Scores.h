#pragma once

// What the game remembers of finished games: the ten best totals, and each player's record (games
// played, games won, best and average total). Plain data and the scores file's text; the file on
// disk is storage/ScoreStore's.
//
// What counts: a game played to its end, when the winner is announced. A stopped game, or one
// replaced by a new game, counts for nobody: its totals are half a game's.
//
// Whose record: a record is kept under the roster's whole name, letter for letter (bob and Bob are
// two players, as the roster has them), not the 100 characters of the game's record. A computer
// player's record and best totals are kept apart from people's, so a name may have both.
//
// Forgetting a player in the roster does not forget the record: the games were played, so the
// record stays in the file and in the records shown, and goes on when the name plays again. A
// best total stays in the list whatever becomes of the name. The records shown are every name with
// a record and every name the roster knows, a name that has not played yet with a record of nothing.
//
// The scores file, "Rolla.Scores", UTF-8 text, lines ended by CR LF:
//
//     Rolla scores 1
//     best<TAB>person|computer<TAB>total<TAB>YYYY-MM-DD<TAB>players<TAB>name
//     record<TAB>person|computer<TAB>played<TAB>won<TAB>best<TAB>sum of totals<TAB>name
//
// The name is the rest of the line, with backslash, tab, CR and LF written as \\, \t, \r and \n.
// Best lines are kept best first, at most ten of each kind; record lines in name order. A line
// that is none of these (or a file without the first line) makes the file damaged: the reading
// keeps every good line, and the store keeps the file aside before it writes a new one.

#include "rules/AnsiCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rolla {

constexpr int BestTotalsKept = 10;
// The most a scores file is read of: far more than any real one (about 100 bytes a player), and a
// bound on what a hostile one costs. A file past it is taken as damaged, its first bytes read.
constexpr std::size_t ScoresFileCap = 4 * 1024 * 1024;
// The longest line taken: a name the roster's field holds (32767 characters) in UTF-8, and more.
constexpr std::size_t ScoresLineCap = 128 * 1024;

// One player's end of a finished game.
struct GameResult {
    std::string name; // the roster's whole name, UTF-8
    bool computer = false;
    int total = 0;
    bool won = false;
};

struct BestTotal {
    int total = 0;
    std::string date; // YYYY-MM-DD
    int players = 0;  // how many played that game
    bool computer = false;
    std::string name;
    bool operator==(const BestTotal &) const = default;
};

struct PlayerTally {
    std::string name;
    bool computer = false;
    int played = 0;
    int won = 0;
    int best = 0;
    std::int64_t sum = 0;
    bool operator==(const PlayerTally &) const = default;

    // The average total, rounded to one decimal place; 0 before any game.
    double average() const;
};

struct ScoreBook {
    std::vector<BestTotal> people;    // best first, at most BestTotalsKept
    std::vector<BestTotal> computers; // the same, for computer players
    std::vector<PlayerTally> tallies; // in name order, the person before the computer of a name
    bool operator==(const ScoreBook &) const = default;

    const std::vector<BestTotal> &best(bool computer) const { return computer ? computers : people; }
    // The record of `name`, or null before its first finished game.
    const PlayerTally *tallyOf(std::string_view name, bool computer = false) const;
};

// Where a finished game's results went in the best totals: for each result, in its order, its
// place in its list (0 is the best), or none when it did not make the ten.
using BestPlaces = std::vector<std::optional<int>>;

// Adds a finished game, played on `date`: every player's record, and each total that makes the
// ten of its kind. A total equal to one in the list comes after it (the earlier stays ahead).
BestPlaces addGame(ScoreBook &book, const std::vector<GameResult> &results, const std::string &date);

// The scores file's text for `book`.
std::string writeScores(const ScoreBook &book);

struct ScoresRead {
    ScoreBook book;
    // The file is not all the game's: a line it does not know, no first line, a line past
    // ScoresLineCap, or more than ScoresFileCap bytes. `book` holds every good line read.
    bool damaged = false;
    int firstBadLine = 0; // 1-based; 0 when the damage is only the size
    bool tooBig = false;  // more than ScoresFileCap bytes
};

// Reads a scores file, at most ScoresFileCap bytes of it and one more to tell a file past it.
ScoresRead readScores(ByteSource &source);
ScoresRead readScores(std::string_view bytes);

} // namespace rolla
