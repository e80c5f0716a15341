// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The strategy engine's figures: how long the whole table takes and how much memory it needs, the
// expected score against whole games played by each level, and what the planner's turn cost does
// against the passing player. Plain C++; bench/run prints it.
//
//   bench_strategy [--games N] [--repeats R]

#include "rules/Random.h"
#include "rules/Strategy.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace rolla;

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The median time, in seconds, of building the table `repeats` times.
template <typename Build>
double medianSeconds(int repeats, Build build)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        build();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it comes, into a pipe or a file too
    int games = 100000;
    int repeats = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--games"))
            games = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--repeats"))
            repeats = std::max(1, std::atoi(argv[i + 1]));
    }
    const BonusPoints bonus{DefaultBonusPoints, DefaultBonusPoints};

    // Time and memory of the table. The baseline is the same table with passes only when no row
    // takes the hand, which leaves seven sets with a fixed point to solve instead of 7,168.
    const long before = peakKilobytes();
    const double game = medianSeconds(repeats, [&] { Strategy s(bonus); });
    const long after = peakKilobytes();
    const double baseline = medianSeconds(repeats,
                                          [&] { Strategy s(bonus, DefaultTurnCost, Passing::WhenNoRowTakes); });
    std::printf("strategy table, all 8192 sets of open rows, one core (median of %d)\n", repeats);
    std::printf("  %-44s %8.3f s\n", "the game's planner (free pass, turn cost 2)", game);
    std::printf("  %-44s %8.3f s   ratio %.2f\n", "baseline: passes only when no row takes", baseline, game / baseline);
    std::printf("  %-44s %8.3f s   the planner takes %.2f of it\n", "target", 0.2, game / 0.2);
    std::printf("  %-44s %8zu bytes\n", "table (values and turns)", Strategy::tableBytes());
    std::printf("  %-44s %8ld kB (%ld kB before the first table)\n", "the whole program's peak memory", after, before);

    const Strategy strategy(bonus);
    const double expect = strategy.expected(AllRows);
    std::printf("\nwhole games, bonus rounds at %.0f points each, %d games a level (seed 1)\n", DefaultBonusPoints,
                games);
    std::printf("  %-10s %9s %7s %9s %8s %8s\n", "level", "mean", "s.e.", "vs table", "turns", "longest");
    std::printf("  %-10s %9.3f %7s %9s %8.3f\n", "table", expect, "", "", strategy.turns(AllRows));
    for (const LevelInfo &info : Levels) {
        LevelPlayer player(strategy, info.level);
        SeededRandom dice(1.0f);
        const auto start = std::chrono::steady_clock::now();
        const GameFigures f = playGames(player, AllRows, games, [&] { return dice.next(); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char versus[32] = "";
        if (info.level == Level::Best)
            std::snprintf(versus, sizeof versus, "%+.2f se", (f.mean - expect) / f.standardError);
        std::printf("  %-10s %9.3f %7.3f %9s %8.3f %8d   (%.1f s)\n", std::string(info.name).c_str(), f.mean,
                    f.standardError, versus, f.meanTurns, f.longestGame, seconds);
    }

    std::printf("\nthe planner's objective against the passing player (table figures)\n");
    std::printf("  %-52s %9s %10s\n", "planner", "points", "turns");
    const struct {
        const char *name;
        double cost;
        Passing passing;
    } planners[] = {
        {"passing player: points alone, passes at will", 0.0, Passing::Free},
        {"points alone, passes only when no row takes", 0.0, Passing::WhenNoRowTakes},
        {"turn cost 1, passes only when no row takes", 1.0, Passing::WhenNoRowTakes},
        {"turn cost 1, passes at will", 1.0, Passing::Free},
        {"the game's: turn cost 2, passes at will", 2.0, Passing::Free},
        {"turn cost 3, passes at will", 3.0, Passing::Free},
    };
    for (const auto &p : planners) {
        const Strategy s(bonus, p.cost, p.passing);
        std::printf("  %-52s %9.3f %10.1f\n", p.name, s.expected(AllRows), s.turns(AllRows));
    }
    {
        // A few of the passing player's own games, to see them last as the table says.
        const Strategy passer(bonus, 0.0, Passing::Free);
        LevelPlayer player(passer, Level::Best);
        SeededRandom dice(1.0f);
        const int few = std::max(1, std::min(games, 20));
        const GameFigures f = playGames(player, AllRows, few, [&] { return dice.next(); });
        std::printf("  passing player, %d games played: mean %.3f, s.e. %.3f, %.0f turns a game, longest %d\n", few,
                    f.mean, f.standardError, f.meanTurns, f.longestGame);
    }
    return 0;
}
