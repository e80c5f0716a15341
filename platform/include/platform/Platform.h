// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's seam to the machine: message boxes, sound, beep, clock, random numbers, the event pump
// and the immediate end of the program. Each is a small interface with a Qt implementation
// (app/QtPlatform) and a scripted one for tests (tests/support/ScriptedPlatform).

#include <QString>
#include <cstdint>

namespace rolla {

// Message-box flags are sums of a button set and an icon; the results are the button chosen.
namespace MsgBoxFlags {
constexpr int OkOnly = 0;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
} // namespace MsgBoxFlags

namespace MsgBoxResult {
constexpr int Ok = 1;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgBoxResult

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button chosen. An empty caption shows the program's title.
    virtual int show(const QString &text, const QString &caption, int flags) = 0;
    // The same box, closing by itself after `seconds` as if its first button were chosen: for a
    // box the computer's play brings up, which nobody need answer.
    virtual int showFor(const QString &text, const QString &caption, int flags, double seconds)
    {
        (void)seconds;
        return show(text, caption, flags);
    }
};

class Sound {
public:
    virtual ~Sound() = default;
    // Starts a wave file by name; flags 1 plays it asynchronously. Returns whether it started.
    virtual bool play(const QString &fileName, std::uint32_t flags) = 0;
    virtual void beep() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, with fractions: the seed of the random generator.
    virtual float timeOfDay() = 0;
    // Seconds on a clock that never jumps back: the one waits are measured on.
    virtual double monotonic() = 0;
    // Sleeps the thread for `seconds` of the monotonic clock, handling no events; none or a
    // negative time returns at once.
    virtual void sleepFor(double seconds) = 0;
};

class Random {
public:
    virtual ~Random() = default;
    virtual void seed(float seed) = 0;
    // Uniform on [0, 1).
    virtual double next() = 0;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Lets every pending window event run, then returns.
    virtual void processEvents() = 0;
    // Handles window events until the monotonic clock reaches `deadline`, without spinning: as
    // they come, or, for a wait of a few milliseconds, once at its start. May return early only if
    // it cannot wait; the caller loops on the clock.
    virtual void waitUntil(double deadline) = 0;
};

class Terminator {
public:
    virtual ~Terminator() = default;
    // Ends the program at once: every window goes, no closing handler runs.
    virtual void endNow() = 0;
};

// The set of services a window is handed.
struct Platform {
    MessageBoxes &messages;
    Sound &sound;
    Clock &clock;
    Random &random;
    EventPump &events;
    Terminator &terminator;

    // A random integer in 0 to n - 1, always floor(n x r).
    int randomBelow(int n) const;
    // Re-seeds the generator from the time-of-day clock.
    void randomize() const;
};

} // namespace rolla
