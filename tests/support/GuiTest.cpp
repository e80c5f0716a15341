// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GuiTest.h"

#include "views/Fonts.h"
#include "views/Pictures.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace rolla::testing {

QStringList entries(const ui::ComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->ListCount(); ++i)
        list << box->List(i);
    return list;
}

QStringList entries(const ui::ListBox *box)
{
    QStringList list;
    for (int i = 0; i < box->ListCount(); ++i)
        list << box->List(i);
    return list;
}

void typeKeys(QWidget *target, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units and is sent as one key event.
        // For "a" followed by an emoji, size 3, the steps are i = 0 with length 1, then i = 1 with
        // length 2, and the loop ends at 3.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (character.at(0).unicode() < 0x80)
            QTest::keyClick(target, character.at(0).toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, character, Qt::NoModifier);
        // Skips the second half of a pair; the loop's own ++i covers the first.
        i += length - 1;
    }
}

void prepareApplication()
{
    ui::installFontSubstitutes();
    QApplication::setQuitOnLastWindowClosed(false);
}

void choose(ui::MenuEntry *entry)
{
    // Triggering only queues the handler; sending this entry's posted calls at once runs it before
    // choose() returns.
    entry->action()->trigger();
    QCoreApplication::sendPostedEvents(entry, QEvent::MetaCall);
}

void clickThroughWindow(QWidget *target, QPoint pos, bool doubleClick)
{
    QWidget *top = target->window();
    // The point is converted to window coordinates: (10, 10) in a control lying at (30, 40)
    // becomes (40, 50). The window must have been shown, as windowHandle() is null before a native
    // window exists.
    const QPoint inWindow = target->mapTo(top, pos);
    if (doubleClick)
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, inWindow);
    else
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, inWindow);
}

QWidget *widgetAt(QWidget *target, QPoint pos)
{
    QWidget *top = target->window();
    // Null when no child lies at that point.
    return top->childAt(target->mapTo(top, pos));
}

std::unique_ptr<QWidget> cornerOwnerWindow()
{
    auto owner = std::make_unique<QWidget>();
    owner->setWindowIcon(ui::Pictures::mainIcon());
    owner->setGeometry(0, 0, 120, 90);
    owner->show();
    if (!QTest::qWaitForWindowExposed(owner.get()))
        owner.reset();
    return owner;
}

void duringNextModal(std::function<void(QDialog *)> steps, bool *ran)
{
    // `ran` is kept as a pointer and written when the window comes up, so the caller's variable
    // must live until then.
    onNextModal([steps = std::move(steps), ran](QDialog *dialog) {
        if (ran)
            *ran = true;
        steps(dialog);
        const bool stillUp = dialog->isVisible();
        // Hidden before the check, because a failing QVERIFY2 returns at once and would leave the
        // modal loop running.
        if (stillUp)
            dialog->hide();
        QVERIFY2(!stillUp, "the round did not end its modal showing");
    });
}

} // namespace rolla::testing
