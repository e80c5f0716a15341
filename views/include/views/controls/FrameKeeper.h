// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Keeps a window at its own size and out of the maximised and full-screen states, where the
// window system does not.
//
// On X11, Windows and macOS the window manager honours a fixed size and the missing minimise and
// maximise boxes. On Wayland the compositor leaves the title bar to the client, and Qt's own title
// bar offers minimise and maximise on every window, whatever its flags. A maximised window there
// must take exactly the size the compositor hands it, or the compositor ends the connection, and
// the game with it. So on Wayland a window takes any size the compositor asks for, and asks back
// at once for its normal state and its own size. A fixed window tells the compositor its one size
// as its smallest and its largest, so that a tiling compositor floats it.

#include <QObject>
#include <QSize>

class QWidget;

namespace rolla::ui {

class FrameKeeper : public QObject {
    Q_OBJECT
public:
    enum class Size { Fixed, Sizable };

    // Gives `window` the size `size` (fixed, or a starting size for a sizable frame) and keeps it.
    static void keep(QWidget *window, QSize size, Size kind);
    // The same for a window whose layout decides its size.
    static void keepLaidOut(QWidget *window);

    // True where the window system may maximise any window: Qt's Wayland platform.
    static bool framesAreTheClients();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FrameKeeper(QWidget *window, Size kind);
    void stateChanged();
    void resized();
    void watchRequests();

    QWidget *m_window;
    QObject *m_watched = nullptr;
    Size m_kind;
    // Set while a request for the normal state is on its way; a compositor that maximises the
    // window again all the same is left to it rather than asked again and again.
    bool m_askedForNormal = false;
};

} // namespace rolla::ui
