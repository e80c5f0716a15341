// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's message boxes as the toolkit really shows them: wide enough for their titles, and
// belonging to the window they answer. Runs at scale 1 and, as tst_messageboxes_scale2, at 2.

#include "rules/GameState.h"
#include "platform/QtPlatform.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "scripted/ScriptedPlatform.h"
#include "views/Jokes.h"
#include "views/MainFormView.h"
#include "views/controls/Form.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace rolla;
using rolla::testing::ShownBox;

namespace {

// Takes down every box the game asks for, answering as a player who says No and OK.
class RecordingBoxes final : public MessageBoxes {
public:
    QList<ShownBox> boxes;
    int show(const QString &text, const QString &caption, int flags) override
    {
        boxes.append({text, caption, flags});
        return (flags & 0x7) == MsgBoxFlags::YesNo ? MsgBoxResult::No : MsgBoxResult::Ok;
    }
};

// A box as the toolkit showed it.
struct SeenBox {
    QString title;
    int width = 0;
    QWidget *owner = nullptr;
};

// Runs `showing`, and closes every box it brings up as soon as the box is on the screen, noting
// what it looked like.
QList<SeenBox> watchBoxes(const std::function<void()> &showing)
{
    QList<SeenBox> seen;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.append({box->windowTitle(), box->width(), box->parentWidget()});
        box->done(QMessageBox::No);
    });
    poll.start();
    showing();
    return seen;
}

// Every box the game shows, as it asks for them: both joke ladders, and the table's own boxes
// (leaving, End Turn with no row chosen, the winner).
QList<ShownBox> everyBoxOfTheGame()
{
    RecordingBoxes ladders;
    for (int step = 0; step <= ui::LastJokeStep; ++step) {
        ui::showStopJoke(ladders, step, nullptr);
        ui::showShakerJoke(ladders, step);
    }
    QList<ShownBox> all = ladders.boxes;

    testing::GameTable table;
    rolla::testing::choose(table.view.mnuExit);
    table.table.startGame({QStringLiteral("Ann")});
    table.table.pressEndTurn();
    PlayerRecord &ann = table.state.Players[0];
    for (Category c : AllCategories)
        ann.used(c) = True;
    ann.ChanceUsed = False;
    table.table.shake();
    table.table.book(QStringLiteral("Chance"));
    all += table.platform.boxes;
    return all;
}

} // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void everyBoxIsWideEnoughForItsWholeTitle()
    {
        const QList<ShownBox> boxes = everyBoxOfTheGame();
        QVERIFY(boxes.size() > 2 * (ui::LastJokeStep + 1));
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();

        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QtMessageBoxes messages;
        for (const ShownBox &asked : boxes) {
            const QList<SeenBox> seen = watchBoxes([&] { messages.show(asked.text, asked.caption, asked.flags); });
            QCOMPARE(seen.size(), 1);
            const QString title = asked.caption.isEmpty() ? QStringLiteral("Rolla") : asked.caption;
            QCOMPARE(seen[0].title, title);
            // The title, and room beside it for the frame's icon and at least two buttons.
            const int wanted = std::min(metrics.horizontalAdvance(title) + 100, screenWidth);
            QVERIFY2(seen[0].width >= wanted,
                     qPrintable(QStringLiteral("\"%1\": %2 px wide, its title needs %3")
                                    .arg(title)
                                    .arg(seen[0].width)
                                    .arg(wanted)));
        }
    }

    void bothBoxesOfAPairBelongToTheWindowTheyAnswer_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("operating system") << 4;
        QTest::newRow("virus") << 5;
    }

    void bothBoxesOfAPairBelongToTheWindowTheyAnswer()
    {
        QFETCH(int, step);
        QWidget table;
        table.show();
        table.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        QtMessageBoxes messages;
        const QList<SeenBox> seen = watchBoxes([&] { ui::showStopJoke(messages, step, nullptr); });
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].owner, &table);
        QCOMPARE(seen[1].owner, &table);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "tst_messageboxes.moc"
