// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/Form.h"

#include "views/Fonts.h"
#include "views/Twips.h"
#include "views/controls/Controls.h"
#include "views/controls/FocusRing.h"
#include "views/controls/FrameKeeper.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QPushButton>

namespace rolla::ui {

namespace {
Qt::WindowFlags flagsFor(Form::Frame frame)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame != Form::Frame::NoControlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}
} // namespace

Form::Form(QWidget *parent, Frame frame, const QString &title, int clientWidthTwips, int clientHeightTwips)
    : QDialog(parent, flagsFor(frame)), m_frame(frame)
{
    installFocusRing();
    setWindowTitle(title);
    setFont(defaultFont());
    setSizeGripEnabled(false);
    // Resizing a sizable frame moves no control: they keep their places.
    FrameKeeper::keep(this, twipsSize(clientWidthTwips, clientHeightTwips),
                      frame == Frame::Sizable ? FrameKeeper::Size::Sizable : FrameKeeper::Size::Fixed);
}

bool Form::showModal()
{
    // While it is up, the window keeps the keys: when the window system hands them to the window
    // behind it (a click there), it asks for them back.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QMetaObject::Connection keeper = connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, this, [this, owner](QWindow *focus) {
            if (owner && focus && focus == owner->windowHandle() && isVisible())
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (isVisible())
                            activateWindow();
                    },
                    Qt::QueuedConnection);
        });
    const bool accepted = exec() == QDialog::Accepted;
    disconnect(keeper);
    // The window it was shown over takes the keys again, also where no window manager hands
    // them back.
    if (owner)
        owner->activateWindow();
    if (m_unloaded) {
        deleteLater();
        return false;
    }
    return accepted;
}

void Form::hideAccepted()
{
    setResult(QDialog::Accepted);
    hide();
}

void Form::centreOnScreen() { ui::centreOnScreen(this); }

void Form::setCancelButton(QPushButton *button) { m_cancelButton = button; }

void Form::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_frame == Frame::NoControlBox) {
        closedWithoutCloseBox();
        return;
    }
    Form_Unload();
    m_unloaded = true;
    hide();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks the button that has the focus, and nothing when the focus is elsewhere:
        // no button is the window's default.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        reject();
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void Form::reject()
{
    if (m_cancelButton && m_cancelButton->isEnabled() && m_cancelButton->isVisible())
        m_cancelButton->click();
}

} // namespace rolla::ui
