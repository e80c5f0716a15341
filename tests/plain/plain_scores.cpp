// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The best totals and the players' records of finished games, and the scores file's text, through
// the plain code the game uses.

#include "Check.h"

#include "rules/Scores.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace rolla;
using namespace rolla::plain;

namespace {

// Shorthand for one player's line of a finished game. The `false` marks a person and the `true` in
// `computer` a computer; that flag decides which list and which record addGame uses. A player
// counts as beaten unless `won` is passed.
GameResult person(std::string name, int total, bool won = false) { return {std::move(name), false, total, won}; }
GameResult computer(std::string name, int total, bool won = false) { return {std::move(name), true, total, won}; }

// Places count from 0, so a missing place is shown as "none": turning it into 0 would make it look
// like the top of the list.
std::string optionalText(const std::optional<int> &place) { return place ? std::to_string(*place) : "none"; }

// Three games feed two records, and Bob sits out the third, so played, won and best must each be
// kept by player and not by game.
void recordsAddUpEveryFinishedGame()
{
    ScoreBook book;
    addGame(book, {person("Ann", 120, true), person("Bob", 95)}, "2026-12-01");
    addGame(book, {person("Ann", 80), person("Bob", 131, true)}, "2026-12-02");
    addGame(book, {person("Ann", 101, true)}, "2026-12-03");
    const PlayerTally *ann = book.tallyOf("Ann");
    const PlayerTally *bob = book.tallyOf("Bob");
    CHECK(ann && bob);
    // The checks below dereference both pointers, so the case ends here if either record is
    // missing.
    if (!ann || !bob)
        return;
    CHECK_EQ(ann->played, 3);
    CHECK_EQ(ann->won, 2);
    CHECK_EQ(ann->best, 120);
    // Ann's totals are 120 + 80 + 101 = 301, and 301 / 3 = 100.33... is expected to one decimal.
    // Bob's 95 + 131 = 226 over two games gives 113.0 exactly.
    CHECK_EQ(ann->average(), 100.3);
    CHECK_EQ(bob->played, 2);
    CHECK_EQ(bob->won, 1);
    CHECK_EQ(bob->best, 131);
    CHECK_EQ(bob->average(), 113.0);
    CHECK(!book.tallyOf("ann"));       // names differ by case
    CHECK(!book.tallyOf("Ann", true)); // a computer of the name is another record
    // A record without games has nothing to divide by and must give 0.
    CHECK_EQ(PlayerTally{}.average(), 0.0);
}

void bestTotalsKeepTheTenBestEarlierFirst()
{
    ScoreBook book;
    // The totals rise from 100 to 190, so each new entry has to go in at the front, and the tenth
    // game fills the list exactly.
    for (int i = 0; i < 10; ++i)
        addGame(book, {person("P" + std::to_string(i), 100 + i * 10)}, "2026-12-01");
    CHECK_EQ(book.people.size(), std::size_t(10));
    CHECK_EQ(book.people.front().total, 190);
    CHECK_EQ(book.people.back().total, 100);

    // Equal to the last: the earlier stays, the new one does not make the ten.
    CHECK_EQ(optionalText(addGame(book, {person("Late", 100)}, "2026-12-02")[0]), std::string("none"));
    // Equal to the best: it comes second.
    const BestPlaces placed = addGame(book, {person("Tie", 190), person("Low", 5)}, "2026-12-03");
    // P9 already holds 190 at place 0, so Tie goes in at place 1. That makes eleven entries, and
    // P0's 100 drops off the end, which leaves P1's 110 last.
    CHECK_EQ(optionalText(placed[0]), std::string("1"));
    CHECK_EQ(optionalText(placed[1]), std::string("none"));
    CHECK_EQ(book.people[1].name, std::string("Tie"));
    CHECK_EQ(book.people[1].date, std::string("2026-12-03"));
    // The entry keeps how many took part in the game, so Low counts here although its 5 points
    // found no place.
    CHECK_EQ(book.people[1].players, 2);
    CHECK_EQ(book.people.size(), std::size_t(10));
    CHECK_EQ(book.people.back().total, 110);
}

void oneGamesEntriesPushEachOtherDown()
{
    ScoreBook book;
    // Nine totals from 200 down to 192 leave exactly one free place.
    for (int i = 0; i < 9; ++i)
        addGame(book, {person("Old" + std::to_string(i), 200 - i)}, "2026-12-01");
    // The first lands tenth, the second above it pushes it out.
    const BestPlaces placed = addGame(book, {person("A", 150), person("B", 300)}, "2026-12-02");
    // A's 150 first takes place 9, then B's 300 goes in at 0 and moves A to an eleventh place that
    // does not exist. The places returned must be those after the whole game is entered, not those
    // at the moment of each insertion.
    CHECK_EQ(optionalText(placed[0]), std::string("none"));
    CHECK_EQ(optionalText(placed[1]), std::string("0"));

    ScoreBook small;
    const BestPlaces both = addGame(small, {person("A", 50), person("B", 60)}, "2026-12-02");
    // With room for both, A is entered at 0 and then moved to 1 by B's higher total. An answer
    // noted too early would give 0 for both.
    CHECK_EQ(optionalText(both[0]), std::string("1"));
    CHECK_EQ(optionalText(both[1]), std::string("0"));
}

void computersAreKeptApartFromPeople()
{
    ScoreBook book;
    // Both players are called Ann, so only the computer flag can separate them. Each is first in a
    // list of its own, hence place 0 twice, and the win must count for the computer's record
    // alone.
    const BestPlaces placed = addGame(book, {computer("Ann", 250, true), person("Ann", 90)}, "2026-12-01");
    CHECK_EQ(optionalText(placed[0]), std::string("0"));
    CHECK_EQ(optionalText(placed[1]), std::string("0"));
    CHECK_EQ(book.people.size(), std::size_t(1));
    CHECK_EQ(book.computers.size(), std::size_t(1));
    CHECK_EQ(book.people[0].total, 90);
    CHECK(book.tallyOf("Ann", true) && book.tallyOf("Ann", true)->won == 1);
    CHECK(book.tallyOf("Ann") && book.tallyOf("Ann")->won == 0);
}

void theFileReadsBackWhatWasWritten()
{
    ScoreBook book;
    // The name holds what the format itself uses: the tab parts fields, CR and LF end a line and
    // the backslash opens an escape. Written raw, any of these would break the line up. The total
    // of -3 checks that a negative number survives as well.
    addGame(book, {person("Ann \\ \"the\"\tbest\r\n", 120, true), person("bob", -3), computer("Cpu", 77)},
            "2026-12-01");
    // A very long name and the highest total that fits in 16 bits must both pass the reader's
    // limits.
    addGame(book, {person(std::string(40000, 'x'), 32767, true)}, "2026-12-24");
    const std::string text = writeScores(book);
    // The heading is 14 characters and its CR LF makes 16.
    CHECK_EQ(text.substr(0, 16), std::string("Rolla scores 1\r\n"));
    const ScoresRead read = readScores(text);
    CHECK(!read.damaged);
    CHECK(read.book == book);
    // A second round of writing and reading must still give the four records: Ann, bob, Cpu and
    // the long name.
    CHECK_EQ(readScores(writeScores(read.book)).book.tallies.size(), std::size_t(4));
}

void damagedLinesAreToldAndTheGoodOnesKept()
{
    const std::string good = "Rolla scores 1\r\nbest\tperson\t120\t2026-12-01\t2\tAnn\r\n"
                             "record\tperson\t1\t1\t120\t120\tAnn\r\n";
    const struct {
        const char *what;
        std::string text;
        // Lines count from 1, which leaves 0 free to mean that nothing was damaged.
        int firstBad;
        std::size_t tallies;
    } rows[] = {
        {"good", good, 0, 1},
        {"LF only", "Rolla scores 1\nrecord\tperson\t1\t1\t120\t120\tAnn\n", 0, 1},
        {"empty", "", 0, 0},
        {"no heading", "record\tperson\t1\t1\t120\t120\tAnn\r\n", 1, 1},
        {"garbage line", good + "\x01\x02 junk\r\nrecord\tperson\t2\t0\t50\t60\tBob\r\n", 4, 2},
        {"won more than played", good + "record\tperson\t1\t2\t50\t50\tBob\r\n", 4, 1},
        {"total past 16 bits", good + "best\tperson\t40000\t2026-12-01\t2\tBob\r\n", 4, 1},
        {"no date", good + "best\tperson\t40\tyesterday\t2\tBob\r\n", 4, 1},
        {"an unknown kind", good + "record\trobot\t1\t1\t50\t50\tBob\r\n", 4, 1},
        {"a bad escape", good + "record\tperson\t1\t1\t50\t50\tB\\ob\r\n", 4, 1},
        {"a record twice", good + "record\tperson\t1\t1\t50\t50\tAnn\r\n", 4, 1},
        {"NULs", std::string(5000, '\0'), 1, 0},
        {"a line past the cap",
         good + std::string(ScoresLineCap + 10, 'x') + "\r\n" + "record\tperson\t2\t0\t50\t60\tBob\r\n", 4, 2},
    };
    for (const auto &row : rows) {
        const ScoresRead read = readScores(row.text);
        CHECK_ROW(row.what, read.damaged, row.firstBad != 0);
        CHECK_ROW(row.what, read.firstBadLine, row.firstBad);
        CHECK_ROW(row.what, read.book.tallies.size(), row.tallies);
        // The overlong line breaks the cap for a line, not the one for the file, so even that row
        // must not be told as too big.
        CHECK_ROW(row.what, read.tooBig, false);
    }
}

void recordsInAnyOrderReadAsTheGameWritesThem()
{
    ScoreBook book;
    // This makes 6000 records, a person and a computer for each name, and many equal totals, so
    // both the record lookup and the order of ties are put to work.
    for (int n = 0; n < 3000; ++n) {
        const std::string name = "P" + std::to_string(n);
        addGame(book, {person(name, n % 300, n % 3 == 0), computer(name, 7)}, "2026-12-01");
    }
    // The game's own lines with the records last to first, as a hand edit might leave them.
    std::vector<std::string> lines;
    const std::string text = writeScores(book);
    for (std::size_t at = 0; at < text.size();) {
        // Each line keeps its '\n'. The text has to end with one: `npos + 1` wraps to 0, which
        // would send the loop back to the start.
        const std::size_t end = text.find('\n', at) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    const auto records = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string &line) { return line.rfind("record\t", 0) == 0; });
    // Only the part from the first record line on is turned round; the lines before it keep their
    // order, as the order of equal best totals matters.
    std::reverse(records, lines.end());
    std::string reversed;
    for (const std::string &line : lines)
        reversed += line;
    const ScoresRead read = readScores(reversed);
    CHECK(!read.damaged);
    CHECK(read.book == book);
    // A second line of a record read long before is still no line of the game's.
    const ScoresRead repeated = readScores(reversed + "record\tperson\t1\t1\t5\t5\tP2999\r\n");
    CHECK(repeated.damaged);
    CHECK_EQ(repeated.firstBadLine, int(lines.size()) + 1);
    // The repeated line claims a win and 5 points, while P2999 lost its game with 2999 % 300 =
    // 299. Had the line replaced the record or been added to it, the books would differ.
    CHECK(repeated.book == book);
}

// A source of endless bytes, as a huge or sparse file reads.
class Endless : public ByteSource {
public:
    explicit Endless(char byte) : m_byte(byte) {}
    // It fills the whole buffer and never returns 0, so the reader gets no end of file and must
    // stop by its own count.
    std::size_t read(char *buffer, std::size_t max) override
    {
        ++reads;
        std::fill(buffer, buffer + max, m_byte);
        return max;
    }
    int reads = 0;

private:
    char m_byte;
};

void aHugeFileIsReadOnlyUpToTheCap()
{
    // NULs and 'x' make one line that never ends, while '\n' makes endless empty lines. The reader
    // has to stop in both situations.
    for (const char byte : {'\0', '\n', 'x'}) {
        Endless source(byte);
        const ScoresRead read = readScores(source);
        CHECK(read.damaged);
        CHECK(read.tooBig);
        // The bound allows for reads of 16384 bytes up to the cap, with two calls to spare for the
        // rounded-down division and the read that passes the cap.
        CHECK(source.reads <= int(ScoresFileCap / 16384) + 2);
    }
    // Good lines before the cap are kept.
    std::string text = "Rolla scores 1\r\nrecord\tperson\t1\t1\t120\t120\tAnn\r\n";
    // The filler alone is as long as the cap, so together with the two good lines the text is
    // surely past it.
    text += std::string(ScoresFileCap, '\n');
    const ScoresRead read = readScores(text);
    CHECK(read.tooBig);
    CHECK(read.book.tallyOf("Ann"));
}

} // namespace

int main()
{
    return runCases("plain_scores",
                    {
                        {"records add up every finished game", recordsAddUpEveryFinishedGame},
                        {"best totals keep the ten best, the earlier first", bestTotalsKeepTheTenBestEarlierFirst},
                        {"one game's entries push each other down", oneGamesEntriesPushEachOtherDown},
                        {"computers are kept apart from people", computersAreKeptApartFromPeople},
                        {"the file reads back what was written", theFileReadsBackWhatWasWritten},
                        {"damaged lines are told and the good ones kept", damagedLinesAreToldAndTheGoodOnesKept},
                        {"records in any order read as the game writes them", recordsInAnyOrderReadAsTheGameWritesThem},
                        {"a huge file is read only up to the cap", aHugeFileIsReadOnlyUpToTheCap},
                    });
}
