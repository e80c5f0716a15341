// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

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
    explicit FramePacer(QWidget *window);

    // The shortest time between two paints, from the window's screen refresh rate.
    int frameMilliseconds() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintNow();

    QWidget *m_window;
    QElapsedTimer m_lastPaint;
    QTimer m_deferred;
};

} // namespace rolla::ui
