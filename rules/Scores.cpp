// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/Scores.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

namespace rolla {

namespace {

// Keeps the score book: the best totals, in separate lists for people and computers, and one
// running tally for each name and kind. addGame enters a finished game, writeScores turns the book
// into tab-separated text under a heading, and readScores takes such text back line by line,
// noting damage but keeping the good lines. The best lists stay highest first and the tallies stay
// in tallyBefore order; addGame searches by both orders, so whatever fills a book has to leave it
// sorted.
constexpr std::string_view Heading = "Rolla scores 1";
constexpr std::string_view Person = "person";
constexpr std::string_view Computer = "computer";

// Takes tabs and line ends out of a name, so that it can neither split a field nor end its line.
// The backslash is doubled to keep unescaped exact: a tab becomes \t, while a typed backslash and
// t become \\t.
std::string escaped(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// Undoes escaped and gives nothing for text escaped could not have written: a raw tab or line end,
// an unknown escape, or a backslash at the very end. As the name is the last field, the raw tab
// test also turns away lines with too many fields.
std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\r' || c == '\n')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// The first `count` tab-separated fields of `line`, then the rest of it as one more.
std::optional<std::vector<std::string_view>> fields(std::string_view line, int count)
{
    // The views point into the caller's line and last only as long as it does. With a count of 5
    // there are six of them, the last holding any further tabs.
    std::vector<std::string_view> out;
    for (int i = 0; i < count; ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return std::nullopt;
        out.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    out.push_back(line);
    return out;
}

// The whole text has to be the number: from_chars takes no leading blank or plus sign, and the end
// test refuses "12x". `out` may be changed even when the answer is false, so callers drop what
// they were filling.
template <typename Number>
bool number(std::string_view text, Number low, Number high, Number &out)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

bool kind(std::string_view text, bool &computer)
{
    computer = text == Computer;
    return computer || text == Person;
}

// Checks the form and the range of each part. The low bound of 1 also turns away a signed part
// such as "-1", which from_chars would read.
bool isDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int year = 0, month = 0, day = 0;
    return number(text.substr(0, 4), 1, 9999, year) && number(text.substr(5, 2), 1, 12, month)
        && number(text.substr(8, 2), 1, 31, day);
}

// By name, and for the same name the person before the computer. The same order serves the search
// in addGame and the sorts in readScores; if they differed, the search could miss a tally and
// insert a second one.
bool tallyBefore(const PlayerTally &a, const PlayerTally &b)
{
    return a.name != b.name ? a.name < b.name : !a.computer && b.computer;
}

std::vector<BestTotal> &bestOf(ScoreBook &book, bool computer) { return computer ? book.computers : book.people; }

} // namespace

double PlayerTally::average() const
{
    if (played <= 0)
        return 0.0;
    // To one decimal: a sum of 50 over 3 games is 16.67, which goes through 166.7 and 167 to 16.7.
    return std::round(double(sum) * 10.0 / double(played)) / 10.0;
}

// The pointer leads into the book's own list, so it must not be kept across an addGame, which may
// insert there.
const PlayerTally *ScoreBook::tallyOf(std::string_view name, bool computer) const
{
    for (const PlayerTally &tally : tallies)
        if (tally.name == name && tally.computer == computer)
            return &tally;
    return nullptr;
}

// Gives, for each result in order, its index in the best list of its kind once the whole game is
// entered, or nothing if it is not there.
BestPlaces addGame(ScoreBook &book, const std::vector<GameResult> &results, const std::string &date)
{
    BestPlaces places(results.size());
    const int players = int(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const GameResult &result = results[i];
        PlayerTally key;
        key.name = result.name;
        key.computer = result.computer;
        auto at = std::lower_bound(book.tallies.begin(), book.tallies.end(), key, tallyBefore);
        if (at == book.tallies.end() || at->name != key.name || at->computer != key.computer)
            at = book.tallies.insert(at, key);
        // A new tally takes its first total as it is; a maximum with the starting value could hide
        // a negative one.
        at->best = at->played == 0 ? result.total : std::max(at->best, result.total);
        ++at->played;
        at->won += result.won ? 1 : 0;
        at->sum += result.total;

        std::vector<BestTotal> &best = bestOf(book, result.computer);
        // Only a strictly lower entry gives way, so an equal total goes behind those already
        // there.
        const auto place = std::find_if(best.begin(), best.end(),
                                        [&](const BestTotal &entry) { return entry.total < result.total; });
        // Taken before the insert, which invalidates `place`.
        const int index = int(place - best.begin());
        if (index >= BestTotalsKept)
            continue;
        best.insert(place, BestTotal{result.total, date, players, result.computer, result.name});
        if (best.size() > std::size_t(BestTotalsKept))
            best.pop_back();
        // The same game's earlier entries of this kind that this one pushed down move one place.
        for (std::size_t j = 0; j < i; ++j) {
            // If a person's 200 went in at index 0 and another person's 250 now takes index 0, the
            // 200 moves to 1. One pushed past the end has just been dropped by pop_back and loses
            // its place.
            if (places[j] && results[j].computer == result.computer && *places[j] >= index) {
                if (++*places[j] >= BestTotalsKept)
                    places[j].reset();
            }
        }
        places[i] = index;
    }
    return places;
}

// Best totals are written in list order, which readBestLine keeps for equal totals as well, so
// writing and reading back does not reshuffle them.
std::string writeScores(const ScoreBook &book)
{
    std::string out(Heading);
    out += "\r\n";
    for (const bool computer : {false, true}) {
        for (const BestTotal &entry : book.best(computer)) {
            out += "best\t";
            out += computer ? Computer : Person;
            out += '\t' + std::to_string(entry.total) + '\t' + entry.date + '\t' + std::to_string(entry.players) + '\t'
                + escaped(entry.name) + "\r\n";
        }
    }
    for (const PlayerTally &tally : book.tallies) {
        out += "record\t";
        out += tally.computer ? Computer : Person;
        out += '\t' + std::to_string(tally.played) + '\t' + std::to_string(tally.won) + '\t'
            + std::to_string(tally.best) + '\t' + std::to_string(tally.sum) + '\t' + escaped(tally.name) + "\r\n";
    }
    return out;
}

namespace {

// Every field is checked before the book is touched, so a refused line leaves nothing behind and
// can be tried as a record.
bool readBestLine(std::string_view line, ScoreBook &book)
{
    const auto f = fields(line, 5);
    if (!f || (*f)[0] != "best")
        return false;
    BestTotal entry;
    if (!kind((*f)[1], entry.computer) || !number((*f)[2], -32768, 32767, entry.total) || !isDate((*f)[3])
        || !number((*f)[4], 1, 32767, entry.players))
        return false;
    std::optional<std::string> name = unescaped((*f)[5]);
    if (!name)
        return false;
    entry.date = std::string((*f)[3]);
    entry.name = std::move(*name);
    std::vector<BestTotal> &best = bestOf(book, entry.computer);
    // Kept best first whatever order a hand edit left, the earlier of equal totals ahead.
    const auto place = std::find_if(best.begin(), best.end(),
                                    [&](const BestTotal &other) { return other.total < entry.total; });
    // A good line whose total finds no room is still a good line, so it does not count as damage.
    if (place - best.begin() >= BestTotalsKept)
        return true;
    best.insert(place, std::move(entry));
    if (best.size() > std::size_t(BestTotalsKept))
        best.pop_back();
    return true;
}

// The records read so far, by name and kind: a file in any order reads in n log n, where keeping
// the list sorted as it is read would move half of it for each line of a file in reverse order.
using RecordKeys = std::set<std::pair<std::string, bool>>;

// Appends in file order; readScores has to sort the tallies before the book is used.
bool readRecordLine(std::string_view line, ScoreBook &book, RecordKeys &seen)
{
    const auto f = fields(line, 6);
    if (!f || (*f)[0] != "record")
        return false;
    PlayerTally tally;
    // The order of the tests matters: `played` is read and bounded first because it is the upper
    // limit for `won`. The sum's limits are the limits of one total times the most games allowed,
    // 1 << 30.
    if (!kind((*f)[1], tally.computer) || !number((*f)[2], 1, 1 << 30, tally.played)
        || !number((*f)[3], 0, tally.played, tally.won) || !number((*f)[4], -32768, 32767, tally.best)
        || !number<std::int64_t>((*f)[5], std::int64_t(-32768) << 30, std::int64_t(32767) << 30, tally.sum))
        return false;
    std::optional<std::string> name = unescaped((*f)[6]);
    if (!name)
        return false;
    tally.name = std::move(*name);
    // A second line of the same record is not the game's.
    if (!seen.emplace(tally.name, tally.computer).second)
        return false;
    book.tallies.push_back(std::move(tally));
    return true;
}

} // namespace

ScoresRead readScores(ByteSource &source)
{
    ScoresRead read;
    RecordKeys seen;
    std::string line;
    bool overlong = false;
    int lineNumber = 0;
    std::size_t total = 0;
    auto bad = [&] {
        read.damaged = true;
        if (read.firstBadLine == 0)
            read.firstBadLine = lineNumber;
    };
    // Handles the line gathered so far and clears the state for the next; it has to run once per
    // line, blank ones included, or firstBadLine would be off.
    auto take = [&] {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool heading = lineNumber == 1 && line == Heading;
        if (overlong)
            bad();
        else if (!heading) {
            // Without its heading the file is not the game's, but its good lines still count.
            if (lineNumber == 1)
                bad();
            if (!readBestLine(line, read.book) && !readRecordLine(line, read.book, seen))
                bad();
        }
        line.clear();
        overlong = false;
    };
    char buffer[16384];
    for (;;) {
        // One byte more than the cap is asked for, which tells a file of exactly the cap from a
        // longer one. `total` is at most the cap here, so `room` is never 0 and a read of 0 means
        // the end.
        const std::size_t room = ScoresFileCap + 1 - total;
        const std::size_t got = source.read(buffer, std::min(sizeof buffer, room));
        if (got == 0)
            break;
        total += got;
        if (total > ScoresFileCap) {
            read.damaged = true;
            read.tooBig = true;
            // The line cut by the bound is not read.
            std::sort(read.book.tallies.begin(), read.book.tallies.end(), tallyBefore);
            return read;
        }
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                take();
                continue;
            }
            // Memory for a line stays bounded: the bytes past the cap are dropped and the line is
            // reported as bad, not read in its cut form.
            if (line.size() < ScoresLineCap)
                line += buffer[i];
            else
                overlong = true;
        }
    }
    // The last line may lack its line end.
    if (!line.empty() || overlong)
        take();
    std::sort(read.book.tallies.begin(), read.book.tallies.end(), tallyBefore);
    // An empty file holds nothing, and nothing is wrong with it.
    return read;
}

ScoresRead readScores(std::string_view bytes)
{
    StringByteSource source(bytes);
    return readScores(source);
}

} // namespace rolla
