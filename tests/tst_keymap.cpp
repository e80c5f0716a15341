// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The one key map: every key of every window in one table, which the README and the score card
// show, which the windows' own shortcuts and access keys are held to, and in which no key has two
// jobs in one window.

#include "windows/frmWakDice.h"
#include "windows/MainForm.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "views/AboutForm.h"
#include "views/KeyMap.h"
#include "views/MainFormView.h"
#include "views/PopQuizView.h"
#include "views/ScoreCardView.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Controls.h"

#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>

using namespace rolla;

namespace {

// Holds one shared key table against the places that show or use it: the README, a list in a
// window, and the shortcuts, mnemonics and key handler of real windows. Map text is split into
// single keys and QKeySequence values become portable text, so both sides meet as plain strings
// such as "Alt+A". Each test and data row gets a new GameTable from init, and cleanup destroys it,
// so no window state carries over. For the game table and the dialogs the check goes from the real
// key to the map; the Wak-A-Die test goes both ways for the keys it tries.
QString shown(const QKeySequence &keys) { return keys.toString(QKeySequence::PortableText); }

// Every single key the map gives a window.
QStringList keysOfWindow(const QString &window)
{
    // Repeated keys stay in the list, because the uniqueness test counts them.
    QStringList keys;
    for (const ui::KeyMapEntry &entry : ui::keysOf(window))
        keys << ui::singleKeys(entry.keys);
    return keys;
}

// The access keys of the buttons of a window: "Alt+A" for "&Add to game".
QStringList accessKeys(QWidget *window)
{
    // The search goes through nested children too. A button text without an ampersand gives an
    // empty sequence and is left out.
    QStringList keys;
    for (ui::Button *button : window->findChildren<ui::Button *>())
        if (const QKeySequence mnemonic = QKeySequence::mnemonic(button->text()); !mnemonic.isEmpty())
            keys << shown(mnemonic);
    return keys;
}

} // namespace

class KeyMapTest : public QObject {
    Q_OBJECT

    std::unique_ptr<rolla::testing::GameTable> fixture;

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }
    void init()
    {
        // Runs before every test and data row; a failed check here keeps the test itself from
        // running.
        fixture = std::make_unique<rolla::testing::GameTable>();
        QVERIFY(fixture->isReady());
        QVERIFY(fixture->addShippedQuestions());
    }
    void cleanup() { fixture.reset(); }

    void everyRowBelongsToAWindowAndNoKeyHasTwoJobsInOne()
    {
        for (const ui::KeyMapEntry &entry : ui::keyMap()) {
            // An entry with an unlisted window name would be passed over by the loop below, which
            // goes by the list of windows.
            QVERIFY2(ui::KeyWindows().contains(entry.window), qPrintable(entry.window));
            QVERIFY(!entry.keys.isEmpty() && !entry.does.isEmpty());
        }
        for (const QString &window : ui::KeyWindows()) {
            const QStringList keys = keysOfWindow(window);
            QVERIFY2(!keys.isEmpty(), qPrintable(window));
            // Entries "1 to 3" and "2" in one window would give "2" twice and fail. The same key
            // in two different windows is fine.
            for (const QString &key : keys)
                QVERIFY2(keys.count(key) == 1, qPrintable(window + QStringLiteral(": ") + key));
        }
    }

    void singleKeysSplitListsAndRanges_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("single");
        QTest::newRow("one") << "Ctrl+R" << QStringList{QStringLiteral("Ctrl+R")};
        QTest::newRow("list") << "Space, Enter" << QStringList{QStringLiteral("Space"), QStringLiteral("Enter")};
        // A range includes both of its ends.
        QTest::newRow("range") << "1 to 3"
                               << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    }

    void singleKeysSplitListsAndRanges()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, single);
        QCOMPARE(ui::singleKeys(keys), single);
    }

    void theReadmeShowsTheKeyMap()
    {
        // The path is fixed at build time, so the working directory of the test does not matter.
        QFile readme(QStringLiteral(ROLLA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
        const qsizetype header = lines.indexOf(QStringLiteral("| Window | Keys | What they do |"));
        QVERIFY(header >= 0);
        QStringList rows;
        // Starts two lines down to pass the header and the Markdown separator, and stops at the
        // first line that is not a table row.
        for (qsizetype i = header + 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i)
            rows << lines[i];
        QStringList expected;
        // Filling all three places in one call keeps a "%2" inside an entry's text from being
        // replaced. Order counts as well as wording.
        for (const ui::KeyMapEntry &entry : ui::keyMap())
            expected << QStringLiteral("| %1 | %2 | %3 |").arg(entry.window, entry.keys, entry.does);
        QCOMPARE(rows, expected);
    }

    void theScoreCardListsTheKeyMap()
    {
        QWidget *card = fixture->showWindow(QStringLiteral("Score Card"));
        QVERIFY(card);
        // The cast is not checked at run time, so the name shown above must belong to a
        // ScoreCardView.
        QTableWidget *keys = static_cast<ui::ScoreCardView *>(card)->Keys;
        QList<ui::KeyMapEntry> listed;
        // The card's rows must follow this order: window by window, then entry by entry.
        for (const QString &window : ui::CardKeyWindows())
            listed << ui::keysOf(window);
        QCOMPARE(keys->rowCount(), int(listed.size()));
        for (int row = 0; row < keys->rowCount(); ++row) {
            QCOMPARE(keys->item(row, 0)->text(), listed[row].keys);
            // Only the end is compared, so the cell may have other text before the description.
            QVERIFY(keys->item(row, 1)->text().endsWith(listed[row].does));
        }
    }

    void theTablesKeysAreInTheMap()
    {
        ui::MainFormView &view = fixture->view;
        const QStringList mapped = keysOfWindow(QStringLiteral("Game table"));
        // Shortcuts are read from the objects that carry them, access keys from the ampersand in a
        // button text or menu title.
        QStringList real{shown(view.ShakeKey->key()), shown(view.mnuScoreCard->action()->shortcut()),
                         shown(QKeySequence::mnemonic(view.EndIt->text())),
                         shown(QKeySequence::mnemonic(view.mnuGame->title())),
                         shown(QKeySequence::mnemonic(view.Info->title()))};
        for (QShortcut *hold : view.HoldKey)
            real << shown(hold->key());
        for (const QString &key : real)
            QVERIFY2(mapped.contains(key), qPrintable(key));
    }

    void eachDialogsAccessKeysAreInTheMap_data()
    {
        // The name that opens a window and its name in the map can differ, as "roster" and "Who's
        // gonna play?" do.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mapped");
        QTest::newRow("roster") << "roster"
                                << "Who's gonna play?";
        QTest::newRow("Pop Quiz") << "Pop Quiz"
                                  << "Pop Quiz";
        QTest::newRow("About") << "About"
                               << "About Rolla";
    }

    void eachDialogsAccessKeysAreInTheMap()
    {
        QFETCH(QString, window);
        QFETCH(QString, mapped);
        QWidget *shownWindow = fixture->showWindow(window);
        QVERIFY(shownWindow);
        const QStringList keys = keysOfWindow(mapped);
        for (const QString &key : accessKeys(shownWindow))
            QVERIFY2(keys.contains(key), qPrintable(key));
    }

    void wakADieTakesTheKeysTheMapGivesItAndNoOther()
    {
        frmWakDice &round = fixture->form.wakDice();
        const QStringList keys = keysOfWindow(QStringLiteral("Wak-A-Die"));
        // The names are spelled as the map spells them, so Key_Return stands beside "Enter".
        const struct {
            Qt::Key key;
            const char *name;
        } candidates[] = {{Qt::Key_1, "1"},         {Qt::Key_2, "2"},          {Qt::Key_3, "3"},
                          {Qt::Key_4, "4"},         {Qt::Key_5, "5"},          {Qt::Key_6, "6"},
                          {Qt::Key_Space, "Space"}, {Qt::Key_Return, "Enter"}, {Qt::Key_A, "A"}};
        // Equality tests both directions: a mapped key must be taken and an unmapped one refused.
        // All candidates go to the same round, one after another.
        for (const auto &c : candidates)
            QCOMPARE(round.Form_KeyDown(c.key, Qt::NoModifier, false), keys.contains(QLatin1String(c.name)));
    }
};

QTEST_MAIN(KeyMapTest)
#include "tst_keymap.moc"
