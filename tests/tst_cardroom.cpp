// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The score card on the screen sizes and scales players have: beside the centred table it never
// covers the table with up to four players, and with eight it leaves the dice, the cup, Scoring
// Options and End Turn free; every row of the card is on the screen. Where the screen leaves no
// room beside the table, the card takes at most half the screen and leaves the dice free.
//
// The screen is given in ROLLA_CARD_SCREEN as WIDTHxHEIGHT@SCALE, in the screen's own pixels. On
// the offscreen platform the program makes that screen itself; on X11 (tests/wm/run-under-openbox)
// the X server has that size, Qt runs at that scale, and the frames are the window manager's own,
// read from the X server (xwininfo and the frame extents the window manager sets).

#include "windows/MainForm.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "support/Table.h"
#include "views/MainFormView.h"
#include "views/ScoreCardView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

using namespace rolla;

namespace {

struct ScreenSetup {
    int width = 1280;
    int height = 1024;
    qreal scale = 1;
};

ScreenSetup screenSetup()
{
    ScreenSetup setup;
    const QString given = qEnvironmentVariable("ROLLA_CARD_SCREEN");
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@([\\d.]+)$")).match(given);
    if (m.hasMatch()) {
        setup.width = m.captured(1).toInt();
        setup.height = m.captured(2).toInt();
        setup.scale = m.captured(3).toDouble();
    }
    return setup;
}

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QString run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// The outer frame of a top-level window as the window manager has it, in Qt's
// device-independent pixels.
QRect realFrame(QWidget *window)
{
    if (!onX11())
        return window->frameGeometry();
    const QString id = QString::number(window->winId());
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    auto number = [&](const char *label) {
        const QRegularExpression pattern(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
    const QString extents = run(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (m.hasMatch())
        client.adjust(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
    const qreal scale = window->devicePixelRatioF();
    return QRect(qRound(client.x() / scale), qRound(client.y() / scale), qRound(client.width() / scale),
                 qRound(client.height() / scale));
}

QRect globalRect(QWidget *control) { return QRect(control->mapToGlobal(QPoint(0, 0)), control->size()); }

QString show(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class CardRoomTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    ui::ScoreCardView *card() const { return form->loadedScoreCard(); }

    // The room beside the centred table, as the window manager has placed it.
    int roomBeside() const
    {
        const QRect area = view->screen()->availableGeometry();
        const QRect tableFrame = realFrame(view);
        return std::max(area.right() - tableFrame.right(), tableFrame.left() - area.left());
    }

    // Waits until the window manager has put the window where it stays.
    static QRect settledFrame(QWidget *window)
    {
        QRect last = realFrame(window);
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(onX11() ? 100 : 10);
            const QRect now = realFrame(window);
            if (now == last && i >= 2)
                break;
            last = now;
        }
        return last;
    }

private slots:
    void initTestCase()
    {
        rolla::testing::prepareApplication();
        const ScreenSetup setup = screenSetup();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        qInfo("screen %dx%d at %g: %s in device-independent pixels", setup.width, setup.height, setup.scale,
              qPrintable(show(screen)));
        QCOMPARE(screen.width(), qRound(setup.width / setup.scale));
        QCOMPARE(screen.height(), qRound(setup.height / setup.scale));
    }

    void init()
    {
        QVERIFY(openTable());
        // A player opens the card once the table is up, its frame drawn.
        if (onX11())
            QVERIFY(QTest::qWaitFor([&] { return !view->windowHandle()->frameMargins().isNull(); }));
        // ... and, as far as the window manager tells it, the program knows where it is. (Qt
        // may go on taking the table a title bar lower than it is: the card must cope with that.)
        const QRect placed = settledFrame(view);
        auto near = [](const QRect &a, const QRect &b) {
            return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1
                && std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
        };
        if (!QTest::qWaitFor([&] { return near(view->frameGeometry(), placed); }, 3000))
            qInfo("the program takes the table for %s; it is at %s", qPrintable(show(view->frameGeometry())),
                  qPrintable(show(placed)));
    }

    void cleanup() { closeTable(); }

    void theCardLeavesTheTablesControlsFree_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("longNames");
        for (int players : {1, 4, 8}) {
            QTest::addRow("%d players", players) << players << false;
            QTest::addRow("%d players, long names", players) << players << true;
        }
    }

    void theCardLeavesTheTablesControlsFree()
    {
        QFETCH(int, players);
        QFETCH(bool, longNames);
        QStringList names;
        for (int p = 0; p < players; ++p)
            names << (longNames ? QString(NameLength - 2, QLatin1Char('W'))
                              + QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0'))
                                : QStringLiteral("Player %1").arg(p + 1));
        table->startGame(names);
        table->shakeTo({6, 6, 6, 2, 1});
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(QTest::qWaitFor([&] { return card() && card()->isVisible(); }));
        QVERIFY(QTest::qWaitForWindowExposed(card()));

        const QRect area = view->screen()->availableGeometry();
        const QRect tableFrame = settledFrame(view);
        const QRect cardFrame = settledFrame(card());
        const int room = roomBeside();
        qInfo("room beside the table %d; table %s, card %s", room, qPrintable(show(tableFrame)),
              qPrintable(show(cardFrame)));
        const QString where = show(cardFrame) + QStringLiteral(" beside ") + show(tableFrame)
            + QStringLiteral(" (card %1x%2, at most %3x%4)")
                  .arg(card()->width())
                  .arg(card()->height())
                  .arg(card()->mostClientSize().width())
                  .arg(card()->mostClientSize().height());
        QVERIFY2(area.contains(cardFrame), qPrintable(where));

        const bool roomy = room >= ui::ScoreCardView::NarrowestWidth;
        QList<QWidget *> controls{view->Scoring, view->EndIt, view->Shaker};
        for (QWidget *die : view->Die)
            controls << die;
        if (!roomy) {
            // No room: at most half the screen, at its edge, the dice free.
            QVERIFY2(cardFrame.width() <= area.width() / 2 + 1, qPrintable(where));
            for (QWidget *die : view->Die)
                QVERIFY2(!cardFrame.intersects(globalRect(die)), qPrintable(where));
        } else if (players <= 4) {
            QVERIFY2(!cardFrame.intersects(tableFrame), qPrintable(where));
        } else {
            for (QWidget *control : controls)
                QVERIFY2(!cardFrame.intersects(globalRect(control)),
                         qPrintable(control->objectName() + QLatin1Char(' ') + where));
        }

        // Every row of the card is on the screen, inside the card's view, not scrolled away.
        QHeaderView *rows = card()->Card->verticalHeader();
        const QRect seen = globalRect(card()->Scroll->viewport()).intersected(area);
        for (int r = 0; r < ui::ScoreCardView::RowCount; ++r) {
            const QRect section(rows->viewport()->mapToGlobal(QPoint(0, rows->sectionViewportPosition(r))),
                                QSize(rows->width(), rows->sectionSize(r)));
            QVERIFY2(seen.contains(section),
                     qPrintable(QStringLiteral("row %1 at %2, seen %3").arg(r).arg(show(section), show(seen))));
        }
        // The first player's column is in view; the others are a scroll away at most.
        const QRect first(
            card()->Card->viewport()->mapToGlobal(card()->Card->visualItemRect(card()->Card->item(0, 0)).topLeft()),
            card()->Card->visualItemRect(card()->Card->item(0, 0)).size());
        QVERIFY2(seen.contains(first), qPrintable(show(first)));
        // Long names that differ only at the end still differ in the headers, cut in the middle.
        if (longNames && players > 1) {
            QSet<QString> shown;
            const QHeaderView *top = card()->Card->horizontalHeader();
            for (int c = 0; c < players; ++c)
                shown << top->fontMetrics().elidedText(names[c], Qt::ElideMiddle, top->sectionSize(c) - 8);
            QCOMPARE(int(shown.size()), players);
            QCOMPARE(top->textElideMode(), Qt::ElideMiddle);
        }
    }
};

int main(int argc, char *argv[])
{
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/rolla-screen-XXXXXX.json"));
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const ScreenSetup setup = screenSetup();
        if (!config.open())
            return 1;
        config.write(QStringLiteral(R"({ "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": %1,
            "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })")
                         .arg(setup.width)
                         .arg(setup.height)
                         .toUtf8());
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
        // The scale a desktop sets for Qt, as on X11.
        qputenv("QT_SCALE_FACTOR", QByteArray::number(setup.scale));
    }
    QApplication app(argc, argv);
    CardRoomTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cardroom.moc"
