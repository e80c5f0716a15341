// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

class QWidget;

namespace rolla {
class Clock;
}

namespace rolla::ui {

// Keeps a window from painting more often than its screen refreshes. A shake changes a die every
// two milliseconds; the screen shows one picture in eight of those, so each paint and flush past
// the first in a frame is work nobody sees. Changes in between are gathered and painted together
// at the start of the next frame, never dropped: the last picture always reaches the screen within
// one frame of being set. A window that has been still paints at once.
// Without it a shake's CPU comes to the limit the game allows itself (bench/run measures it;
// bench/MEASUREMENTS.md has the figures).
class FramePacer : public QObject {
    Q_OBJECT
public:
    // Times the paints on `clock`, the one the game's waits are measured on.
    FramePacer(QWidget *window, Clock &clock);

    // The shortest time between two paints, from the window's screen refresh rate.
    int frameMilliseconds() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The rate the window's screen reports, in Hz; 0 when it reports none.
    virtual double screenRefreshRate() const;

private:
    void paintNow();
    // Milliseconds since the last paint, counted down from nanoseconds as a monotonic timer does.
    std::int64_t sinceLastPaint() const;

    QWidget *m_window;
    Clock &m_clock;
    // When the last paint began, in nanoseconds on the clock; none once a held-back paint is let go.
    std::optional<std::int64_t> m_lastPaint;
    // A child of the pacer: the held-back paint's timer.
    QTimer m_deferred{this};
};

} // namespace rolla::ui
