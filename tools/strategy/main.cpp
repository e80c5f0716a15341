// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// rolla-strategy: prints, one figure a line, the expected final score of the game's best play, or
// the mean and standard error of simulated games at one of the computer's levels.

#include "rules/Random.h"
#include "rules/Strategy.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The seeded generator the simulated games draw their dice from.
using Dice = rolla::SeededRandom;

// --help prints this whole to stdout, and fail() prints it after each error message, so it ends
// with its own newline. The defaults it names are plain text, while main() starts from
// DefaultBonusPoints, DefaultTurnCost and Level::Best: a change to one of those has to be repeated
// here.
constexpr const char *Usage = "Usage: rolla-strategy --expect [--rows ROW,ROW,...] [--bonus POINTS]\n"
                              "       rolla-strategy --simulate N --seed S [--rows ROW,ROW,...] [--level LEVEL]\n"
                              "                      [--bonus POINTS]\n"
                              "Either also takes [--turn-cost POINTS] [--no-free-pass].\n"
                              "\n"
                              "--expect     the expected final score of the best play\n"
                              "--simulate   the mean and the standard error of N games at a level, dice seeded with S\n"
                              "--rows       a game over only these rows, named as the game's list shows them\n"
                              "--bonus      the expected points of each bonus round (25 when not given)\n"
                              "--level      best, steady, casual or beginner (best when not given)\n"
                              "--turn-cost  what a turn costs the planner, in points (2 when not given); with 0 it\n"
                              "             plays for points alone and waits for perfect hands, passing for free\n"
                              "--no-free-pass  pass (a failed Three-Of-A-Kind, Four-Of-A-Kind or Full House)\n"
                              "             only when no open row takes the hand\n";

// Returns the exit status 2, so that main() can leave with "return fail(...)". All of it goes to
// stderr, which keeps stdout for figures and --help alone.
int fail(const std::string &message)
{
    std::fprintf(stderr, "rolla-strategy: %s\n%s", message.c_str(), Usage);
    return 2;
}

// Reads the whole text as one number, or gives nothing. from_chars takes no leading blank or plus
// sign and ignores the locale, so the decimal mark is a point everywhere. For floating types it
// does take "inf" and "nan", which is why the callers test isfinite() themselves.
template <typename T>
std::optional<T> number(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" parses without an error but stops at the x, short of the end.
    // Empty text, or an int such as 99999999999, sets the error instead.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    bool expect = false;
    // Also tells the mode: a value here means --simulate was given.
    std::optional<int> games;
    std::optional<float> seed;
    rolla::RowSet rows = rolla::AllRows;
    double bonus = rolla::DefaultBonusPoints;
    rolla::Level level = rolla::Level::Best;
    // level starts at Best, so its value alone cannot tell "--level best" from no --level at all.
    bool levelGiven = false;
    rolla::Passing passing = rolla::Passing::Free;
    double turnCost = rolla::DefaultTurnCost;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next word, whatever it looks like, and moves the loop's own i past it, so the
        // word is not read again as an option. Call it once per option. At the end of the line it
        // gives nothing and leaves i alone.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == "--expect") {
            expect = true;
        } else if (arg == "--no-free-pass") {
            passing = rolla::Passing::WhenNoRowTakes;
        } else if (arg == "--simulate") {
            const auto text = value();
            // A missing word and an unreadable one both end as nullopt, so one message serves for
            // both.
            games = text ? number<int>(*text) : std::nullopt;
            if (!games || *games < 1)
                return fail("--simulate takes a number of games, 1 or more");
        } else if (arg == "--seed") {
            const auto text = value();
            seed = text ? number<float>(*text) : std::nullopt;
            if (!seed || !std::isfinite(*seed))
                return fail("--seed takes a number");
        } else if (arg == "--rows") {
            const auto text = value();
            const auto named = text ? rolla::rowsFromNames(*text) : std::nullopt;
            if (!named)
                return fail("--rows takes row names as the list shows them, each once, comma-separated");
            rows = *named;
        } else if (arg == "--bonus") {
            const auto text = value();
            const auto points = text ? number<double>(*text) : std::nullopt;
            // The isfinite() test is what stops "nan": every comparison with NaN is false, so the
            // range tests alone would let it through.
            if (!points || !std::isfinite(*points) || *points < 0 || *points > 1000)
                return fail("--bonus takes the points of a round, 0 to 1000");
            bonus = *points;
        } else if (arg == "--turn-cost") {
            const auto text = value();
            const auto points = text ? number<double>(*text) : std::nullopt;
            if (!points || !std::isfinite(*points) || *points < 0 || *points > 100)
                return fail("--turn-cost takes points, 0 to 100");
            turnCost = *points;
        } else if (arg == "--level") {
            const auto text = value();
            const auto named = text ? rolla::levelFromName(*text) : std::nullopt;
            if (!named)
                return fail("--level takes best, steady, casual or beginner");
            level = *named;
            levelGiven = true;
        } else {
            return fail("unknown argument " + std::string(arg));
        }
    }
    // Equal means both modes or neither: true == true when both are given, false == false when
    // none is.
    if (expect == games.has_value())
        return fail("give either --expect or --simulate");
    if (expect && (seed || levelGiven))
        return fail("--seed and --level go with --simulate");
    // Past this point a run without --expect has both games and seed, so they can be dereferenced
    // below.
    if (games && !seed)
        return fail("--simulate needs --seed");

    // The one --bonus figure fills both entries. The planner gets the same rows that expected() or
    // playGames() is given below.
    const rolla::Strategy strategy({bonus, bonus}, turnCost, passing, rows);
    if (expect) {
        std::printf("%.3f\n", strategy.expected(rows));
        return 0;
    }
    rolla::LevelPlayer player(strategy, level);
    Dice dice(*seed);
    // The lambda holds dice by reference, so each draw moves the one generator on and later games
    // continue its sequence.
    const rolla::GameFigures figures = rolla::playGames(player, rows, *games, [&] { return dice.next(); });
    std::printf("%.3f\n%.3f\n", figures.mean, figures.standardError);
    return 0;
}
