// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What bench_floor and bench_game measure the same way inside their own process: the time from the
// process's start to the main window's first paint, the resident memory once shown and settled, and
// the CPU time and wake-ups of an idle stretch. Each figure is printed as one "key value" line on
// standard output for bench_compare to collect.
//
// Arguments both programs take:
//   --t0=NS      CLOCK_MONOTONIC in nanoseconds just before the launcher started the process; without
//                it the start comes from /proc/self/stat (10 ms steps)
//   --idle=S     seconds to stay idle after settling (0: none)
//   --rounds=N   bench_game only: shakes and two-second waits to time (0: none)
//   --smaps      also write the settled resident memory by mapping (file, heap, other anonymous) to
//                standard error, largest first, to see where the memory goes
//   --card       bench_game only: once settled, open the score card and give the resident memory
//                again when it has settled (card_rss_kb)
//   --settled-exit  end the process at once when it has settled (after the memory figures), with no
//                idle stretch and no teardown: what an instruction count under callgrind then holds
//                is the work from exec to a painted, settled window

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

namespace bench {

inline double clockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double monotonic() { return clockSeconds(CLOCK_MONOTONIC); }
// CPU time of every thread of the process.
inline double cpuSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }

struct Options {
    double t0 = -1; // monotonic seconds at the launch, or -1
    double idleSeconds = 0;
    int rounds = 0;
    bool smaps = false;
    bool settledExit = false;
    bool card = false;
};

inline Options parseOptions(int argc, char *argv[])
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strncmp(a, "--t0=", 5) == 0)
            o.t0 = double(std::strtoll(a + 5, nullptr, 10)) / 1e9;
        else if (std::strncmp(a, "--idle=", 7) == 0)
            o.idleSeconds = std::atof(a + 7);
        else if (std::strncmp(a, "--rounds=", 9) == 0)
            o.rounds = std::atoi(a + 9);
        else if (std::strcmp(a, "--smaps") == 0)
            o.smaps = true;
        else if (std::strcmp(a, "--settled-exit") == 0)
            o.settledExit = true;
        else if (std::strcmp(a, "--card") == 0)
            o.card = true;
    }
    return o;
}

// The process's start on the monotonic clock, from the launcher's stamp or else from the kernel's
// start time (jiffies since boot, which CLOCK_BOOTTIME counts too).
inline double processStart(const Options &o)
{
    if (o.t0 >= 0)
        return o.t0;
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return monotonic();
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces; starttime is the
    // 22nd field, the 20th after the name.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return monotonic();
    const double started = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    return monotonic() - (clockSeconds(CLOCK_BOOTTIME) - started);
}

// A field of /proc/self/status in kB (VmRSS, VmHWM), or -1.
inline long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Writes the resident kB of each mapped file, of the heap and of the other anonymous mappings.
inline void writeSmaps()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    QMap<QByteArray, long> rss;
    QByteArray current;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 5 && f[0].contains('-') && !line.endsWith(':')) { // a mapping's head line
            current = f.size() >= 6 ? f[5] : QByteArrayLiteral("[anonymous]");
        } else if (line.startsWith("Rss:") && f.size() >= 2) {
            rss[current] += f[1].toLong();
        }
    }
    QList<std::pair<long, QByteArray>> sorted;
    for (auto it = rss.cbegin(); it != rss.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (const auto &[kb, name] : sorted)
        if (kb > 0)
            std::fprintf(stderr, "smaps %6ld kB %s\n", kb, name.constData());
}

inline void print(const char *key, double value)
{
    std::printf("%s %.6f\n", key, value);
    std::fflush(stdout);
}

// Runs the event loop for `seconds`, as the program would while nobody touches it.
inline void stayIdle(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Prints the idle stretch's CPU share of one core and its wake-ups a second: the voluntary context
// switches of all threads (getrusage sums them), each one a sleep that ended.
inline void measureIdle(double seconds)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const double cpu0 = cpuSeconds(), wall0 = monotonic();
    stayIdle(seconds);
    const double cpu = cpuSeconds() - cpu0, wall = monotonic() - wall0;
    getrusage(RUSAGE_SELF, &after);
    print("idle_cpu_percent", 100.0 * cpu / wall);
    print("idle_wakeups_per_s", double(after.ru_nvcsw - before.ru_nvcsw) / wall);
    print("idle_involuntary_per_s", double(after.ru_nivcsw - before.ru_nivcsw) / wall);
    // Which threads woke, for the write-up: name and voluntary switches over the whole life.
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    print("threads", double(tasks.size()));
    for (const QString &task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                std::fprintf(stderr, "thread %s voluntary switches %s\n", comm.readAll().trimmed().constData(),
                             line.mid(24).trimmed().constData());
    }
}

// Catches the first paint of a window and runs the rest of the measurement from the event loop.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget *window, double start, const Options &options, std::function<void()> then)
        : m_start(start), m_smaps(options.smaps), m_exit(options.settledExit), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            print("first_paint_ms", 1000.0 * (monotonic() - m_start));
            watched->removeEventFilter(this);
            // After the whole frame is painted and flushed, let the window settle a second, then
            // measure.
            QTimer::singleShot(1000, this, [this] {
                print("rss_kb", double(statusKb("VmRSS")));
                print("hwm_kb", double(statusKb("VmHWM")));
                if (m_smaps)
                    writeSmaps();
                if (m_exit) {
                    std::fflush(nullptr);
                    _exit(0);
                }
                m_then();
            });
        }
        return false;
    }

private:
    double m_start;
    bool m_smaps;
    bool m_exit;
    std::function<void()> m_then;
    bool m_seen = false;
};

} // namespace bench
