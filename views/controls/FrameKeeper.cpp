// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/FrameKeeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace rolla::ui {

namespace {
constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
}

bool FrameKeeper::framesAreTheClients() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void FrameKeeper::keep(QWidget *window, QSize size, Size kind)
{
    if (!framesAreTheClients()) {
        if (kind == Size::Fixed)
            window->setFixedSize(size);
        else
            window->resize(size);
        return;
    }
    // The smallest size holds, and a fixed window says it has one size, as the largest too, so
    // a tiling compositor floats it; any larger size the compositor asks for all the same is
    // taken, and undone.
    if (kind == Size::Fixed) {
        window->setMinimumSize(size);
        window->setMaximumSize(size);
    }
    window->resize(size);
    new FrameKeeper(window, kind);
}

void FrameKeeper::keepLaidOut(QWidget *window)
{
    if (!framesAreTheClients()) {
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    // The layout sets the smallest size only: the largest is the keeper's, lifted for a maximise.
    window->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    new FrameKeeper(window, Size::Fixed);
}

FrameKeeper::FrameKeeper(QWidget *window, Size kind) : QObject(window), m_window(window), m_kind(kind)
{
    window->installEventFilter(this);
}

void FrameKeeper::watchRequests()
{
    QWindow *handle = m_window->windowHandle();
    if (m_watched == handle || !handle)
        return;
    m_watched = handle;
    // A maximise from Qt's own title bar is asked of the compositor, which then hands the window
    // the screen's size and ends the connection unless the window takes exactly that. The largest
    // size is lifted the moment it is asked, before the compositor answers; it comes back with
    // the window's own size.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (m_kind == Size::Fixed && (state == Qt::WindowMaximized || state == Qt::WindowFullScreen))
            m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    });
}

bool FrameKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
            watchRequests();
            if (m_kind == Size::Fixed && !(m_window->windowState() & Enlarged))
                m_window->setMaximumSize(m_window->minimumSize());
        }
        if (event->type() == QEvent::WindowStateChange)
            stateChanged();
        else if (event->type() == QEvent::Resize)
            resized();
    }
    return false;
}

void FrameKeeper::stateChanged()
{
    const Qt::WindowStates states = m_window->windowState();
    if (!(states & Enlarged)) {
        m_askedForNormal = false;
        return;
    }
    if (m_askedForNormal)
        return;
    m_askedForNormal = true;
    // After the compositor's change is through: the window first takes the size it was given.
    QTimer::singleShot(0, m_window, [window = m_window] { window->setWindowState(window->windowState() & ~Enlarged); });
}

void FrameKeeper::resized()
{
    if (m_kind != Size::Fixed || (m_window->windowState() & Enlarged))
        return;
    QTimer::singleShot(0, m_window, [window = m_window] {
        const QSize own = window->minimumSize();
        if (window->windowState() & Enlarged)
            return;
        if (window->size() != own)
            window->resize(own);
        window->setMaximumSize(own);
    });
}

} // namespace rolla::ui
