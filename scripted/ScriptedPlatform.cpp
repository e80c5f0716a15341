// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripted/ScriptedPlatform.h"

#include <QCoreApplication>
#include <bit>

namespace rolla::testing {

// One object fills all six places of the Platform bundle, so the code under test calls it through
// that while the test reads its logs and fills its queues. Answers and random numbers are taken
// from the front, with a fallback once a queue is empty. Time is the plain number `now`, moved on
// by sleeps and waits, until useRealWaits passes both to a real clock and pump.
ScriptedPlatform::ScriptedPlatform() : m_platform{*this, *this, *this, *this, *this, *this} {}

void ScriptedPlatform::queueFaces(std::initializer_list<int> values)
{
    // floor(6 x r) + 1 = v for r in the middle of v's sixth.
    for (int v : values)
        randoms.push_back((v - 0.5) / 6.0);
}

int ScriptedPlatform::show(const QString &text, const QString &caption, int flags)
{
    return showBox(ShownBox{text, caption, flags});
}

int ScriptedPlatform::showFor(const QString &text, const QString &caption, int flags, double seconds)
{
    return showBox(ShownBox{text, caption, flags, seconds});
}

int ScriptedPlatform::showBox(const ShownBox &box)
{
    const int flags = box.flags;
    // Logged before onBox runs, so the callback finds this box last in the list and can still
    // queue the answer taken below.
    boxes.append(box);
    if (onBox)
        onBox(box);
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return (flags & 0x7) == MsgBoxFlags::YesNo ? MsgBoxResult::No : MsgBoxResult::Ok;
}

bool ScriptedPlatform::play(const QString &fileName, std::uint32_t flags)
{
    sounds.append({fileName, flags});
    return true;
}

void ScriptedPlatform::seed(float value)
{
    seeds.append(value);
    m_generator.seed(std::bit_cast<std::uint32_t>(value));
}

double ScriptedPlatform::next()
{
    ++randomDraws;
    if (!randoms.empty()) {
        const double r = randoms.front();
        randoms.pop_front();
        return r;
    }
    // Some libraries can round this up to exactly 1; the factor keeps it below, so a face of
    // floor(6 r) + 1 never comes out as 7.
    return std::generate_canonical<double, 53>(m_generator) * (1.0 - 1e-12);
}

void ScriptedPlatform::sleepFor(double seconds)
{
    sleeps.append(seconds);
    if (m_realClock)
        m_realClock->sleepFor(seconds);
    else if (seconds > 0)
        now += seconds;
}

void ScriptedPlatform::processEvents() { QCoreApplication::processEvents(); }

void ScriptedPlatform::useRealWaits(Clock &clock, EventPump &events)
{
    m_realClock = &clock;
    m_realEvents = &events;
}

void ScriptedPlatform::waitUntil(double deadline)
{
    ++waits;
    if (m_realEvents) {
        waitLengths.append(deadline - m_realClock->monotonic());
        m_realEvents->waitUntil(deadline);
        return;
    }
    waitLengths.append(deadline - now);
    QCoreApplication::processEvents();
    if (onWait)
        onWait();
    // A sleep during the events or onWait may already have passed the deadline; the clock is not
    // moved back.
    if (now < deadline)
        now = deadline;
}

} // namespace rolla::testing
