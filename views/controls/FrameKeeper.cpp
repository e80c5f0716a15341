// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/FrameKeeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QTimer>
#include <QWidget>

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
    // The smallest size holds; any larger one the compositor asks for is taken, and undone.
    if (kind == Size::Fixed)
        window->setMinimumSize(size);
    window->resize(size);
    new FrameKeeper(window, kind);
}

void FrameKeeper::keepLaidOut(QWidget *window)
{
    if (!framesAreTheClients()) {
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    window->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    new FrameKeeper(window, Size::Fixed);
}

FrameKeeper::FrameKeeper(QWidget *window, Size kind) : QObject(window), m_window(window), m_kind(kind)
{
    window->installEventFilter(this);
}

bool FrameKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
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
        if (!(window->windowState() & Enlarged) && window->size() != own)
            window->resize(own);
    });
}

} // namespace rolla::ui
