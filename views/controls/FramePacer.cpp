// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rolla::ui {

FramePacer::FramePacer(QWidget *window) : QObject(window), m_window(window)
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
    const QScreen *screen = m_window->screen();
    const qreal rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return static_cast<int>(std::floor(1000.0 / std::clamp(rate, 30.0, 240.0)));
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
    if (m_lastPaint.isValid() && m_lastPaint.elapsed() < frame) {
        m_deferred.start(int(frame - m_lastPaint.elapsed()));
        return true;
    }
    m_lastPaint.start();
    return false;
}

void FramePacer::paintNow()
{
    m_lastPaint.invalidate();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
}

} // namespace rolla::ui
