// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The baseline every wait is measured against: the plainest busy wait, which lets events run, reads
// the clock, and again, until the deadline.

#include "platform/Platform.h"

#include <QCoreApplication>

namespace bench {

class SpinningPump final : public rolla::EventPump {
public:
    explicit SpinningPump(rolla::Clock &clock) : m_clock(clock) {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void waitUntil(double deadline) override
    {
        while (m_clock.monotonic() < deadline)
            QCoreApplication::processEvents();
    }

private:
    rolla::Clock &m_clock;
};

} // namespace bench
