// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/Platform.h"
#include "rules/Random.h"

#include <QPointer>
#include <QWidget>
#include <QStringList>
#include <memory>

namespace rolla {

class QtMessageBoxes final : public MessageBoxes {
public:
    int show(const QString &text, const QString &caption, int flags) override;
    int showFor(const QString &text, const QString &caption, int flags, double seconds) override;

    // Room in a title bar beside the title: the frame's icon and its buttons, in pixels.
    static constexpr int TitleBarRoom = 120;
    // How wide a box must be for the window manager to show `title` whole (never wider than the
    // screen of `box`).
    static int widthForTitle(const QWidget *box, const QString &title);

private:
    int showBox(const QString &text, const QString &caption, int flags, double seconds);
    // The window the last box belonged to.
    QPointer<QWidget> m_lastOwner;
};

// Plays wave files with the system's sound service. On Linux and macOS the back end is the module
// rolla_sound (Qt Multimedia, one cached sound effect per file), opened at the first play so that
// no audio library is loaded before the first shake: linked plainly, Qt Multimedia with its audio
// and network libraries would take the start's time and the settled memory past what the game
// allows itself (bench/run measures both; bench/MEASUREMENTS.md has the figures).
class QtSound final : public Sound {
public:
    // backEndFolders: where to look for the module, in order; empty means where the game keeps it
    // (installed beside the libraries, or beside the program in the build tree).
    explicit QtSound(QStringList backEndFolders = {});
    ~QtSound() override;
    bool play(const QString &fileName, std::uint32_t flags) override;
    void beep() override;

    // Opens the back end now rather than at the first play; false when it cannot be found, and the
    // game then plays without sound.
    bool openBackEnd();

private:
    struct BackEnd;
    std::unique_ptr<BackEnd> m_backEnd;
};

class QtClock final : public Clock {
public:
    float timeOfDay() override;
    double monotonic() override;
    void sleepFor(double seconds) override;
};

class QtRandom final : public Random {
public:
    void seed(float seed) override;
    double next() override;

private:
    SeededRandom m_generator;
};

class QtEventPump final : public EventPump {
public:
    // Waits shorter than this (in seconds) sleep outside the event loop; see waitUntil.
    static constexpr double ShortWait = 0.005;

    explicit QtEventPump(Clock &clock);
    void processEvents() override;
    void waitUntil(double deadline) override;

private:
    Clock &m_clock;
};

class QtTerminator final : public Terminator {
public:
    void endNow() override;
};

// The Qt services in one place, as main.cpp hands them to the windows.
class QtPlatform {
public:
    explicit QtPlatform(QStringList soundFolders = {});
    Platform &platform() { return m_platform; }

private:
    QtMessageBoxes m_messages;
    QtSound m_sound;
    QtClock m_clock;
    QtRandom m_random;
    QtEventPump m_events{m_clock};
    QtTerminator m_terminator;
    Platform m_platform;
};

} // namespace rolla
