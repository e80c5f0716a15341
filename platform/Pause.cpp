// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Pause.h"

#include "platform/Platform.h"

#include <cmath>

namespace rolla {

void Pause(const Platform &platform, float Seconds)
{
    // Measured on the monotonic clock, so a wait across midnight or a clock change ends on time.
    const double end = platform.clock.monotonic() + Seconds;
    while (platform.clock.monotonic() < end)
        platform.events.waitUntil(end);
}

int Platform::randomBelow(int n) const { return static_cast<int>(std::floor(n * random.next())); }

void Platform::randomize() const { random.seed(clock.timeOfDay()); }

} // namespace rolla
