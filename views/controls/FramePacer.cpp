// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/FramePacer.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rolla::ui {

FramePacer::FramePacer(QWidget *window, Clock &clock) : QObject(window), m_window(window), m_clock(clock)
{
    m_deferred.setSingleShot(true);
    m_deferred.setTimerType(Qt::PreciseTimer);
    connect(&m_deferred, &QTimer::timeout, this, &FramePacer::paintNow);
    window->installEventFilter(this);
}

int FramePacer::frameMilliseconds() const
{
    // A screen that reports no rate (some virtual ones) is taken as 60 Hz; rates are kept between
    // 30 and 240 Hz so a strange report can neither stall nor flood the painting.
    const double reported = screenRefreshRate();
    const double rate = reported > 0 ? reported : 60.0;
    return static_cast<int>(std::floor(1000.0 / std::clamp(rate, 30.0, 240.0)));
}

double FramePacer::screenRefreshRate() const
{
    const QScreen *screen = m_window->screen();
    return screen ? screen->refreshRate() : 0.0;
}

std::int64_t FramePacer::sinceLastPaint() const
{
    return (std::llround(m_clock.monotonic() * 1e9) - *m_lastPaint) / 1000000;
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    // The window's repaint manager asks for a paint with one UpdateRequest and gathers every
    // change made until it is handled; holding the request back therefore only delays the paint.
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (m_deferred.isActive())
        return true;
    const int frame = frameMilliseconds();
    if (m_lastPaint) {
        const std::int64_t since = sinceLastPaint();
        if (since < frame) {
            m_deferred.start(int(frame - since));
            return true;
        }
    }
    m_lastPaint = std::llround(m_clock.monotonic() * 1e9);
    return false;
}

void FramePacer::paintNow()
{
    m_lastPaint.reset();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
}

} // namespace rolla::ui
