// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/QtPlatform.h"

#include "rules/WaveFile.h"
#include "sound/SoundModule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QTime>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#include <mmsystem.h>
#else
#include <QDir>
#include <QLibrary>
#endif

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rolla {

namespace {
// A message box as wide as its title needs. Qt sizes a box by its text alone, and the window
// manager then shortens the title, where many of the game's punchlines are.
class TitledMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *event) override
    {
        // The box sizes itself to its text when it is shown and at every layout request; it is
        // widened after each of them.
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            const int wanted = QtMessageBoxes::widthForTitle(this, windowTitle());
            if (width() < wanted)
                setFixedWidth(wanted);
        }
        return handled;
    }
};
} // namespace

int QtMessageBoxes::widthForTitle(const QWidget *box, const QString &title)
{
    // The window manager's title font is out of reach; the desktop's title font, bold as most
    // title bars draw it, stands in for it.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int wanted = QFontMetrics(font).horizontalAdvance(title) + TitleBarRoom;
    const QScreen *screen = box->screen();
    return screen ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

int QtMessageBoxes::show(const QString &text, const QString &caption, int flags)
{
    return showBox(text, caption, flags, 0);
}

int QtMessageBoxes::showFor(const QString &text, const QString &caption, int flags, double seconds)
{
    return showBox(text, caption, flags, seconds);
}

int QtMessageBoxes::showBox(const QString &text, const QString &caption, int flags, double seconds)
{
    // The box belongs to the active window. Right after another box closes no window is active
    // for a moment, so the second box of a pair belongs to the window the first one did.
    QWidget *owner = QApplication::activeWindow();
    if (owner)
        m_lastOwner = owner;
    else
        owner = m_lastOwner;
    TitledMessageBox box(owner);
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral("Rolla") : caption);
    // Plain text: a player's name or a question holding markup is shown as written, not obeyed.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (flags & 0x70) {
    case MsgBoxFlags::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxFlags::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxFlags::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxFlags::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if (seconds > 0)
        QTimer::singleShot(int(seconds * 1000), &box, [&box] {
            if (QAbstractButton *first = box.buttons().value(0))
                first->click();
        });
    if ((flags & 0x7) == MsgBoxFlags::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MsgBoxResult::Yes : MsgBoxResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgBoxResult::Ok;
}

struct QtSound::BackEnd {
    QStringList folders;
#ifndef Q_OS_WIN
    bool opened = false;
    QLibrary library;
    const RollaSoundModule *module = nullptr;
#endif
};

QtSound::QtSound(QStringList backEndFolders) : m_backEnd(std::make_unique<BackEnd>())
{
    m_backEnd->folders = std::move(backEndFolders);
}

QtSound::~QtSound()
{
#ifndef Q_OS_WIN
    // The module stays loaded to the end of the process; only its sound effects are let go.
    if (m_backEnd->module)
        m_backEnd->module->release();
#endif
}

bool QtSound::openBackEnd()
{
#ifdef Q_OS_WIN
    return true;
#else
    BackEnd &b = *m_backEnd;
    if (b.opened)
        return b.module != nullptr;
    b.opened = true;
    QStringList folders = b.folders;
    if (folders.isEmpty()) {
        // Only folders relative to the program itself: an installed game finds its own module,
        // never one from the working folder or the library path.
        const QDir program(QCoreApplication::applicationDirPath());
        folders = {program.filePath(QStringLiteral(ROLLA_SOUND_RELATIVE)), program.path()};
    }
    for (const QString &folder : std::as_const(folders)) {
        // QLibrary adds the platform's prefix and suffix (librolla_sound.so, .dylib, ...).
        b.library.setFileName(QDir(folder).filePath(QStringLiteral("rolla_sound")));
        if (!b.library.load())
            continue;
        const auto factory = reinterpret_cast<RollaSoundFactory>(b.library.resolve(ROLLA_SOUND_FACTORY));
        b.module = factory ? factory() : nullptr;
        if (b.module && b.module->play && b.module->release)
            return true;
        b.module = nullptr;
        b.library.unload();
    }
    qWarning("Rolla: no sound module (rolla_sound) in %s; playing without sound",
             qPrintable(folders.join(QStringLiteral(", "))));
    return false;
#endif
}

bool QtSound::play(const QString &fileName, std::uint32_t flags)
{
#ifdef Q_OS_WIN
    return sndPlaySoundA(fileName.toLocal8Bit().constData(), flags) != FALSE;
#else
    Q_UNUSED(flags) // sound effects always play asynchronously
    // A missing file (or a pipe or device: not a file) skips the call before any back end is
    // opened.
    const QFileInfo file(fileName);
    if (!file.isFile() || file.size() > LargestWave || !openBackEnd())
        return false;
    const QString path = file.absoluteFilePath();
    return m_backEnd->module->play(reinterpret_cast<const char16_t *>(path.utf16()), path.size(), file.size(),
                                   file.lastModified().toMSecsSinceEpoch());
#endif
}

void QtSound::beep() { QApplication::beep(); }

float QtClock::timeOfDay() { return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f; }

double QtClock::monotonic()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

void QtClock::sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void QtRandom::seed(float seed) { m_generator.seed(seed); }

double QtRandom::next() { return m_generator.next(); }

QtEventPump::QtEventPump(Clock &clock) : m_clock(clock)
{
#ifdef Q_OS_LINUX
    // The kernel may let a sleep overrun by its timer slack (50 us by default); the shake's 500
    // waits of 2 ms would add that up to a noticeable delay.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

void QtEventPump::processEvents() { QCoreApplication::processEvents(); }

void QtEventPump::waitUntil(double deadline)
{
    const double remaining = deadline - m_clock.monotonic();
    if (remaining <= 0)
        return;
    if (remaining < ShortWait) {
        // A wait this short (a shake's 2 ms steps) handles what is pending and sleeps the rest:
        // one poll and one sleep, where an event loop would poll four or five times. An event
        // arriving meanwhile waits at most this long, which no player can notice.
        QCoreApplication::processEvents();
        m_clock.sleepFor(deadline - m_clock.monotonic());
        return;
    }
    // A longer wait sleeps in the event loop, so clicks and timers are handled as they come; a
    // precise single-shot timer ends it. Its interval is rounded down, so it never wakes past the
    // deadline; the caller comes back for the rest.
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(remaining * 1000.0));
    loop.exec();
}

void QtTerminator::endNow()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

QtPlatform::QtPlatform(QStringList soundFolders)
    : m_sound(std::move(soundFolders)), m_platform{m_messages, m_sound, m_clock, m_random, m_events, m_terminator}
{}

} // namespace rolla
