// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs bench_game and bench_floor in turn as whole processes, on each Qt platform asked for, and
// prints one table: the game's medians, the baseline's (the floor window, or the busy-spin wait in the
// same game process), their ratio and the target. A figure, never a pass or fail: it always exits 0
// once the programs ran.
//
//   bench_compare --game PATH --floor PATH [--platforms xcb,offscreen] [--starts N] [--runs N]
//                 [--idle S] [--rounds N] [--log FILE] [--valgrind PATH --counts DIR [--counts-only 1]]
//
// --starts: start-up-only runs of each program (first paint and memory); --runs: full runs (0: none), which
// add the idle stretch of --idle seconds and, for the game, --rounds shakes and two-second waits.
// Run it from the folder the game keeps its files in, so the shake finds Rolla.wav. For xcb, DISPLAY
// must name a running X server.
//
// --valgrind: also count instructions under callgrind, on the first platform: each program from exec
// until its window has painted and settled (--settled-exit), and one real shake against one busy-spin
// shake. The counts repeat within a tenth of a per cent from run to run, where the wall times move by
// several per cent on a shared machine, so start-up is judged by them. The profiles stay in --counts
// for callgrind_annotate. --counts-only: only the counts, no timed runs.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Samples = std::map<std::string, std::vector<double>>;

struct Settings {
    std::string game, floor, log = "/dev/null";
    std::string valgrind, counts;
    bool countsOnly = false;
    std::vector<std::string> platforms{"xcb", "offscreen"};
    int starts = 15, runs = 3, rounds = 3;
    double idle = 20;
};

long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Starts one program with the launch stamp, collects its "key value" lines into `into` and waits
// for it; a program that runs past `timeout` seconds is killed and its figures dropped.
bool runOnce(const Settings &s, const std::string &program, std::vector<std::string> args, double timeout,
             Samples &into, const std::vector<std::string> &launcher = {})
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, s.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const long long t0 = monotonicNs();
    args.insert(args.begin(), "--t0=" + std::to_string(t0));
    args.insert(args.begin(), program);
    args.insert(args.begin(), launcher.begin(), launcher.end());
    const std::string &file = launcher.empty() ? program : launcher.front();
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) {
        close(out[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", file.c_str(), std::strerror(failed));
        return false;
    }
    std::string text;
    bool killed = false;
    const long long deadline = t0 + (long long)(timeout * 1e9);
    for (;;) {
        const long long left = (deadline - monotonicNs()) / 1000000;
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, int(std::min<long long>(left, 1000))) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (killed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s\n", program.c_str(), killed ? "timed out" : "failed");
        return false;
    }
    std::istringstream lines(text);
    std::string key;
    double value = 0;
    while (lines >> key >> value)
        into[key].push_back(value);
    return true;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Measured {
    Samples game, floor;
};

Measured measure(const Settings &s, const std::string &platform)
{
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    Measured m;
    Samples discard;
    // One start of each first, so both find the libraries and fonts in the page cache.
    runOnce(s, s.floor, {}, 60, discard);
    runOnce(s, s.game, {}, 60, discard);
    for (int i = 0; i < s.starts; ++i) {
        runOnce(s, s.floor, {}, 60, m.floor);
        runOnce(s, s.game, {"--card"}, 60, m.game);
    }
    const std::string idle = "--idle=" + std::to_string(s.idle);
    for (int i = 0; i < s.runs; ++i) {
        std::fprintf(stderr, "  %s: full run %d of %d\n", platform.c_str(), i + 1, s.runs);
        runOnce(s, s.floor, {idle}, s.idle + 60, m.floor);
        runOnce(s, s.game, {idle, "--rounds=" + std::to_string(s.rounds)}, s.idle + 60 + 10.0 * s.rounds, m.game);
    }
    return m;
}

// The instructions callgrind counted in one profile (its "totals:" line), or NaN.
double profileTotal(const std::string &path)
{
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return NAN;
    char line[512];
    double total = NAN;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "totals:", 7) == 0 || (std::isnan(total) && std::strncmp(line, "summary:", 8) == 0))
            total = std::strtod(line + (line[0] == 't' ? 7 : 8), nullptr);
    std::fclose(file);
    return total;
}

// Runs a program once under callgrind, its profile written to `profile`; the count, or NaN.
double countInstructions(const Settings &s, const std::string &program, const std::vector<std::string> &args,
                         const std::string &profile, const std::vector<std::string> &options = {})
{
    std::vector<std::string> launcher{s.valgrind, "--tool=callgrind", "--callgrind-out-file=" + profile};
    launcher.insert(launcher.end(), options.begin(), options.end());
    std::remove(profile.c_str());
    Samples discard;
    if (!runOnce(s, program, args, 900, discard, launcher))
        return NAN;
    return profileTotal(profile);
}

struct Counts {
    double game = NAN, floor = NAN, shakeReal = NAN, shakeSpin = NAN;
};

Counts countAll(const Settings &s, const std::string &platform)
{
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    Samples discard;
    // One start of each first, so both find the libraries and fonts in the page cache and the font
    // cache is written.
    runOnce(s, s.floor, {"--settled-exit"}, 60, discard);
    runOnce(s, s.game, {"--settled-exit"}, 60, discard);
    Counts c;
    const std::string dir = s.counts + "/";
    std::fprintf(stderr, "  %s: counting instructions to settle (callgrind)\n", platform.c_str());
    c.floor = countInstructions(s, s.floor, {"--settled-exit"}, dir + "callgrind.floor.out");
    c.game = countInstructions(s, s.game, {"--settled-exit"}, dir + "callgrind.game.out");
    std::fprintf(stderr, "  %s: counting a shake's instructions (callgrind)\n", platform.c_str());
    for (const auto &[name, into] : {std::pair<const char *, double *>{"Real", &c.shakeReal}, {"Spin", &c.shakeSpin}}) {
        const std::string which = name;
        *into = countInstructions(s, s.game, {"--rounds=1"}, dir + "callgrind.shake" + which + ".out",
                                  {"--collect-atstart=no", "--toggle-collect=*shakeCounted" + which + "*"});
    }
    return c;
}

struct Row {
    std::string figure, platform, game, baseline, ratio, target, met;
};

std::string fixed(double v, int decimals)
{
    if (std::isnan(v))
        return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string ratioText(double a, double b) { return b > 0 && !std::isnan(a) ? fixed(a / b, 3) : "-"; }

void addRows(std::vector<Row> &rows, const std::string &platform, const Measured &m)
{
    auto g = [&](const char *key) { return median(m.game.count(key) ? m.game.at(key) : std::vector<double>{}); };
    auto f = [&](const char *key) { return median(m.floor.count(key) ? m.floor.at(key) : std::vector<double>{}); };
    // NaN (a figure not measured) compares false: say "-" rather than "NO" then.
    auto yes = [](bool ok) { return std::string(ok ? "yes" : "NO"); };
    auto met = [&](double figure, bool ok) { return std::isnan(figure) ? std::string("-") : yes(ok); };
    auto count = [&](const Samples &s, const char *key) { return s.count(key) ? s.at(key).size() : size_t(0); };

    const double paintG = g("first_paint_ms"), paintF = f("first_paint_ms");
    rows.push_back({"start to first paint, ms (n=" + std::to_string(count(m.game, "first_paint_ms")) + ")", platform,
                    fixed(paintG, 1), fixed(paintF, 1) + " floor", ratioText(paintG, paintF), "ratio <= 1.10",
                    met(paintG / paintF, paintG / paintF <= 1.10)});
    const double rssG = g("rss_kb") / 1024, rssF = f("rss_kb") / 1024;
    rows.push_back({"resident memory settled, MiB", platform, fixed(rssG, 1), fixed(rssF, 1) + " floor",
                    ratioText(rssG, rssF), "ratio <= 1.03", met(rssG / rssF, rssG / rssF <= 1.03)});
    const double cardG = g("card_rss_kb") / 1024;
    rows.push_back({"  the same with the score card open, MiB", platform, fixed(cardG, 1), fixed(rssF, 1) + " floor",
                    ratioText(cardG, rssF), "ratio <= 1.06", met(cardG / rssF, cardG / rssF <= 1.06)});
    const double hwmG = g("hwm_kb") / 1024, hwmF = f("hwm_kb") / 1024;
    rows.push_back({"peak resident memory, MiB", platform, fixed(hwmG, 1), fixed(hwmF, 1) + " floor",
                    ratioText(hwmG, hwmF), "ratio <= 1.10", met(hwmG / hwmF, hwmG / hwmF <= 1.10)});
    const double idleG = g("idle_cpu_percent"), idleF = f("idle_cpu_percent");
    rows.push_back({"idle CPU, % of a core (n=" + std::to_string(count(m.game, "idle_cpu_percent")) + ")", platform,
                    fixed(idleG, 4), fixed(idleF, 4) + " floor", ratioText(idleG, idleF), "< 0.1 %",
                    met(idleG, idleG < 0.1)});
    // The board ticks every five seconds: 0.2 a second of the allowance is the tick's.
    const double wakeG = g("idle_wakeups_per_s"), wakeF = f("idle_wakeups_per_s");
    rows.push_back({"idle wake-ups per second", platform, fixed(wakeG, 2), fixed(wakeF, 2) + " floor",
                    ratioText(wakeG, wakeF), "<= floor + 0.2 tick + 1",
                    met(wakeG + wakeF, wakeG <= wakeF + 0.2 + 1.0)});
    const double shakeWallG = g("shake_real_wall_s"), shakeWallS = g("shake_spin_wall_s");
    rows.push_back({"shake wall, s (n=" + std::to_string(count(m.game, "shake_real_wall_s")) + ")", platform,
                    fixed(shakeWallG, 3), fixed(shakeWallS, 3) + " spin", ratioText(shakeWallG, shakeWallS),
                    "ratio <= 1.05", met(shakeWallG / shakeWallS, shakeWallG / shakeWallS <= 1.05)});
    const double shakeCpuG = g("shake_real_cpu_s"), shakeCpuS = g("shake_spin_cpu_s");
    rows.push_back({"shake CPU, s", platform, fixed(shakeCpuG, 4), fixed(shakeCpuS, 3) + " spin",
                    ratioText(shakeCpuG, shakeCpuS), "ratio <= 0.03",
                    met(shakeCpuG / shakeCpuS, shakeCpuG / shakeCpuS <= 0.03)});
    const double waitWallG = g("wait_real_wall_s"), waitWallS = g("wait_spin_wall_s");
    rows.push_back({"2 s wait wall, s", platform, fixed(waitWallG, 4), fixed(waitWallS, 4) + " spin",
                    ratioText(waitWallG, waitWallS), "(ends on time)", "-"});
    const double waitCpuG = 100 * g("wait_real_cpu_s") / waitWallG;
    const double waitCpuS = 100 * g("wait_spin_cpu_s") / waitWallS;
    rows.push_back({"2 s wait CPU, % of a core", platform, fixed(waitCpuG, 4), fixed(waitCpuS, 1) + " spin",
                    ratioText(waitCpuG, waitCpuS), "< 1 %", met(waitCpuG, waitCpuG < 1.0)});
}

void addCountRows(std::vector<Row> &rows, const std::string &platform, const Counts &c)
{
    auto millions = [](double v) { return fixed(v / 1e6, 2); };
    auto met = [](double ratio, double most) {
        return std::isnan(ratio) ? std::string("-") : std::string(ratio <= most ? "yes" : "NO");
    };
    rows.push_back({"instructions to settle, M (callgrind)", platform, millions(c.game), millions(c.floor) + " floor",
                    ratioText(c.game, c.floor), "ratio <= 1.05", met(c.game / c.floor, 1.05)});
    rows.push_back({"shake instructions, M (callgrind)", platform, millions(c.shakeReal),
                    millions(c.shakeSpin) + " spin", ratioText(c.shakeReal, c.shakeSpin), "ratio <= 0.03",
                    met(c.shakeReal / c.shakeSpin, 0.03)});
}

void printTable(const std::vector<Row> &rows)
{
    const Row head{"figure (medians)", "platform", "game", "baseline", "ratio", "target", "met"};
    std::vector<size_t> width(7, 0);
    auto cells = [](const Row &r) {
        return std::vector<std::string>{r.figure, r.platform, r.game, r.baseline, r.ratio, r.target, r.met};
    };
    for (const Row &r : rows) {
        const auto c = cells(r);
        for (size_t i = 0; i < c.size(); ++i)
            width[i] = std::max(width[i], c[i].size());
    }
    const auto h = cells(head);
    for (size_t i = 0; i < h.size(); ++i)
        width[i] = std::max(width[i], h[i].size());
    auto line = [&](const std::vector<std::string> &c) {
        std::string text;
        for (size_t i = 0; i < c.size(); ++i) {
            std::string cell = c[i];
            cell.resize(width[i], ' ');
            text += (i ? "  " : "") + cell;
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        std::printf("%s\n", text.c_str());
    };
    line(h);
    std::string rule;
    for (size_t i = 0; i < width.size(); ++i)
        rule += std::string(width[i], '-') + (i + 1 < width.size() ? "  " : "");
    std::printf("%s\n", rule.c_str());
    std::string last;
    for (const Row &r : rows) {
        if (!last.empty() && r.platform != last)
            std::printf("\n");
        last = r.platform;
        line(cells(r));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--game")
            s.game = value;
        else if (key == "--floor")
            s.floor = value;
        else if (key == "--log")
            s.log = value;
        else if (key == "--valgrind")
            s.valgrind = value;
        else if (key == "--counts")
            s.counts = value;
        else if (key == "--counts-only")
            s.countsOnly = value != "0";
        else if (key == "--starts")
            s.starts = std::max(1, std::stoi(value));
        else if (key == "--runs")
            s.runs = std::max(0, std::stoi(value));
        else if (key == "--rounds")
            s.rounds = std::max(1, std::stoi(value));
        else if (key == "--idle")
            s.idle = std::max(1.0, std::stod(value));
        else if (key == "--platforms") {
            s.platforms.clear();
            std::stringstream list(value);
            for (std::string p; std::getline(list, p, ',');)
                s.platforms.push_back(p);
        }
    }
    if (s.game.empty() || s.floor.empty()) {
        std::fprintf(stderr, "usage: bench_compare --game PATH --floor PATH [options]\n");
        return 2;
    }
    const bool counting = !s.valgrind.empty() && !s.counts.empty() && !s.platforms.empty();
    std::vector<Row> rows;
    if (counting)
        addCountRows(rows, s.platforms.front(), countAll(s, s.platforms.front()));
    for (const std::string &platform : s.platforms) {
        if (s.countsOnly)
            break;
        std::fprintf(stderr, "measuring on %s\n", platform.c_str());
        addRows(rows, platform, measure(s, platform));
    }
    if (s.countsOnly)
        std::printf("\nRolla against the plainest Qt window (floor) and a busy-spin wait (spin), counted in "
                    "instructions\n\n");
    else
        std::printf("\nRolla against the plainest Qt window (floor) and a busy-spin wait (spin): %d+%d starts, "
                    "%d idle runs of %.0f s, %d shakes and waits a run\n\n",
                    s.starts, s.runs, s.runs, s.idle, s.rounds);
    printTable(rows);
    if (counting)
        std::printf("\nInstructions: callgrind, from exec until the window has painted and settled (the figure\n"
                    "start-up is judged by), and one shake against one busy-spin shake (under callgrind the spin\n"
                    "runs slower, so it spins fewer times: that ratio is an upper bound). Profiles for\n"
                    "callgrind_annotate: %s/callgrind.*.out\n",
                    s.counts.c_str());
    if (s.countsOnly)
        return 0;
    std::printf("\nfloor: bench_floor, the same window in plain Qt Widgets; spin: the same work in the same game\n"
                "process with a wait that spins on processEvents. Wake-ups are voluntary context switches of\n"
                "all threads; the board's tick every five seconds accounts for 0.2 a second.\n");
    return 0;
}
