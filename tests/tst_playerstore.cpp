// The known-players file through real files: what a load takes from "Rolla.DAT", what a save writes
// back, the 100-name limit, the code page, and saves that fail without losing the old file or a name.

#include "formats/AnsiCodec.h"
#include "app/GameState.h"
#include "roster/PlayerStore.h"
#include "roster/frmWhosPlaying.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "support/RosterFixture.h"
#include "support/ScriptedPlatform.h"
#include "support/Table.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Lists.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <random>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rolla;
using rolla::testing::ActingAsNobody;
using rolla::testing::ScriptedPlatform;
using rolla::testing::entries;
using rolla::testing::numberedNames;
using rolla::testing::playerFile;
using rolla::testing::writePlayerFile;

namespace {

const QString FileName = QStringLiteral("Rolla.DAT");

QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n'))
        if (!line.isEmpty())
            lines << QString::fromLatin1(line.chopped(1));
    return lines;
}

} // namespace

class PlayerStoreTest : public QObject, rolla::testing::RosterFixture {
    Q_OBJECT

    // What the working directory holds: a failed save leaves no temporary file behind.
    static QStringList folder()
    {
        return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    void setFolderWritable(bool on)
    {
        QFile::Permissions p = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther;
        if (on)
            p |= QFile::WriteOwner;
        QVERIFY(QFile::setPermissions(scratch->path(), p));
    }

    // Closes the dialog through its close box, which saves, and loads a new one from the file.
    [[nodiscard]] bool reopen()
    {
        dialog->close();
        roster.reset();
        return open();
    }

    void addKnown(const QString &name)
    {
        type(name);
        QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
    }

    void accept() { QTest::mouseClick(dialog->Accept, Qt::LeftButton); }

    void verifyNotSavedBox(const rolla::testing::ShownBox &box)
    {
        QCOMPARE(box.text, playerFileNotSavedMessage());
        QCOMPARE(box.caption, QStringLiteral("Rolla"));
        QCOMPARE(box.flags, 48);
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init() { QVERIFY(openFixture()); }

    void cleanup()
    {
        PlayerStore::setSaveFault({});
        setFolderWritable(true);
        closeFixture();
    }

    // Loading.

    void withoutAFileTheListStartsEmptyAndTheFirstAcceptCreatesIt()
    {
        QVERIFY(open());
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        QVERIFY(platform->boxes.isEmpty());
        QVERIFY(!QFile::exists(FileName));
        addKnown(QStringLiteral("Ann"));
        accept();
        QCOMPARE(playerFile(), QByteArray("Ann\r\n"));
        QVERIFY(platform->boxes.isEmpty());
    }

    void anEmptyFileGivesAnEmptyListWithoutAMessage()
    {
        writePlayerFile(QByteArray());
        QVERIFY(open());
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        QVERIFY(platform->boxes.isEmpty());
    }

    void upToOneHundredNamesLoadWhole_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("ninety-nine") << 99;
        QTest::newRow("exactly one hundred") << 100;
    }

    void upToOneHundredNamesLoadWhole()
    {
        QFETCH(int, count);
        const QByteArray bytes = numberedNames(count, 3);
        writePlayerFile(bytes);
        QVERIFY(open());
        QCOMPARE(entries(dialog->AvailablePlayers), linesOf(bytes));
        QVERIFY(platform->boxes.isEmpty());
    }

    void moreThanOneHundredLinesLoadTheFirstHundredAfterSayingHeyOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one hundred and one") << 101;
        QTest::newRow("two hundred") << 200;
    }

    void moreThanOneHundredLinesLoadTheFirstHundredAfterSayingHeyOnce()
    {
        QFETCH(int, count);
        const QByteArray bytes = numberedNames(count, 3);
        writePlayerFile(bytes);
        QVERIFY(open());
        QCOMPARE(entries(dialog->AvailablePlayers), linesOf(numberedNames(100, 3)));
        QCOMPARE(platform->boxes.size(), 1);
        const rolla::testing::ShownBox &box = platform->boxes.first();
        QCOMPARE(box.text, QStringLiteral("Rolla has found more than 100 (100?!?!?) players in your datafile! "
                                          "Whoa! If we were to keep loading, a system hang would occur. "
                                          "Rolla will load the first 100 entries."));
        QCOMPARE(box.caption, QStringLiteral("Hey!"));
        QCOMPARE(box.flags, 48);
    }

    void theHeyBoxComesWithTheFirstHundredAlreadyInTheList()
    {
        writePlayerFile(numberedNames(101, 3));
        int listedDuringTheBox = -1;
        platform->onBox = [&](const rolla::testing::ShownBox &) {
            if (auto *loading = table->findChild<ui::WhosPlayingView *>())
                listedDuringTheBox = loading->AvailablePlayers->ListCount();
        };
        QVERIFY(open());
        QCOMPARE(listedDuringTheBox, 100);
    }

    void aLastLineWithoutLineEndIsStillAName()
    {
        writePlayerFile("Ann\r\nBob");
        QVERIFY(open());
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Bob"}));
    }

    void handEditedLineEndsEndANameToo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("line feeds only") << QByteArray("Ann\nBob\n");
        QTest::newRow("carriage returns only") << QByteArray("Ann\rBob\r");
        QTest::newRow("mixed") << QByteArray("Ann\nBob\r\n");
    }

    void handEditedLineEndsEndANameToo()
    {
        QFETCH(QByteArray, bytes);
        writePlayerFile(bytes);
        QVERIFY(open());
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Bob"}));
        accept();
        QCOMPARE(playerFile(), QByteArray("Ann\r\nBob\r\n"));
    }

    void blankLinesGiveEmptyEntriesThatLeaveTheFileAtTheNextSave()
    {
        writePlayerFile("Bob\r\n\r\nAnn\r\n\r\n");
        QVERIFY(open());
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"", "", "Ann", "Bob"}));
        accept();
        QCOMPARE(playerFile(), QByteArray("Ann\r\nBob\r\n"));
    }

    void blankLinesCountTowardsTheHundred()
    {
        writePlayerFile("\r\n" + numberedNames(99, 3) + "Zed\r\n");
        QVERIFY(open());
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 100);
        QVERIFY(!entries(dialog->AvailablePlayers).contains(QStringLiteral("Zed")));
        QCOMPARE(platform->boxes.size(), 1);
    }

    // Saving.

    void aSavedFileListsTheKnownNamesAlphabeticallyEachEndedByCrLf()
    {
        QVERIFY(open());
        for (const char *name : {"Zed", "amy", "Bob", "bob"})
            addKnown(QString::fromLatin1(name));
        accept();
        QCOMPARE(playerFile(), QByteArray("amy\r\nBob\r\nbob\r\nZed\r\n"));
    }

    void namesWithCommasQuotesAndBlanksSurviveASaveAndALoad()
    {
        const QStringList names{QStringLiteral("  Ann, the \"Great\"  "), QStringLiteral("\"Bob\""),
                                QStringLiteral(","), QStringLiteral(" ")};
        QVERIFY(open());
        for (const QString &name : names)
            addKnown(name);
        accept();
        QCOMPARE(playerFile(), QByteArray(" \r\n  Ann, the \"Great\"  \r\n\"Bob\"\r\n,\r\n"));
        QVERIFY(reopen());
        QCOMPARE(entries(dialog->AvailablePlayers),
                 (QStringList{" ", "  Ann, the \"Great\"  ", "\"Bob\"", ","}));
    }

    void linesPastTheHundredthAreKeptAndWrittenBackAfterTheList()
    {
        writePlayerFile(numberedNames(100, 3) + "Zed past\r\n\r\nAmy past\r\n");
        QVERIFY(open());
        addKnown(QStringLiteral("New"));
        accept();
        QByteArray expected = "New\r\n" + numberedNames(100, 3) + "Zed past\r\nAmy past\r\n";
        QCOMPARE(playerFile(), expected);
        // A later load takes the first hundred lines of that file and keeps the rest again.
        QVERIFY(reopen());
        QCOMPARE(platform->boxes.size(), 2);
        accept();
        QCOMPARE(playerFile(), expected);
    }

    void linesPastTheHundredthSurviveSaveAfterSaveWhateverTheListBecomes()
    {
        const QByteArray past = "Zed past\r\nAmy past\r\n";
        writePlayerFile(numberedNames(100, 3) + past);
        QVERIFY(open());
        accept();
        QCOMPARE(playerFile(), numberedNames(100, 3) + past);
        // Each save starts the carried lines right after the names it wrote.
        dialog->show();
        addKnown(QStringLiteral("Aaron"));
        addKnown(QStringLiteral("Zora"));
        accept();
        QCOMPARE(playerFile(), "Aaron\r\n" + numberedNames(100, 3) + "Zora\r\n" + past);
        dialog->show();
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), 0);
        QTest::mouseClick(dialog->DelPlayer, Qt::LeftButton);
        accept();
        QCOMPARE(playerFile(), numberedNames(100, 3) + "Zora\r\n" + past);
        // The close box saves the same way.
        QVERIFY(reopen());
        QCOMPARE(playerFile(), numberedNames(100, 3) + "Zora\r\n" + past);
        QCOMPARE(platform->boxes.size(), 2);
    }

    void aStoreThatNeverLoadedKeepsTheLinesPastTheFilesHundredth()
    {
        writePlayerFile(numberedNames(100, 3) + "Zed past\r\n\r\nAmy past");
        PlayerStore store;
        QVERIFY(store.SavePlayerFile({QStringLiteral("Ann")}));
        QCOMPARE(playerFile(), QByteArray("Ann\r\nZed past\r\nAmy past\r\n"));
    }

    void aFileChangedByAnotherHandSinceTheLoadKeepsTheLinesPastItsOwnHundredth_data()
    {
        QTest::addColumn<QByteArray>("changed");
        QTest::addColumn<bool>("sameTime");
        QTest::addColumn<QByteArray>("carried");
        // The file loaded is numberedNames(100, 3) + "Zed past\r\n", 1210 bytes; the list ends at 1200.
        QTest::newRow("grown") << "Ab\r\n" + numberedNames(100, 3) + "Other past\r\n" << false
                               << QByteArray("Player 100\r\nOther past\r\n");
        QTest::newRow("shrunk below a hundred lines") << QByteArray("Ann\r\nBob\r\n") << false << QByteArray();
        // The remembered place now falls inside a line: the file is searched for its 101st line.
        QTest::newRow("same size and time, the lines shifted") << "Ab\r\n" + numberedNames(100, 3) + "Past\r\n" << true
                                                               << QByteArray("Player 100\r\nPast\r\n");
        QTest::newRow("same size, a later time") << numberedNames(100, 3) + "Amy past\r\n" << false
                                                 << QByteArray("Amy past\r\n");
    }

    void aFileChangedByAnotherHandSinceTheLoadKeepsTheLinesPastItsOwnHundredth()
    {
        QFETCH(QByteArray, changed);
        QFETCH(bool, sameTime);
        QFETCH(QByteArray, carried);
        writePlayerFile(numberedNames(100, 3) + "Zed past\r\n");
        const QDateTime loadedTime = QFileInfo(FileName).lastModified();
        QVERIFY(open());
        writePlayerFile(changed);
        QFile file(FileName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(sameTime ? loadedTime : loadedTime.addSecs(5), QFileDevice::FileModificationTime));
        file.close();
        accept();
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(playerFile(), numberedNames(100, 3) + carried);
    }

    void aFileGoneSinceTheLoadGivesTheListAlone()
    {
        writePlayerFile(numberedNames(100, 3) + "Zed past\r\n");
        QVERIFY(open());
        QVERIFY(QFile::remove(FileName));
        accept();
        QCOMPARE(playerFile(), numberedNames(100, 3));
    }

    void aFolderPutInThePlaceOfTheFileSinceTheLoadFailsTheSave()
    {
        writePlayerFile(numberedNames(100, 3) + "Zed past\r\n");
        QVERIFY(open());
        QVERIFY(QFile::remove(FileName));
        QVERIFY(QDir::current().mkdir(FileName));
        accept();
        QCOMPARE(platform->boxes.size(), 2);
        verifyNotSavedBox(platform->boxes.last());
        QVERIFY(QFileInfo(FileName).isDir());
        QCOMPARE(folder(), QStringList{FileName});
    }

    void lineEndsSplitByTheReadingChunksLoseNoLineAndAddNoBlankOne_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hey");
        QTest::addColumn<QByteArray>("saved");
        const int chunk = 64 * 1024;
        const QByteArray hundred = numberedNames(100, 3); // 1200 bytes: what follows starts a copy chunk
        // The 100th line's CR is the last byte of the first chunk of the load, its LF the first of
        // the next.
        const QByteArray longLast(chunk - 1 - 99 * 12, 'x');
        QTest::newRow("the hundredth line's CR LF") << numberedNames(99, 3) + longLast + "\r\nPast\r\n" << true
                                                    << numberedNames(99, 3) + longLast + "\r\nPast\r\n";
        QTest::newRow("the hundredth line's CR LF ending the file")
            << numberedNames(99, 3) + longLast + "\r\n" << false << numberedNames(99, 3) + longLast + "\r\n";
        const QByteArray filler(chunk - 1, 'p');
        QTest::newRow("a CR LF past the list") << hundred + filler + "\r\nLast\r\n" << true
                                               << hundred + filler + "\r\nLast\r\n";
        QTest::newRow("a lone CR past the list") << hundred + filler + "\rLast" << true
                                                 << hundred + filler + "\r\nLast\r\n";
        QTest::newRow("a lone CR ending the file") << hundred + filler + "\r" << true
                                                   << hundred + filler + "\r\n";
        QTest::newRow("an empty line's CR LF") << hundred + filler.left(chunk - 3) + "\r\n\r\nLast" << true
                                               << hundred + filler.left(chunk - 3) + "\r\nLast\r\n";
        QTest::newRow("an empty line's lone CR") << hundred + filler.left(chunk - 3) + "\r\n\rLast" << true
                                                 << hundred + filler.left(chunk - 3) + "\r\nLast\r\n";
        QTest::newRow("a lone LF opening a chunk") << hundred + filler + "p\nLast" << true
                                                   << hundred + filler + "p\r\nLast\r\n";
    }

    void lineEndsSplitByTheReadingChunksLoseNoLineAndAddNoBlankOne()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hey);
        QFETCH(QByteArray, saved);
        writePlayerFile(bytes);
        QVERIFY(open());
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 100);
        QVERIFY(!entries(dialog->AvailablePlayers).contains(QString()));
        QCOMPARE(platform->boxes.size(), hey ? 1 : 0);
        accept();
        QCOMPARE(playerFile(), saved);
    }

    void randomLineEndsPastTheListAreCarriedOverAsEverySaveWritesThem_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomLineEndsPastTheListAreCarriedOverAsEverySaveWritesThem()
    {
        // About 300 KiB of letters, CRs and LFs in any order: empty lines, CR LF pairs and lone line
        // ends fall on every side of the copy's chunk boundaries.
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        QByteArray past;
        while (past.size() < 300 * 1024) {
            const unsigned pick = random() % 10;
            past += pick < 6 ? char('a' + pick) : pick < 8 ? '\r' : '\n';
        }
        QByteArray normalized = past;
        normalized.replace("\r\n", "\n").replace('\r', '\n');
        QByteArray expected;
        for (const QByteArray &line : normalized.split('\n'))
            if (!line.isEmpty())
                expected += line + "\r\n";
        writePlayerFile(numberedNames(100, 3) + past);
        QVERIFY(open());
        accept();
        QCOMPARE(playerFile(), numberedNames(100, 3) + expected);
    }

    void theCodePageRoundTripsByteForByteThroughTheRealFile()
    {
        // In the list's order: letters after 'z' sort by code, and the two OE ligatures are equal
        // but for letter case, so they keep the file's order.
        const QByteArray bytes("Ann\r\nZoe\r\nZo\xE9\r\n\x81x\r\n\xC5sa\r\n\xFF\r\n\x9Cuvre\r\n\x8Cuvre\r\n\x80uro\r\n");
        writePlayerFile(bytes);
        QVERIFY(open());
        const QStringList listed = entries(dialog->AvailablePlayers);
        QCOMPARE(listed.size(), 9);
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const QByteArray line = bytes.split('\n').at(i).chopped(1);
            QCOMPARE(listed.at(i), QString::fromStdU16String(decodeAnsi(line.toStdString())));
        }
        QCOMPARE(listed.at(2), QStringLiteral("Zoé"));
        accept();
        QCOMPARE(playerFile(), bytes);
    }

    void aNameTypedWithCodePageLettersIsWrittenInTheCodePage()
    {
        QVERIFY(open());
        addKnown(QStringLiteral("Zoë €uro"));
        accept();
        QCOMPARE(playerFile(), QByteArray("Zo\xEB \x80uro\r\n"));
        QVERIFY(reopen());
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{QStringLiteral("Zoë €uro")});
    }

    // Saves that fail.

    void everySaveStepGoesPastTheFaultSeamInOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("three names") << QStringList{"Ann", "Bob", "Cid"}
                                     << QStringList{"open 0", "write 0", "write 1", "write 2", "commit 3"};
        QTest::newRow("empty list") << QStringList{} << QStringList{"open 0", "commit 0"};
        QTest::newRow("empty names are no lines") << QStringList{"", "Ann"}
                                                  << QStringList{"open 0", "write 0", "commit 1"};
    }

    void everySaveStepGoesPastTheFaultSeamInOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, steps);
        QStringList seen;
        PlayerStore::setSaveFault([&](SaveStep step, int line) {
            const char *kind = step == SaveStep::Open ? "open" : step == SaveStep::Write ? "write" : "commit";
            seen << QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(line);
            return false;
        });
        PlayerStore store;
        QVERIFY(store.SavePlayerFile(names));
        QCOMPARE(seen, steps);
    }

    void theLinesCarriedOverAreCopiedOneStepAChunk()
    {
        QByteArray past;
        for (int n = 0; past.size() < 150 * 1024; ++n)
            past += "Past " + QByteArray::number(n) + "\r\n";
        writePlayerFile(numberedNames(100, 3) + past);
        PlayerStore store;
        QCOMPARE(store.LoadPlayerFile().names.size(), 100);
        QStringList seen;
        PlayerStore::setSaveFault([&](SaveStep step, int line) {
            if (step != SaveStep::Write)
                seen << QStringLiteral("%1 %2").arg(int(step)).arg(line);
            return false;
        });
        QVERIFY(store.SavePlayerFile({QStringLiteral("Ann")}));
        const int open = int(SaveStep::Open), copy = int(SaveStep::Copy), commit = int(SaveStep::Commit);
        QCOMPARE(seen, (QStringList{QStringLiteral("%1 0").arg(open), QStringLiteral("%1 0").arg(copy),
                                    QStringLiteral("%1 1").arg(copy), QStringLiteral("%1 2").arg(copy),
                                    QStringLiteral("%1 1").arg(commit)}));
        QCOMPARE(playerFile(), "Ann\r\n" + past);
    }

    void aSaveThatFailsCopyingTheLinesPastTheListKeepsTheOldFile()
    {
        const QByteArray old = numberedNames(100, 3) + "Zed past\r\n";
        writePlayerFile(old);
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        int failures = 0;
        PlayerStore::setSaveFault([&](SaveStep s, int) {
            failures += s == SaveStep::Copy;
            return s == SaveStep::Copy;
        });
        accept();
        QCOMPARE(failures, 1);
        QCOMPARE(platform->boxes.size(), 2);
        verifyNotSavedBox(platform->boxes.last());
        QCOMPARE(playerFile(), old);
        QCOMPARE(folder(), QStringList{FileName});
        PlayerStore::setSaveFault({});
        dialog->show();
        accept();
        QCOMPARE(playerFile(), "Ann\r\n" + old);
    }

    void aSaveThatFailsAtAnyStepKeepsTheOldFileTellsThePlayerAndLosesNoName_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("closeBox");
        const int open = int(SaveStep::Open), write = int(SaveStep::Write), commit = int(SaveStep::Commit);
        QTest::newRow("accept, open") << open << 0 << false;
        QTest::newRow("accept, first line") << write << 0 << false;
        QTest::newRow("accept, middle line") << write << 1 << false;
        QTest::newRow("accept, last line") << write << 2 << false;
        QTest::newRow("accept, commit") << commit << 3 << false;
        QTest::newRow("close box, open") << open << 0 << true;
        QTest::newRow("close box, middle line") << write << 1 << true;
        QTest::newRow("close box, commit") << commit << 3 << true;
    }

    void aSaveThatFailsAtAnyStepKeepsTheOldFileTellsThePlayerAndLosesNoName()
    {
        QFETCH(int, step);
        QFETCH(int, line);
        QFETCH(bool, closeBox);
        writePlayerFile("Old\r\n");
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        addKnown(QStringLiteral("Bob"));
        QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
        int failures = 0;
        PlayerStore::setSaveFault([&](SaveStep s, int l) {
            const bool fail = int(s) == step && l == line;
            failures += fail;
            return fail;
        });
        if (closeBox)
            dialog->close();
        else
            accept();
        QCOMPARE(failures, 1);
        QCOMPARE(platform->boxes.size(), 1);
        verifyNotSavedBox(platform->boxes.first());
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(folder(), QStringList{FileName});
        // The game is set up all the same.
        QCOMPARE(state().GameOn, std::int16_t(closeBox ? 0 : 1));

        // The names are still in the list, so the next save that works writes every one.
        PlayerStore::setSaveFault({});
        if (closeBox) {
            roster.reset();
            QVERIFY(open());
            addKnown(QStringLiteral("Ann"));
            addKnown(QStringLiteral("Bob"));
        } else {
            dialog->show();
        }
        accept();
        QCOMPARE(playerFile(), QByteArray("Ann\r\nBob\r\nOld\r\n"));
        QCOMPARE(platform->boxes.size(), 1);
    }

    void aFolderInThePlaceOfTheFileLoadsNothingAndFailsTheSave()
    {
        QVERIFY(QDir::current().mkdir(FileName));
        QVERIFY(open());
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        QVERIFY(platform->boxes.isEmpty());
        addKnown(QStringLiteral("Ann"));
        accept();
        QCOMPARE(platform->boxes.size(), 1);
        verifyNotSavedBox(platform->boxes.first());
        QVERIFY(QFileInfo(FileName).isDir());
        QCOMPARE(folder(), QStringList{FileName});
    }

    void aSaveIntoAReadOnlyFolderKeepsTheOldFileAndTellsThePlayer()
    {
        writePlayerFile("Old\r\n");
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        setFolderWritable(false);
        {
            ActingAsNobody guard;
            if (!ActingAsNobody::folderRefusesUs())
                QSKIP("this process may write into any folder");
            accept();
        }
        setFolderWritable(true);
        QCOMPARE(platform->boxes.size(), 1);
        verifyNotSavedBox(platform->boxes.first());
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(folder(), QStringList{FileName});
        // Once the folder takes files again, the next save brings the list in whole.
        dialog->show();
        accept();
        QCOMPARE(playerFile(), QByteArray("Ann\r\nOld\r\n"));
    }

    void anOrdinaryUserCannotSaveIntoAReadOnlyFolderAndTheOldFileStays()
    {
        writePlayerFile("Old\r\n");
        setFolderWritable(false);
        if (geteuid() != 0) {
            PlayerStore store;
            QCOMPARE(store.LoadPlayerFile().names, QStringList{"Old"});
            QVERIFY(!store.SavePlayerFile({QStringLiteral("Ann"), QStringLiteral("Old")}));
        } else {
            // Root writes anywhere: the save is tried in a child that gives up root for good.
            uid_t uid;
            gid_t gid;
            QVERIFY(rolla::testing::nobodyAccount(uid, gid));
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                    _exit(10);
                if (!ActingAsNobody::folderRefusesUs())
                    _exit(11);
                PlayerStore store;
                if (store.LoadPlayerFile().names != QStringList{QStringLiteral("Old")})
                    _exit(12);
                _exit(store.SavePlayerFile({QStringLiteral("Ann"), QStringLiteral("Old")}) ? 13 : 0);
            }
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            if (WEXITSTATUS(status) == 10)
                QSKIP("no right to change the user here");
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(folder(), QStringList{FileName});
    }
};

QTEST_MAIN(PlayerStoreTest)
#include "tst_playerstore.moc"
