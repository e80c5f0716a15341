// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The platform layer for tests: scripted message-box answers, a fixed sequence of random numbers,
// a recorded list of sounds, beeps and exits, and a clock the test moves. A wait returns at once
// after letting pending events run, with the clock moved to its deadline.

#include "platform/Platform.h"

#include <QList>
#include <deque>
#include <functional>
#include <random>

namespace rolla::testing {

struct ShownBox {
    QString text;
    QString caption; // as given: empty means the program's title
    int flags = 0;
    double closesAfter = 0; // seconds; 0 for a box that waits for its answer
};

struct PlayedSound {
    QString fileName;
    std::uint32_t flags = 0;
};

class ScriptedPlatform final : MessageBoxes, Sound, Clock, Random, EventPump, Terminator {
public:
    ScriptedPlatform();
    const Platform &platform() const { return m_platform; }

    // Message boxes: every box shown, in order. Each takes the next scripted answer; without one, an
    // OK box answers OK and a Yes/No box answers No. `onBox` runs while the box is up.
    QList<ShownBox> boxes;
    std::deque<int> answers;
    std::function<void(const ShownBox &)> onBox;

    QList<PlayedSound> sounds;
    int beeps = 0;
    int exits = 0;

    // Random numbers: the scripted ones first, then a seeded generator's. Seeds are recorded.
    std::deque<double> randoms;
    QList<float> seeds;
    int randomDraws = 0;
    // Queues the draws that make a shake of free dice show `values` (1 to 6), die by die.
    void queueFaces(std::initializer_list<int> values);

    // The clocks. Waits move `now` to their deadline; `timeOfDayNow` is what seeding reads.
    double now = 1000.0;
    float timeOfDayNow = 43200.0f;
    int waits = 0;
    // The length of every wait, in the order they began: what each Pause was asked for.
    QList<double> waitLengths;
    // Every sleep asked of the clock, in order; a sleep moves `now` on by its length.
    QList<double> sleeps;
    // Runs inside every wait, after pending events: the place to act "during" an animation.
    std::function<void()> onWait;
    // From now on waits are real: measured on `clock` and spent in `events` (the game's own
    // pump), for a test of what a player meets during a wait. Still counted and recorded.
    void useRealWaits(Clock &clock, EventPump &events);

private:
    int show(const QString &text, const QString &caption, int flags) override;
    int showFor(const QString &text, const QString &caption, int flags, double seconds) override;
    int showBox(const ShownBox &box);
    bool play(const QString &fileName, std::uint32_t flags) override;
    void beep() override { ++beeps; }
    float timeOfDay() override { return timeOfDayNow; }
    double monotonic() override { return m_realClock ? m_realClock->monotonic() : now; }
    void sleepFor(double seconds) override;
    void seed(float value) override;
    double next() override;
    void processEvents() override;
    void waitUntil(double deadline) override;
    void endNow() override { ++exits; }

    Clock *m_realClock = nullptr;
    EventPump *m_realEvents = nullptr;
    std::mt19937 m_generator{12345};
    Platform m_platform;
};

} // namespace rolla::testing
