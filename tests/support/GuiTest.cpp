#include "support/GuiTest.h"

#include "ui/Fonts.h"
#include "ui/Pictures.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace rolla::testing {

void prepareApplication()
{
    ui::installFontSubstitutes();
    QApplication::setQuitOnLastWindowClosed(false);
}

void clickThroughWindow(QWidget *target, QPoint pos, bool doubleClick)
{
    QWidget *top = target->window();
    const QPoint inWindow = target->mapTo(top, pos);
    if (doubleClick)
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, inWindow);
    else
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, inWindow);
}

QWidget *widgetAt(QWidget *target, QPoint pos)
{
    QWidget *top = target->window();
    return top->childAt(target->mapTo(top, pos));
}

void onNextModal(std::function<void(QDialog *)> action)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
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
    onNextModal([steps = std::move(steps), ran](QDialog *dialog) {
        if (ran)
            *ran = true;
        steps(dialog);
        const bool stillUp = dialog->isVisible();
        if (stillUp)
            dialog->hide();
        QVERIFY2(!stillUp, "the round did not end its modal showing");
    });
}

} // namespace rolla::testing
