// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The real game, started as app/main.cpp starts it (the same application settings, rolla::QtPlatform
// and MainForm), measured as bench_floor is: first paint, memory once settled, an idle stretch before
// the first game. Then it times real five-dice shakes and the two-second wait after a booking, each
// beside the same work with a busy-spin wait, in turn in the same process.
//
//   cd build-bench/play && QT_QPA_PLATFORM=offscreen ../bench/bench_game [--t0=NS] [--idle=S] [--rounds=N]

#include "Probe.h"
#include "SpinningPump.h"
#include "rules/GameState.h"
#include "platform/Pause.h"
#include "platform/QtPlatform.h"
#include "windows/MainForm.h"
#include "views/Fonts.h"
#include "views/MainFormView.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>

namespace {

using bench::SpinningPump;

struct Timing {
    double wall, cpu;
};

template <class Work>
Timing timed(Work work)
{
    const double cpu0 = bench::cpuSeconds(), wall0 = bench::monotonic();
    work();
    return {bench::monotonic() - wall0, bench::cpuSeconds() - cpu0};
}

Timing shake(rolla::MainForm &form, rolla::GameState &g)
{
    g.GameOn = 1;
    g.Turn.RollsLeft = 3;
    for (auto &die : g.Dice)
        die.Held = rolla::False;
    return timed([&] { form.Shaker_Click(); });
}

// The same shake under two names, so that callgrind can count the real one or the busy-spin one
// alone (--toggle-collect='*shakeCountedReal*').
[[gnu::noipa]] Timing shakeCountedReal(rolla::MainForm &form, rolla::GameState &g) { return shake(form, g); }
[[gnu::noipa]] Timing shakeCountedSpin(rolla::MainForm &form, rolla::GameState &g) { return shake(form, g); }

void print(const char *key, const Timing &t)
{
    bench::print((std::string(key) + "_wall_s").c_str(), t.wall);
    bench::print((std::string(key) + "_cpu_s").c_str(), t.cpu);
}

// The shakes and waits, real and busy-spin in turn so both see the same machine load. The busy-spin
// window shares the real platform's sound, clock and random numbers and differs only in its wait; it
// stands beside the real one, not over it, so both repaint on screen.
void measureWaits(rolla::QtPlatform &real, rolla::MainForm &realForm, rolla::GameState &realState, int rounds)
{
    rolla::Platform &p = real.platform();
    SpinningPump spinning(p.clock);
    const rolla::Platform spin{p.messages, p.sound, p.clock, p.random, spinning, p.terminator};
    rolla::GameState spinState;
    auto spinForm = std::make_unique<rolla::MainForm>(spin, spinState);
    spinForm->view().move(0, 0);
    spinForm->show();
    QCoreApplication::processEvents();
    // The first shake of a run opens the sound back end, once: not what a shake costs.
    shake(realForm, realState);
    shake(*spinForm, spinState);
    for (int i = 0; i < rounds; ++i) {
        print("shake_real", shakeCountedReal(realForm, realState));
        print("shake_spin", shakeCountedSpin(*spinForm, spinState));
        print("wait_real", timed([&] { rolla::Pause(p, 2.0f); }));
        print("wait_spin", timed([&] { rolla::Pause(spin, 2.0f); }));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::Options options = bench::parseOptions(argc, argv);
    const double start = bench::processStart(options);

    // Each run starts as a first start, in settings of its own: the player's (or an earlier run's,
    // which --card leaves with the card open) would bring the card back at start-up.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));

    // From here to app.exec() as app/main.cpp, with the probe on the main window before it shows.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rolla"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.rolla.Rolla"));
    QApplication::setQuitOnLastWindowClosed(false);
    rolla::ui::installFontSubstitutes();

    rolla::GameState state;
    rolla::QtPlatform platform({QStringLiteral(ROLLA_SOUND_BUILD_DIR)});
    rolla::MainForm mainForm(platform.platform(), state);
    bench::print("widgets", double(mainForm.view().findChildren<QWidget *>().size()));
    bench::FirstPaint probe(&mainForm.view(), start, options, [&] {
        if (options.card) {
            mainForm.mnuScoreCard_Click();
            bench::stayIdle(1.0);
            bench::print("card_rss_kb", double(bench::statusKb("VmRSS")));
            if (options.smaps)
                bench::writeSmaps();
        }
        if (options.idleSeconds > 0)
            bench::measureIdle(options.idleSeconds);
        if (options.rounds > 0)
            measureWaits(platform, mainForm, state, options.rounds);
        QCoreApplication::exit(0); // not quit(): that would close the windows, and the game asks first
    });
    mainForm.show();
    return app.exec();
}
