// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripted/NextModal.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace rolla::testing {

// Polls with a zero-interval timer on the event loop until a visible modal dialog is up, then
// passes it to the action once.
void onNextModal(std::function<void(QDialog *)> action)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped first, since an event loop run by the action would otherwise fire this again.
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

} // namespace rolla::testing
