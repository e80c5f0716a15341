// Runs real five-dice shakes on the real main window and prints their wall and CPU time, beside
// the same shakes with a busy-spin wait, measured in the same run, and the two ratios.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_shake [rounds]

#include "Probe.h"
#include "SpinningPump.h"
#include "app/GameState.h"
#include "app/QtPlatform.h"
#include "core/MainForm.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using bench::SpinningPump;

// Plays nothing and opens no audio device, so sound costs stay out of both windows' figures.
class SilentSound final : public rolla::Sound {
public:
    bool play(const QString &, std::uint32_t) override { return false; }
    void beep() override {}
};

struct Figures {
    double wall = 0, cpu = 0;
};

// Resets the shared game state before the clocks start, so that each shake begins with three rolls
// left and no die held, whatever the previous one left behind.
Figures shakeOnce(rolla::MainForm &form)
{
    rolla::GameState &g = rolla::game();
    g.GameOn = 1;
    g.Turn.RollsLeft = 3;
    for (auto &die : g.Dice)
        die.Held = rolla::False;
    QElapsedTimer wall;
    const double cpu0 = bench::cpuSeconds();
    wall.start();
    form.Shaker_Click();
    // Braced initialisers run left to right, so wall time is read before CPU time and the second
    // reading does not lengthen the first.
    return {double(wall.nsecsElapsed()) / 1e9, bench::cpuSeconds() - cpu0};
}

// Takes a copy, so sorting leaves the caller's samples in order. The list must not be empty; an
// even count gives the upper middle, so four samples yield the third smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    rolla::ui::installFontSubstitutes();
    // Text that is not a number becomes 0 and is raised to 1, so median always has a sample.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    rolla::QtMessageBoxes messages;
    SilentSound sound;
    rolla::QtClock clock;
    rolla::QtRandom random;
    rolla::QtEventPump sleeping(clock);
    SpinningPump spinning(clock);
    rolla::QtTerminator terminator;
    // The two platforms differ only in their event pump, so the wait is what the comparison
    // measures.
    const rolla::Platform eventLoopWait{messages, sound, clock, random, sleeping, terminator};
    const rolla::Platform busySpin{messages, sound, clock, random, spinning, terminator};

    rolla::MainForm sleeper(eventLoopWait);
    rolla::MainForm spinner(busySpin);
    sleeper.show();
    spinner.show();
    // Handles the pending show and paint events now, before the first timed shake.
    QCoreApplication::processEvents();

    std::vector<double> wallSleep, cpuSleep, wallSpin, cpuSpin;
    for (int i = 0; i < rounds; ++i) { // in turn, so both see the same machine load
        const Figures s = shakeOnce(sleeper);
        wallSleep.push_back(s.wall);
        cpuSleep.push_back(s.cpu);
        const Figures b = shakeOnce(spinner);
        wallSpin.push_back(b.wall);
        cpuSpin.push_back(b.cpu);
    }
    const double ws = median(wallSleep), cs = median(cpuSleep);
    const double wb = median(wallSpin), cb = median(cpuSpin);
    std::printf("five-dice shake, median of %d rounds\n", rounds);
    std::printf("%-22s %10s %10s\n", "", "wall s", "cpu s");
    std::printf("%-22s %10.3f %10.3f\n", "event-loop wait", ws, cs);
    std::printf("%-22s %10.3f %10.3f\n", "busy-spin wait", wb, cb);
    // Event-loop figure over busy-spin figure: 0.03 s against 1.00 s of CPU prints 0.030. The
    // targets are only printed; a miss still exits with 0.
    std::printf("wall ratio %.3f (target <= 1.05), cpu ratio %.3f (target <= 0.05)\n", ws / wb, cs / cb);
    return 0;
}
