// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The game under sway, a tiling compositor, natively on Wayland and through XWayland
// (run-under-sway starts it): the table floats at its own size instead of being tiled, the open
// Scoring Options list is on the screen, the roster keeps the keys when the compositor focuses the
// table behind it, and the table takes the keys again once the roster has closed. The compositor's
// own tree (swaymsg) tells what it made of the windows, grim shows the screen, and the keys come
// from wtype, a virtual keyboard of the compositor's seat, as a player's keyboard would.

#include "windows/MainForm.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "views/MainFormView.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Lists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace rolla;
using rolla::testing::choose;

namespace {

bool throughXWayland() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Whether sway gives the keys to a window that asks for them; by default it marks it urgent.
bool swayHandsKeysOver() { return qEnvironmentVariable("ROLLA_SWAY_ACTIVATION") == QLatin1String("focus"); }

QByteArray run(const QString &program, const QStringList &arguments, bool *ok = nullptr)
{
    QProcess tool;
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit
        && tool.exitCode() == 0;
    if (ok)
        *ok = finished;
    return tool.readAllStandardOutput();
}

bool swaymsg(const QString &command)
{
    bool ok = false;
    run(QStringLiteral("swaymsg"), {command}, &ok);
    return ok;
}

// How sway names a window of the game in its commands: by its title, among the game's windows.
QString criteria(const QString &title)
{
    const QString exact = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    return throughXWayland() ? QStringLiteral("[class=\"Rolla\" title=\"%1\"]").arg(exact)
                             : QStringLiteral("[app_id=\"io.github.rolla.Rolla\" title=\"%1\"]").arg(exact);
}

struct SwayWindow {
    bool found = false;
    bool floating = false;
    bool focused = false;
    QSize content;
    bool urgent = false;
};

void findWindow(const QJsonObject &node, const QString &title, bool floating, SwayWindow &out)
{
    const bool ours = node.value(QLatin1String("app_id")).toString() == QLatin1String("io.github.rolla.Rolla")
        || node.value(QLatin1String("window_properties")).toObject().value(QLatin1String("class")).toString()
            == QLatin1String("Rolla");
    if (ours && node.value(QLatin1String("name")).toString() == title) {
        const QJsonObject inside = node.value(QLatin1String("window_rect")).toObject();
        out = {true, floating, node.value(QLatin1String("focused")).toBool(),
               QSize(inside.value(QLatin1String("width")).toInt(), inside.value(QLatin1String("height")).toInt()),
               node.value(QLatin1String("urgent")).toBool()};
        return;
    }
    for (const QJsonValue child : node.value(QLatin1String("nodes")).toArray())
        findWindow(child.toObject(), title, false, out);
    for (const QJsonValue child : node.value(QLatin1String("floating_nodes")).toArray())
        findWindow(child.toObject(), title, true, out);
}

// The game's window of that title as sway has it.
SwayWindow swayWindow(const QString &title)
{
    SwayWindow window;
    findWindow(QJsonDocument::fromJson(run(QStringLiteral("swaymsg"),
                                           {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}))
                   .object(),
               title, false, window);
    return window;
}

QImage screenshot()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    bool ok = false;
    run(QStringLiteral("grim"), {file}, &ok);
    return ok ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage grabOf(QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Where `part` shows on `screen`, or (-1, -1).
QPoint placeOf(const QImage &screen, const QImage &part)
{
    auto mismatches = [&](int x, int y, int step, int enough) {
        int n = 0;
        for (int py = 0; py < part.height() && n < enough; py += step)
            for (int px = 0; px < part.width() && n < enough; px += step)
                n += screen.pixel(x + px, y + py) != part.pixel(px, py);
        return n;
    };
    // A few pixels may differ: the text cursor of a field, say.
    const int enough = std::max(8, part.width() * part.height() / 100);
    for (int y = 0; y + part.height() <= screen.height(); ++y)
        for (int x = 0; x + part.width() <= screen.width(); ++x)
            if (mismatches(x, y, 7, 4) < 4 && mismatches(x, y, 1, enough) < enough)
                return {x, y};
    return {-1, -1};
}

// Lets the compositor and the game go on until `done`, for at most five seconds.
bool settles(const std::function<bool()> &done) { return QTest::qWaitFor(done, 5000); }

bool typeKeys(const QStringList &arguments)
{
    bool ok = false;
    run(QStringLiteral("wtype"), arguments, &ok);
    return ok;
}

} // namespace

class SwayTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        rolla::testing::prepareApplication();
        QVERIFY2(qEnvironmentVariableIsSet("SWAYSOCK"), "run under tests/compositor/run-under-sway");
        qInfo("platform %s", qPrintable(QGuiApplication::platformName()));
    }

    void init()
    {
        QVERIFY(openTable());
        QVERIFY(settles([&] { return swayWindow(QStringLiteral("Rolla")).found; }));
    }

    void cleanup() { closeTable(); }

    void theTableFloatsAtItsOwnSize()
    {
        QVERIFY2(swayWindow(QStringLiteral("Rolla")).floating, "sway tiled the table");
        QVERIFY(settles([&] { return swayWindow(QStringLiteral("Rolla")).content == view->frameGeometry().size(); }));
        QCOMPARE(view->size(), view->minimumSize());
    }

    void theScoreCardFloatsBesideTheTable()
    {
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        choose(view->mnuScoreCard);
        QVERIFY(settles([&] { return swayWindow(QStringLiteral("Score Card")).found; }));
        QVERIFY2(swayWindow(QStringLiteral("Score Card")).floating, "sway tiled the score card");
        QVERIFY2(swayWindow(QStringLiteral("Rolla")).floating, "sway tiled the table");
    }

    void theOpenScoringListIsOnTheScreen()
    {
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({6, 6, 6, 2, 1});
        view->Scoring->showPopup();
        QWidget *popup = view->Scoring->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QPoint at(-1, -1);
        QVERIFY2(settles([&] {
                     at = placeOf(screenshot(), grabOf(popup));
                     return at.x() >= 0;
                 }),
                 "the open list is not on the screen");
        qInfo("the open list shows at %d,%d", at.x(), at.y());
        // The list is really open: Down and Return pick from it.
        QTest::keyClick(view->Scoring->view(), Qt::Key_Down);
        QTest::keyClick(view->Scoring->view(), Qt::Key_Return);
        QVERIFY(settles([&] { return !popup->isVisible(); }));
        QCOMPARE(view->Scoring->Text(), QStringLiteral("Twos"));
    }

    // The compositor focuses the table while the roster is up, as a click on the table does; the
    // roster asks for the keys back. sway hands them over only when its configuration says so
    // (focus_on_window_activation focus); by default it marks the roster urgent instead.
    void theRosterKeepsTheKeysWhenTheTableIsFocused()
    {
        bool asked = false, typed = false;
        QString field;
        rolla::testing::duringNextModal([&](QDialog *dialog) {
            auto *roster = qobject_cast<ui::WhosPlayingView *>(dialog);
            QVERIFY(roster);
            const QString title = roster->windowTitle();
            QVERIFY(settles([&] { return swayWindow(title).focused; }));
            QVERIFY(swaymsg(criteria(QStringLiteral("Rolla")) + QStringLiteral(" focus")));
            asked = settles([&] {
                const SwayWindow now = swayWindow(title);
                return swayHandsKeysOver() ? now.focused : now.urgent;
            });
            if (swayHandsKeysOver() && asked) {
                QTest::qWait(200);
                QVERIFY(typeKeys({QStringLiteral("Zed")}));
                typed = settles([&] { return roster->AvailablePlayers->Text().endsWith(QLatin1String("Zed")); });
            }
            field = roster->AvailablePlayers->Text();
            roster->Cancel->click();
        });
        rolla::testing::choose(view->mnuNew);
        // Qt 6.4 on Wayland asks the compositor for nothing when a window wants the keys back: the
        // keys stay on the table, which the roster blocks, until the player clicks the roster.
        if (!throughXWayland())
            QEXPECT_FAIL("", "Qt on Wayland does not ask sway for the keys back", Abort);
        if (!swayHandsKeysOver()) {
            QVERIFY2(asked, "the roster did not ask for the keys back (sway marks a window that asks urgent)");
            qInfo("sway left the keys on the table and marked the roster urgent");
            return;
        }
        QVERIFY2(asked, "the roster did not get the keys back");
        QVERIFY2(typed, qPrintable(field));
    }

    void theTableTakesAltNOnceTheRosterHasClosed()
    {
        rolla::testing::duringNextModal([&](QDialog *dialog) {
            auto *roster = qobject_cast<ui::WhosPlayingView *>(dialog);
            QVERIFY(roster);
            QVERIFY(settles([&] { return swayWindow(roster->windowTitle()).focused; }));
            // The focus moves about while the roster is up.
            QVERIFY(swaymsg(criteria(QStringLiteral("Rolla")) + QStringLiteral(" focus")));
            QTest::qWait(300);
            rolla::testing::Table::type(roster, QStringLiteral("Ann"));
            roster->AddPlayer->click();
            roster->Accept->click();
        });
        rolla::testing::choose(view->mnuNew);
        QCOMPARE(state().GameOn, std::int16_t(1));
        QVERIFY2(settles([&] { return swayWindow(QStringLiteral("Rolla")).focused; }),
                 "sway did not give the table the keys back");
        QTest::qWait(300);
        // Through XWayland the keys reach the window X puts them on. With sway's default
        // focus_on_window_activation, sway focused the table while the roster was up and does
        // not move its focus again when Qt asks, and Qt sends the keys after its own idea of the
        // focus, the roster that is gone.
        const bool lost = throughXWayland() && !swayHandsKeysOver();
        if (throughXWayland()) {
            // The virtual keyboard's keymap that XWayland takes has no Alt, so there the table's
            // key 1 shows that it has the keys: it holds die 1.
            QVERIFY(typeKeys({QStringLiteral("1")}));
            if (lost)
                QEXPECT_FAIL("", "XWayland under sway's default focus_on_window_activation: the keys stay lost", Abort);
            QVERIFY2(settles([&] { return state().Dice[0].Held == True; }), "the key did not reach the table");
            return;
        }
        // Alt+N with no shake yet: End Turn's own answer.
        QVERIFY(typeKeys({QStringLiteral("-M"), QStringLiteral("alt"), QStringLiteral("n"), QStringLiteral("-m"),
                          QStringLiteral("alt")}));
        QVERIFY2(settles([&] { return !platform->boxes.isEmpty(); }), "Alt+N did not reach the table");
        QCOMPARE(platform->boxes.last().text, QStringLiteral("Pick a scoring criteria, stupid!"));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The names the game gives itself, which the compositor knows its windows by.
    QApplication::setApplicationName(QStringLiteral("Rolla"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.rolla.Rolla"));
    SwayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sway.moc"
