// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The known-players file through real files: what a load takes from "Rolla.DAT", what a save writes
// back, the 100-name limit, the code page, and saves that fail without losing the old file or a name.

#include "rules/AnsiCodec.h"
#include "rules/GameState.h"
#include "storage/PlayerStore.h"
#include "windows/frmWhosPlaying.h"
#include "support/FileFaults.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "support/RosterFixture.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "support/TestFiles.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"
#include "support/Unprivileged.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QToolTip>

#include <functional>
#include <random>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <cstring>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rolla;
using rolla::testing::ActingAsNobody;
using rolla::testing::entries;
using rolla::testing::numberedNames;
using rolla::testing::playerFile;
using rolla::testing::ScriptedPlatform;
using rolla::testing::SmallDisk;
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

// A writer process of the game's player-file code, loaded in `where`.
struct Writer {
    QProcess process;
    [[nodiscard]] bool start(const QString &where, const QStringList &names,
                             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ROLLA_PLAYER_FILE_WRITER), QStringList{where} + names);
        return process.waitForStarted() && answer() == "loaded";
    }
    void go()
    {
        process.write("go\n");
        process.waitForBytesWritten();
    }
    QByteArray answer()
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(20000))
                return "<silent>";
        return process.readLine().trimmed();
    }
    ~Writer()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGCONT);
            process.kill();
            process.waitForFinished();
        }
    }
};

// True while another open file holds the lock on the file `path` leads to.
bool lockHeldOn(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Starts a save of `name` and stops it (SIGSTOP) while it writes its new file, holding the lock:
// 40 MB past the hundredth name make the save last long enough to be caught at it.
[[nodiscard]] bool stopWhileSaving(Writer &writer, const QString &name)
{
    if (!writer.start(QDir::currentPath(), {name}))
        return false;
    // The writer's load took the lock and let it go; the save takes it again.
    writer.go();
    QElapsedTimer waited;
    waited.start();
    // Caught while it writes its new file: the plan is made, the old file not yet replaced.
    // The new file is made unnamed (O_TMPFILE) until it replaces the old one: it shows among the
    // writer's open files only, as a file of the folder that has no name yet.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(writer.process.processId());
    const QString unnamed = QDir::currentPath() + QStringLiteral("/#");
    const auto writing = [&] {
        if (!lockHeldOn(FileName))
            return false;
        const QStringList open = QDir(fds).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QString &fd : open) {
            const QString target = QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget();
            if (target.startsWith(unnamed))
                return true;
        }
        return false;
    };
    while (!writing()) {
        writer.process.waitForReadyRead(0);
        if (writer.process.canReadLine() || waited.elapsed() > 20000)
            return false; // saved before it was caught at it
    }
    ::kill(pid_t(writer.process.processId()), SIGSTOP);
    return lockHeldOn(FileName);
}

QByteArray longTail(int lines)
{
    QByteArray tail;
    for (int i = 0; i < lines; ++i)
        tail += "Past " + QByteArray::number(i).rightJustified(5, '0') + ' ' + QByteArray(10000, '=') + "\r\n";
    return tail;
}

QStringList sortedLinesOf(const QByteArray &bytes)
{
    QStringList lines = linesOf(bytes);
    lines.sort();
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

    static constexpr int SkipStatus = 100;

    // Runs `step` as another user (nobody), for good: in this process when it is not root, else
    // in a child that gives up root first. Gives what `step` returns, or SkipStatus when the
    // user cannot be changed.
    static int asAnotherUser(const std::function<int()> &step)
    {
        if (geteuid() != 0)
            return step();
        uid_t uid;
        gid_t gid;
        if (!rolla::testing::nobodyAccount(uid, gid))
            return SkipStatus;
        const pid_t child = fork();
        if (child < 0)
            return SkipStatus;
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(SkipStatus);
            _exit(step());
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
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

    // Accepts the roster as a user without root while the folder takes no new file, then makes
    // the folder writable again; false, with nothing accepted, where this process may write into
    // any folder all the same.
    [[nodiscard]] bool acceptAsNobodyWithTheFolderReadOnly()
    {
        setFolderWritable(false);
        bool refused = false;
        {
            ActingAsNobody guard;
            refused = ActingAsNobody::folderRefusesUs();
            if (refused)
                accept();
        }
        setFolderWritable(true);
        return refused;
    }

    void verifyNotSavedBox(const rolla::testing::ShownBox &box, SaveProblem why)
    {
        QCOMPARE(box.text, rolla::testing::notSavedBoxText(why));
        QCOMPARE(box.caption, QStringLiteral("Rolla"));
        QCOMPARE(box.flags, 48);
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init() { QVERIFY(openFixture()); }

    void cleanup()
    {
        setFolderWritable(true);
        closeFixture();
    }

    // The box's words for each failure, and for an old list that may be cut short.
    void theNotSavedBoxSaysWhatStoppedTheSaveAndWhetherTheOldListIsWhole_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<QString>("text");
        const QString start = QStringLiteral("Uh-oh! Rolla couldn't write the player list to Rolla.DAT. ");
        const QString whole = QStringLiteral(
            " The old list is still in there, safe and sound, but your changes didn't make it.");
        const QString cut = QStringLiteral(
            " Worse, the old list in there may be cut short, and your changes didn't make it.");
        const QString full = QStringLiteral("The disk is full to the brim. Make some room and accept the list again.");
        QTest::newRow("full disk") << int(SaveProblem::NoSpace) << true << QString() << start + full + whole;
        QTest::newRow("full disk, old list cut short")
            << int(SaveProblem::NoSpace) << false << QString() << start + full + cut;
        QTest::newRow("read-only") << int(SaveProblem::NoPermission) << true << QString()
                                   << start
                + QStringLiteral("Rolla isn't allowed to write there: the file or its folder is read-only for you.")
                + whole;
        QTest::newRow("a folder in its place")
            << int(SaveProblem::FolderInPlace) << true << QString()
            << start + QStringLiteral("There's a folder called Rolla.DAT sitting where the file should be.") + whole;
        QTest::newRow("something else in its place") << int(SaveProblem::NotAFile) << true << QString()
                                                     << start
                + QStringLiteral("Something called Rolla.DAT is sitting where the file should be, and it isn't a file.")
                + whole;
        QTest::newRow("another copy kept the file")
            << int(SaveProblem::Busy) << true << QString()
            << start + QStringLiteral("Another Rolla kept the file to itself the whole time.") + whole;
        QTest::newRow("no folder for the copy of the old list") << int(SaveProblem::NoJournal) << true << QString()
                                                                << start
                + QStringLiteral("Rolla can only write over the file where it lies, and found no folder of yours "
                                 "to keep a copy of the old list in while it does.")
                + whole;
        QTest::newRow("a failure the game does not name, in the system's words")
            << int(SaveProblem::Other) << false << QStringLiteral("Input/output error")
            << start + QStringLiteral("The system said: \"Input/output error\".") + cut;
    }

    void theNotSavedBoxSaysWhatStoppedTheSaveAndWhetherTheOldListIsWhole()
    {
        QFETCH(int, problem);
        QFETCH(bool, kept);
        QFETCH(QString, systemText);
        QFETCH(QString, text);
        SaveOutcome outcome;
        outcome.problem = SaveProblem(problem);
        outcome.oldFileKept = kept;
        outcome.systemText = systemText;
        QCOMPARE(playerFileNotSavedMessage(outcome), text);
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
        // The save and its lock let go of the file: no descriptor is left on it, and none after a
        // save over the file that is there now, a load of it, and another save.
        QVERIFY(!rolla::testing::descriptorOpenOn(FileName));
        dialog->show();
        addKnown(QStringLiteral("Bob"));
        accept();
        QVERIFY(reopen());
        QVERIFY(!rolla::testing::descriptorOpenOn(FileName));
        accept();
        QCOMPARE(playerFile(), QByteArray("Ann\r\nBob\r\n"));
        QVERIFY(!rolla::testing::descriptorOpenOn(FileName));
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
        QCOMPARE(box.text,
                 QStringLiteral("Rolla has found more than 100 (100?!?!?) players in your datafile! "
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
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{" ", "  Ann, the \"Great\"  ", "\"Bob\"", ","}));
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

    void aFileChangedByAnotherHandSinceTheLoadKeepsWhatThatHandWrote_data()
    {
        QTest::addColumn<QByteArray>("changed");
        QTest::addColumn<bool>("sameTime");
        QTest::addColumn<QByteArray>("saved");
        // The file loaded is numberedNames(100, 3) + "Zed past\r\n"; the roster changes nothing.
        QTest::newRow("grown") << "Ab\r\n" + numberedNames(100, 3) + "Other past\r\n"
                               << false << numberedNames(100, 3) + "Ab\r\nOther past\r\n";
        QTest::newRow("shrunk below a hundred lines")
            << QByteArray("Ann\r\nBob\r\n") << false << QByteArray("Ann\r\nBob\r\n");
        // The file's size and time are the ones loaded: only what it holds counts.
        QTest::newRow("same size and time, the lines shifted") << "Ab\r\n" + numberedNames(100, 3) + "Past\r\n"
                                                               << true << numberedNames(100, 3) + "Ab\r\nPast\r\n";
        QTest::newRow("same size, a later time") << numberedNames(100, 3) + "Amy past\r\n"
                                                 << false << numberedNames(100, 3) + "Amy past\r\n";
    }

    void aFileChangedByAnotherHandSinceTheLoadKeepsWhatThatHandWrote()
    {
        QFETCH(QByteArray, changed);
        QFETCH(bool, sameTime);
        QFETCH(QByteArray, saved);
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
        QCOMPARE(playerFile(), saved);
    }

    void twoStoresOverOneFileOf150LinesKeepEveryNameOnce_data()
    {
        QTest::addColumn<bool>("bothAdd"); // the second store adds the first's name too
        QTest::addColumn<bool>("secondDeletes");
        QTest::newRow("each adds a name") << false << false;
        QTest::newRow("both add the same name") << true << false;
        QTest::newRow("the second also deletes a name") << false << true;
    }

    void twoStoresOverOneFileOf150LinesKeepEveryNameOnce()
    {
        // Two copies of the game in one folder, saving in turn: A adds A0 and saves, then B, which
        // loaded before A saved, adds B0 and saves.
        QFETCH(bool, bothAdd);
        QFETCH(bool, secondDeletes);
        writePlayerFile(numberedNames(150, 3));
        PlayerStore a, b;
        const QStringList loaded = a.LoadPlayerFile().names;
        QCOMPARE(b.LoadPlayerFile().names, loaded);
        QVERIFY(a.SavePlayerFile(QStringList{"A0"} + loaded));
        QStringList bList = QStringList{"B0"} + loaded;
        if (bothAdd)
            bList.prepend(QStringLiteral("A0"));
        if (secondDeletes)
            bList.removeOne(QStringLiteral("Player 007"));
        QVERIFY(b.SavePlayerFile(bList));

        QStringList expected = linesOf(numberedNames(150, 3));
        expected << "A0"
                 << "B0";
        if (secondDeletes)
            expected.removeOne(QStringLiteral("Player 007"));
        QStringList lines = linesOf(playerFile());
        QCOMPARE(lines.size(), expected.size());
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
        // B's list first, then what it did not hold: A's name and the lines past the hundredth.
        QCOMPARE(linesOf(playerFile()).mid(0, 2),
                 (bothAdd ? QStringList{"A0", "B0"} : QStringList{"B0", "Player 001"}));
        // A saves again with nothing new: every line stays, B's deletion too.
        QVERIFY(a.SavePlayerFile(QStringList{"A0"} + loaded));
        lines = linesOf(playerFile());
        lines.sort();
        QCOMPARE(lines, expected);
    }

    void twoGameProcessesSavingAtOnceKeepEveryNameOnce()
    {
        // Two programs with the game's player file code load one file of 150 lines, then save at
        // the same moment, each with a name of its own, again and again. The names are long (1.5 MB
        // in all), so that each save takes long enough for the two to meet.
        const QString writer = QStringLiteral(ROLLA_PLAYER_FILE_WRITER);
        QByteArray longNames = numberedNames(150, 3);
        longNames.replace("\r\n", " " + QByteArray(10000, '=') + "\r\n");
        writePlayerFile(longNames);
        QStringList expected = linesOf(longNames);
        for (int round = 0; round < 10; ++round) {
            QProcess first, second;
            const QString a = QStringLiteral("A%1").arg(round), b = QStringLiteral("B%1").arg(round);
            first.start(writer, {QDir::currentPath(), a});
            second.start(writer, {QDir::currentPath(), b});
            for (QProcess *p : {&first, &second}) {
                QVERIFY(p->waitForStarted());
                QVERIFY(p->waitForReadyRead());
                QCOMPARE(p->readLine(), QByteArray("loaded\n"));
            }
            // Both hear "go" before either is waited for: QProcess writes only when asked to.
            first.write("go\n");
            second.write("go\n");
            QVERIFY(first.waitForBytesWritten() && second.waitForBytesWritten());
            for (QProcess *p : {&first, &second}) {
                QVERIFY(p->waitForFinished());
                QCOMPARE(p->exitCode(), 0);
            }
            expected << a << b;
            QStringList lines = linesOf(playerFile());
            lines.sort();
            QStringList sorted = expected;
            sorted.sort();
            QCOMPARE(lines, sorted);
        }
        QCOMPARE(folder(), QStringList{FileName});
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
        verifyNotSavedBox(platform->boxes.last(), SaveProblem::FolderInPlace);
        QVERIFY(QFileInfo(FileName).isDir());
        QCOMPARE(folder(), QStringList{FileName});
    }

    void lineEndsSplitByTheReadingChunksLoseNoLineAndAddNoBlankOne_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hey");
        QTest::addColumn<QByteArray>("saved");
        const int chunk = 64 * 1024;
        const QByteArray hundred = numberedNames(100, 3); // 1200 bytes
        // The 100th line's CR is the last byte of the first chunk the load and the save read, its LF
        // the first of the next. Two long names fill the chunk, each shorter than a name may be.
        const QByteArray long99 = QByteArray(32000, 'x') + "\r\n";
        const QByteArray longLast = numberedNames(98, 3) + long99
            + QByteArray(chunk - 1 - 98 * 12 - long99.size(), 'x');
        QTest::newRow("the hundredth line's CR LF") << longLast + "\r\nPast\r\n" << true << longLast + "\r\nPast\r\n";
        QTest::newRow("the hundredth line's CR LF ending the file") << longLast + "\r\n" << false << longLast + "\r\n";
        // Past the list, lines of a thousand letters up to the end of the first chunk.
        const auto filler = [&](int size) {
            QByteArray bytes;
            while (bytes.size() + 1002 < size)
                bytes += QByteArray(1000, 'p') + "\r\n";
            return bytes + QByteArray(size - bytes.size(), 'p');
        };
        const QByteArray full = filler(chunk - 1 - hundred.size()), short2 = filler(chunk - 3 - hundred.size());
        QTest::newRow("a CR LF past the list") << hundred + full + "\r\nLast\r\n"
                                               << true << hundred + full + "\r\nLast\r\n";
        QTest::newRow("a lone CR past the list")
            << hundred + full + "\rLast" << true << hundred + full + "\r\nLast\r\n";
        QTest::newRow("a lone CR ending the file") << hundred + full + "\r" << true << hundred + full + "\r\n";
        QTest::newRow("an empty line's CR LF")
            << hundred + short2 + "\r\n\r\nLast" << true << hundred + short2 + "\r\nLast\r\n";
        QTest::newRow("an empty line's lone CR")
            << hundred + short2 + "\r\n\rLast" << true << hundred + short2 + "\r\nLast\r\n";
        QTest::newRow("a lone LF opening a chunk")
            << hundred + full + "p\nLast" << true << hundred + full + "p\r\nLast\r\n";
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
        const QByteArray bytes(
            "Ann\r\nZoe\r\nZo\xE9\r\n\x81x\r\n\xC5sa\r\n\xFF\r\n\x9Cuvre\r\n\x8Cuvre\r\n\x80uro\r\n");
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

    // Saves that fail, on a real small disk filled to its last byte.

    [[nodiscard]] bool onFullDisk(SmallDisk &disk)
    {
        if (!disk.isReady())
            return false;
        return QDir::setCurrent(disk.folder());
    }

    void aFullDiskKeepsTheOldFileTellsThePlayerAndLosesNoName_data()
    {
        QTest::addColumn<int>("names");   // in the old file
        QTest::addColumn<qint64>("free"); // bytes left free on the disk
        QTest::addColumn<bool>("closeBox");
        // 90 names make a file of 4,090 bytes, within one page of the disk: no room for its copy.
        QTest::newRow("accept, no room at all") << 90 << qint64(0) << false;
        QTest::newRow("close box, no room at all") << 90 << qint64(0) << true;
        // A file larger than a write of the save: the new copy breaks off in the middle.
        QTest::newRow("accept, room for half the copy") << 20000 << qint64(120 * 1024) << false;
        QTest::newRow("close box, room for all but the last page") << 20000 << qint64(240 * 1024 - 4096) << true;
    }

    void aFullDiskKeepsTheOldFileTellsThePlayerAndLosesNoName()
    {
        QFETCH(int, names);
        QFETCH(qint64, free);
        QFETCH(bool, closeBox);
        SmallDisk disk;
        if (!onFullDisk(disk))
            QSKIP(qPrintable(QStringLiteral("no small disk of our own: %1").arg(disk.whyNot())));
        QByteArray old;
        for (int n = 0; n < names; ++n)
            old += "Player " + QByteArray::number(n).rightJustified(5, '0') + "\r\n";
        if (names == 90) {
            // Names of 43 characters, the last one longer.
            old.clear();
            for (int n = 0; n < 89; ++n)
                old += "Player " + QByteArray::number(n).rightJustified(2, '0') + QByteArray(34, '-') + "\r\n";
            old += "Last player" + QByteArray(4090 - old.size() - 13, '-') + "\r\n";
            QCOMPARE(old.size(), 4090);
        }
        writePlayerFile(old);
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        addKnown(QStringLiteral("Bob"));
        QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
        QVERIFY(disk.fill());
        QVERIFY(disk.release(free));
        const int boxesBefore = platform->boxes.size();
        if (closeBox)
            dialog->close();
        else
            accept();
        QCOMPARE(platform->boxes.size(), boxesBefore + 1);
        verifyNotSavedBox(platform->boxes.last(), SaveProblem::NoSpace);
        QVERIFY(playerFile() == old);
        QCOMPARE(folder(), QStringList{FileName});
        // The game is set up all the same.
        QCOMPARE(state().GameOn, std::int16_t(closeBox ? 0 : 1));

        // Room again: the next save writes every name.
        QVERIFY(disk.release());
        if (closeBox) {
            roster.reset();
            QVERIFY(open());
            addKnown(QStringLiteral("Ann"));
            addKnown(QStringLiteral("Bob"));
        } else {
            dialog->show();
        }
        const int boxesShown = platform->boxes.size();
        accept();
        QCOMPARE(platform->boxes.size(), boxesShown);
        QStringList expected = linesOf(old) + QStringList{"Ann", "Bob"};
        QStringList lines = linesOf(playerFile());
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
    }

    void aFolderThatTakesNoNewFileStillSavesIntoAWritableFile()
    {
        writePlayerFile(numberedNames(100, 3) + "Zed past\r\n");
        QVERIFY(QFile::setPermissions(FileName, QFile::Permissions(0x6666)));
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        if (!acceptAsNobodyWithTheFolderReadOnly())
            QSKIP("this process may write into any folder");
        QVERIFY(platform->boxes.size() == 1);
        QCOMPARE(playerFile(), "Ann\r\n" + numberedNames(100, 3) + "Zed past\r\n");
        QCOMPARE(folder(), QStringList{FileName});
    }

    void aFileWrittenInPlaceOnAFullDiskGetsItsOldBytesBack()
    {
        // The folder takes no new file, so the save writes over the file itself; the disk has room
        // for the old list but not for the new, longer one.
        SmallDisk disk;
        if (!onFullDisk(disk))
            QSKIP(qPrintable(QStringLiteral("no small disk of our own: %1").arg(disk.whyNot())));
        const QByteArray old = QByteArray(4090, 'o') + "\r\n";
        writePlayerFile(old);
        QVERIFY(QFile::setPermissions(FileName, QFile::Permissions(0x6666)));
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        QVERIFY(disk.fill());
        QVERIFY(QFile::setPermissions(disk.folder(),
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                          | QFile::ReadGroup | QFile::ExeGroup));
        {
            ActingAsNobody guard;
            if (!ActingAsNobody::folderRefusesUs())
                QSKIP("this process may write into any folder");
            accept();
        }
        QVERIFY(QFile::setPermissions(disk.folder(), QFile::Permissions(0x7777)));
        QCOMPARE(platform->boxes.size(), 1);
        verifyNotSavedBox(platform->boxes.last(), SaveProblem::NoSpace);
        QVERIFY(playerFile() == old);
        QVERIFY(disk.release());
        dialog->show();
        accept();
        QCOMPARE(playerFile(), "Ann\r\n" + old);
    }

    void anUnreadableFileGetsTheNewNamesOnItsEndAndKeepsEveryByte()
    {
        // A Rolla.DAT the player may write but not read: the list starts empty, and the names
        // added go onto the file's end, after a line end of their own.
        const QByteArray old("Hidden\r\nNames");
        writePlayerFile(old);
        setFolderWritable(true);
        QVERIFY(QFile::setPermissions(FileName, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        {
            ActingAsNobody guard;
            QFile probe(FileName);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this process may read any file");
            QVERIFY(open());
            QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
            addKnown(QStringLiteral("Ann"));
            accept();
            QVERIFY(platform->boxes.isEmpty());
            // A second save in the same run adds nothing more.
            dialog->show();
            addKnown(QStringLiteral("Bob"));
            accept();
            QVERIFY(platform->boxes.isEmpty());
        }
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(playerFile(), old + "\r\nAnn\r\n\r\nBob\r\n");
        QCOMPARE(folder(), QStringList{FileName});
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
        verifyNotSavedBox(platform->boxes.first(), SaveProblem::FolderInPlace);
        QVERIFY(QFileInfo(FileName).isDir());
        QCOMPARE(folder(), QStringList{FileName});
    }

    void aSaveIntoAReadOnlyFolderAndFileKeepsTheOldFileAndTellsThePlayer()
    {
        writePlayerFile("Old\r\n");
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        if (!acceptAsNobodyWithTheFolderReadOnly())
            QSKIP("this process may write into any folder");
        QCOMPARE(platform->boxes.size(), 1);
        verifyNotSavedBox(platform->boxes.first(), SaveProblem::NoPermission);
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(folder(), QStringList{FileName});
        // Once the folder and the file take writes again, the next save brings the list in whole.
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner));
        dialog->show();
        accept();
        QCOMPARE(playerFile(), QByteArray("Ann\r\nOld\r\n"));
    }

    void anOrdinaryUserCannotSaveIntoAReadOnlyFolderAndFileAndTheOldFileStays()
    {
        writePlayerFile("Old\r\n");
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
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

    // A read of the old file that fails part-way, while the save looks the file over or while
    // it copies what the list does not hold (after clean passes before it): the old file stays
    // whole, and the box gives the system's own words, a failure the game has no name for. The
    // save reads the file three times: for its encoding, its look and its copy.
    void aReadErrorWhileTheOldFileIsCopiedLeavesItWholeAndSaysSo_data()
    {
        QTest::addColumn<int>("pass");
        QTest::addColumn<qint64>("after"); // the bytes of that pass that read well
        QTest::newRow("copy, at its first byte") << 3 << qint64(0);
        QTest::newRow("copy, inside a line") << 3 << qint64(13);
        QTest::newRow("copy, at its last byte") << 3 << qint64(39);
        QTest::newRow("look, at its first byte") << 2 << qint64(0);
        QTest::newRow("look, inside a line") << 2 << qint64(13);
        QTest::newRow("look, at its last byte") << 2 << qint64(39);
        QTest::newRow("encoding, at its first byte") << 1 << qint64(0);
    }

    void aReadErrorWhileTheOldFileIsCopiedLeavesItWholeAndSaysSo()
    {
        QFETCH(int, pass);
        QFETCH(qint64, after);
        if (!rolla::testing::fileFaultsLoaded())
            QSKIP("needs the file-fault library (run through CTest)");
        const QByteArray old("Ann\r\nBob\r\nCid\r\nDan\r\nEve\r\nFay\r\nGus\r\nHal\r\n");
        QCOMPARE(old.size(), 40);
        writePlayerFile(old);
        QVERIFY(open());
        addKnown(QStringLiteral("Ivy"));
        {
            rolla::testing::FailingReads failing(FileName, after, pass, 8);
            accept();
            QVERIFY(failing.failures() > 0);
        }
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes.first().text,
                 rolla::testing::notSavedBoxText(SaveProblem::Other, true, QStringLiteral("Input/output error")));
        QCOMPARE(playerFile(), old);
        QCOMPARE(folder(), QStringList{FileName});
        // The list still holds the name: the next save writes it.
        dialog->show();
        accept();
        QCOMPARE(playerFile(), "Ann\r\nBob\r\nCid\r\nDan\r\nEve\r\nFay\r\nGus\r\nHal\r\nIvy\r\n");
    }

    // In a folder writable by all with the sticky bit (as /tmp is), a Rolla.DAT that belongs to
    // someone else, writable by all, may be read and its replacement written, but not put in its
    // place: the refused rename is reported and the file stays as it was.
    void aRenameRefusedInAStickyFolderIsReportedAndTheFileStays()
    {
        if (geteuid() != 0)
            QSKIP("needs root, to act as nobody over a Rolla.DAT of another user");
        writePlayerFile("Old\r\n");
        QVERIFY(QFile::setPermissions(FileName, QFile::Permissions(0x6666)));
        QVERIFY(::chmod(QFile::encodeName(scratch->path()).constData(), 01777) == 0);
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        {
            ActingAsNobody guard;
            QVERIFY(guard.isOk());
            accept();
        }
        QVERIFY(::chmod(QFile::encodeName(scratch->path()).constData(), 0755) == 0);
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes.first().text, rolla::testing::notSavedBoxText(SaveProblem::NoPermission));
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(folder(), QStringList{FileName});
    }

    // A Rolla.DAT that may be written but not read, on a full disk: the names that do not fit
    // are cut back off, the old bytes stay, and the box says the old list is whole.
    void anAppendThatRunsOutOfRoomLeavesTheOldBytesAndSaysSo()
    {
        SmallDisk disk;
        if (!onFullDisk(disk))
            QSKIP(qPrintable(QStringLiteral("no small disk of our own: %1").arg(disk.whyNot())));
        const QByteArray old("Hidden\r\nNames");
        writePlayerFile(old);
        QVERIFY(QFile::setPermissions(FileName, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        {
            ActingAsNobody guard;
            QFile probe(FileName);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this process may read any file");
            QVERIFY(open());
            addKnown(QString(5000, QLatin1Char('A'))); // more than the page the file has left
            QVERIFY(disk.fill());
            accept();
        }
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes.first().text, rolla::testing::notSavedBoxText(SaveProblem::NoSpace, true));
        QCOMPARE(playerFile(), old);
    }

    // Accepting with no new name into such a file adds nothing, not even a line end.
    void acceptingWithNoNewNameIntoAFileThatCannotBeReadAddsNothing()
    {
        const QByteArray old("Hidden\r\nNames");
        writePlayerFile(old);
        setFolderWritable(true);
        QVERIFY(QFile::setPermissions(FileName, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
        {
            ActingAsNobody guard;
            QFile probe(FileName);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this process may read any file");
            QVERIFY(open());
            accept();
            dialog->show();
            accept();
        }
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(platform->boxes.isEmpty(), qPrintable(platform->boxes.value(0).text));
        QCOMPARE(playerFile(), old);
    }

    // No Rolla.DAT at the load; another copy of the game makes one before this one saves: its
    // names stay beside this one's.
    void aFileMadeByAnotherCopyAfterALoadThatFoundNoneKeepsItsNames()
    {
        QVERIFY(open());
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        addKnown(QStringLiteral("Ann"));
        writePlayerFile("Zed\r\nBob\r\n");
        accept();
        QVERIFY(platform->boxes.isEmpty());
        QStringList lines = linesOf(playerFile());
        lines.sort();
        QCOMPARE(lines, (QStringList{"Ann", "Bob", "Zed"}));
    }

    // Saved in place (the folder takes no new file), then deleted and saved again in the same
    // run: the name leaves the file.
    void aNameSavedInPlaceThenDeletedInTheSameRunLeavesTheFile()
    {
        writePlayerFile("Old\r\n");
        QVERIFY(QFile::setPermissions(FileName, QFile::Permissions(0x6666)));
        QVERIFY(open());
        addKnown(QStringLiteral("Newcomer"));
        if (!acceptAsNobodyWithTheFolderReadOnly())
            QSKIP("this process may write into any folder");
        QCOMPARE(playerFile(), QByteArray("Newcomer\r\nOld\r\n"));
        dialog->show();
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Newcomer"));
        QTest::mouseClick(dialog->DelPlayer, Qt::LeftButton);
        QVERIFY(acceptAsNobodyWithTheFolderReadOnly());
        QVERIFY(platform->boxes.isEmpty());
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
    }

    // A read-only Rolla.DAT in a folder the player may write: the permission box, not another
    // failure's words. Tried by a player for good (a child that gives up root), since the
    // file's write permission is judged by who the process really is.
    void aReadOnlyFileInAWritableFolderGetsThePermissionBox()
    {
        writePlayerFile("Old\r\n");
        QVERIFY(QFile::setPermissions(FileName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(::chmod(QFile::encodeName(scratch->path()).constData(), 0777) == 0);
        const int status = asAnotherUser([] {
            PlayerStore store;
            if (store.LoadPlayerFile().names != QStringList{QStringLiteral("Old")})
                return 12;
            return int(store.SavePlayerFile({QStringLiteral("Ann"), QStringLiteral("Old")}).problem);
        });
        QVERIFY(::chmod(QFile::encodeName(scratch->path()).constData(), 0755) == 0);
        if (status == SkipStatus)
            QSKIP("no right to change the user here");
        QCOMPARE(status, int(SaveProblem::NoPermission));
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(folder(), QStringList{FileName});
    }

    // A name in the file twice; two copies of the game each delete one of them and save in
    // turn: neither is left.
    void twoDeletionsOfARepeatedNameByTwoCopiesBothTakeEffect()
    {
        writePlayerFile("Ann\r\nAnn\r\nBob\r\n");
        PlayerStore a, b;
        QCOMPARE(a.LoadPlayerFile().names, (QStringList{"Ann", "Ann", "Bob"}));
        QCOMPARE(b.LoadPlayerFile().names, (QStringList{"Ann", "Ann", "Bob"}));
        QVERIFY(a.SavePlayerFile({QStringLiteral("Ann"), QStringLiteral("Bob")}));
        QCOMPARE(playerFile(), QByteArray("Ann\r\nBob\r\n"));
        QVERIFY(b.SavePlayerFile({QStringLiteral("Ann"), QStringLiteral("Bob")}));
        QCOMPARE(playerFile(), QByteArray("Bob\r\n"));
    }

    // Copies of the game that meet at one file: links, a stopped copy, what is not their lock.

    void twoCopiesThroughTwoLinksToOneFileTakeTurns()
    {
        // Two folders, each with a Rolla.DAT that is a link to one shared file; a copy of the game
        // in each saves at the same moment, with a name of its own, again and again.
        QVERIFY(QDir::current().mkdir(QStringLiteral("shared")) && QDir::current().mkdir(QStringLiteral("one"))
                && QDir::current().mkdir(QStringLiteral("two")));
        QByteArray longNames = numberedNames(150, 3);
        longNames.replace("\r\n", " " + QByteArray(10000, '=') + "\r\n");
        QVERIFY(rolla::testing::writeFile(QStringLiteral("shared/shared.DAT"), longNames));
        for (const char *where : {"one", "two"})
            QVERIFY(QFile::link(QStringLiteral("../shared/shared.DAT"), QString::fromLatin1(where) + "/" + FileName));
        QStringList expected = linesOf(longNames);
        for (int round = 0; round < 8; ++round) {
            Writer first, second;
            const QString a = QStringLiteral("A%1").arg(round), b = QStringLiteral("B%1").arg(round);
            QVERIFY(first.start(QDir::current().filePath(QStringLiteral("one")), {a}));
            QVERIFY(second.start(QDir::current().filePath(QStringLiteral("two")), {b}));
            first.go();
            second.go();
            QCOMPARE(first.answer(), QByteArray("saved"));
            QCOMPARE(second.answer(), QByteArray("saved"));
            expected << a << b;
            expected.sort();
            QCOMPARE(sortedLinesOf(rolla::testing::fileBytes(QStringLiteral("shared/shared.DAT"))), expected);
        }
        // The links stay links, and nothing is left beside them.
        for (const char *where : {"one", "two"}) {
            QCOMPARE(rolla::testing::kindOf(QString::fromLatin1(where) + "/" + FileName), QStringLiteral("link"));
            QCOMPARE(QDir(QString::fromLatin1(where))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                     QStringList{FileName});
        }
    }

    void aFileBindMountedOntoTheNameIsSavedInPlaceAndLockedAsTheFileItIs()
    {
        // A rename cannot replace a file mounted onto the name (EBUSY): the save writes over it
        // where it lies, and a copy that reaches the same file by its own name waits for the lock.
        QVERIFY(QDir::current().mkdir(QStringLiteral("shared")));
        QVERIFY(rolla::testing::writeFile(QStringLiteral("shared/real.DAT"), "Old\r\n"));
        writePlayerFile("");
        const QByteArray source = QFile::encodeName(QDir::current().filePath(QStringLiteral("shared/real.DAT")));
        const QByteArray target = QFile::encodeName(QDir::current().filePath(FileName));
        if (::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
            QSKIP(
                qPrintable(QStringLiteral("no bind mount here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
        struct Unmount {
            QByteArray path;
            ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
        } unmount{target};
        QVERIFY(open());
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{"Old"});
        addKnown(QStringLiteral("Ann"));
        {
            const int other = ::open("shared/real.DAT", O_RDONLY | O_CLOEXEC);
            QVERIFY(other >= 0 && ::flock(other, LOCK_EX) == 0);
            accept();
            ::close(other);
        }
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes.first().text, rolla::testing::busyBoxText(false));
        dialog->show();
        accept();
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(rolla::testing::fileBytes(QStringLiteral("shared/real.DAT")), QByteArray("Ann\r\nOld\r\n"));
        QCOMPARE(folder(), (QStringList{FileName, QStringLiteral("shared")}));
    }

    void aStoppedSaveKeepsTheLockAndTheOtherCopyWaitsForItWithoutLosingAName_data()
    {
        QTest::addColumn<int>("stoppedSeconds");
        QTest::newRow("stopped for three tries") << 0;
        // Longer than the 30 s after which a lock file is commonly taken for stale. It runs on
        // its own (ctest's tst_playerstore_long_stop), with the time it needs.
        QTest::newRow("stopped for longer than 30 seconds") << 33;
    }

    void aStoppedSaveKeepsTheLockAndTheOtherCopyWaitsForItWithoutLosingAName()
    {
        // Copy A is stopped in the middle of its save; copy B is told, each time it tries, that
        // another copy is saving, and never saves around it, however long A stays stopped. Once A
        // goes on, B's next try saves after it: both names are in.
        QFETCH(int, stoppedSeconds);
        if (stoppedSeconds > 0 && qEnvironmentVariableIsEmpty("ROLLA_LONG_STOP"))
            QSKIP("a long stop runs on its own, with ROLLA_LONG_STOP set");
        const QByteArray old = numberedNames(100, 3) + longTail(4000);
        writePlayerFile(old);
        Writer a;
        QVERIFY(stopWhileSaving(a, QStringLiteral("Ada")));
        QElapsedTimer stopped;
        stopped.start();
        Writer b;
        QVERIFY(b.start(QDir::currentPath(), {QStringLiteral("Bea")}));
        int tries = 0;
        while (tries < 3 || stopped.elapsed() < stoppedSeconds * 1000) {
            b.go();
            QCOMPARE(b.answer(), QByteArray("busy"));
            QVERIFY(lockHeldOn(FileName));
            ++tries;
        }
        qInfo("copy A stopped for %lld ms: copy B tried %d times and was told each time", stopped.elapsed(), tries);
        QCOMPARE(playerFile(), old);
        ::kill(pid_t(a.process.processId()), SIGCONT);
        QCOMPARE(a.answer(), QByteArray("saved"));
        b.go();
        QCOMPARE(b.answer(), QByteArray("saved"));
        QCOMPARE(sortedLinesOf(playerFile()), sortedLinesOf(old + "Ada\r\nBea\r\n"));
        QCOMPARE(folder(), QStringList{FileName});
    }

    void aFileChangedWithoutTheLockDuringASaveIsPlannedFromAgain()
    {
        // While copy A is stopped in its save, another program (one that takes no lock, as an
        // editor) puts a new Rolla.DAT in place with a name of its own. When A goes on, its last
        // look before replacing the file finds it is not the one it planned from: it plans again,
        // and the editor's name stays.
        const QByteArray old = numberedNames(100, 3) + longTail(4000);
        writePlayerFile(old);
        Writer a;
        QVERIFY(stopWhileSaving(a, QStringLiteral("Ada")));
        const QByteArray edited = playerFile() + "Hand\r\n";
        QVERIFY(rolla::testing::writeFile(QStringLiteral("edited"), edited));
        QVERIFY(::rename("edited", "Rolla.DAT") == 0);
        ::kill(pid_t(a.process.processId()), SIGCONT);
        QCOMPARE(a.answer(), QByteArray("saved"));
        const QStringList lines = sortedLinesOf(playerFile());
        QVERIFY(lines.contains(QStringLiteral("Hand")));
        QVERIFY(lines.contains(QStringLiteral("Ada")));
        QCOMPARE(lines, sortedLinesOf(old + "Ada\r\nHand\r\n"));
    }

    void aFolderOrGarbageCalledLikeALockFileIsNoLockOfOurs_data()
    {
        QTest::addColumn<bool>("aFolder");
        QTest::newRow("a folder Rolla.DAT.lock") << true;
        QTest::newRow("a fresh Rolla.DAT.lock of garbage") << false;
    }

    void aFolderOrGarbageCalledLikeALockFileIsNoLockOfOurs()
    {
        // The lock is the file's own; whatever lies beside it under a lock file's name is left
        // alone and holds no save up: no box, no wait for it, and the save is made.
        QFETCH(bool, aFolder);
        const QString lockName = FileName + QStringLiteral(".lock");
        if (aFolder)
            QVERIFY(QDir::current().mkdir(lockName));
        else
            QVERIFY(rolla::testing::writeFile(lockName, QByteArray("\x01\xFFgarbage\n12345\nnot a lock", 25)));
        writePlayerFile("Old\r\n");
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        accept();
        QVERIFY(platform->boxes.isEmpty());
        QCOMPARE(playerFile(), QByteArray("Ann\r\nOld\r\n"));
        QCOMPARE(rolla::testing::kindOf(lockName), aFolder ? QStringLiteral("folder") : QStringLiteral("file"));
    }

    void aHeldLockAsksWhetherToTryAgainAndNoOnAcceptStartsTheGameKeepingTheList()
    {
        writePlayerFile("Old\r\n");
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
        // Another copy holds the lock: an open file of this process locked as that copy would.
        const int other = ::open("Rolla.DAT", O_RDONLY | O_CLOEXEC);
        QVERIFY(other >= 0 && ::flock(other, LOCK_EX) == 0);
        platform->answers = {MsgBoxResult::Yes, MsgBoxResult::No};
        accept();
        QCOMPARE(platform->boxes.size(), 2); // asked, tried again, asked again
        for (const rolla::testing::ShownBox &box : platform->boxes) {
            QCOMPARE(box.text, rolla::testing::busyBoxText(false));
            QCOMPARE(box.caption, QStringLiteral("Rolla"));
            QCOMPARE(box.flags, MsgBoxFlags::YesNo + MsgBoxFlags::Question);
        }
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(state().GameOn, std::int16_t(1));
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        QVERIFY(dialog->isHidden());
        ::close(other);
        // The list stayed in the roster: the next accept brings it in.
        dialog->show();
        accept();
        QCOMPARE(platform->boxes.size(), 2);
        QCOMPARE(playerFile(), QByteArray("Ann\r\nOld\r\n"));
    }

    void aHeldLockWhenTheRosterIsClosedAsksAndNoForgetsTheChanges()
    {
        writePlayerFile("Old\r\n");
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        const int other = ::open("Rolla.DAT", O_RDONLY | O_CLOEXEC);
        QVERIFY(other >= 0 && ::flock(other, LOCK_EX) == 0);
        QVERIFY(reopen());
        ::close(other);
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes.first().text, rolla::testing::busyBoxText(true));
        QCOMPARE(platform->boxes.first().flags, MsgBoxFlags::YesNo + MsgBoxFlags::Question);
        QCOMPARE(playerFile(), QByteArray("Old\r\n"));
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{"Old"});
    }

    void aSaveInPlaceKilledAtAnyPointLeavesEveryOldNameOrEveryNewOne()
    {
        // A folder that takes no new file, a Rolla.DAT that may be written, a player without root:
        // the save writes over the file itself. A real writer is killed (SIGKILL) at point after
        // point of that save; whatever it left, the next load finds every old name or every new one.
        if (geteuid() != 0)
            QSKIP("needs root, to run the writer as a player whom the folder refuses");
        const QByteArray old = numberedNames(100, 3) + longTail(1200);
        writePlayerFile(old);
        QVERIFY(QFile::setPermissions(FileName, QFile::Permissions(0x6666)));
        QTemporaryDir state;
        QVERIFY(state.isValid());
        uid_t uid;
        gid_t gid;
        QVERIFY(rolla::testing::nobodyAccount(uid, gid));
        QVERIFY(::chown(QFile::encodeName(state.path()).constData(), uid, gid) == 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ROLLA_WRITER_AS_NOBODY"), QStringLiteral("1"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
        setFolderWritable(false);
        const QStringList oldLines = sortedLinesOf(old);
        const QStringList newLines = sortedLinesOf(old + "Ann\r\n");
        const QString journals = state.path() + QStringLiteral("/rolla");

        // One save run to its end, timed, to spread the kills over it.
        QElapsedTimer clock;
        {
            Writer whole;
            QVERIFY(whole.start(QDir::currentPath(), {QStringLiteral("Ann")}, environment));
            clock.start();
            whole.go();
            QCOMPARE(whole.answer(), QByteArray("saved"));
        }
        const qint64 saveUs = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
        QCOMPARE(sortedLinesOf(playerFile()), newLines);
        QCOMPARE(QDir(journals).entryList(QDir::Files), QStringList{});

        // Kills spread over the whole save by the clock, then kills as soon as the file's first
        // new byte lands (its time of change moves) and a little after: there the file on disk
        // is half new, half old.
        int oldOnes = 0, newOnes = 0, restored = 0, midWrite = 0;
        constexpr int Spread = 16, AtTheWrite = 12;
        for (int point = 0; point < Spread + AtTheWrite; ++point) {
            setFolderWritable(true);
            writePlayerFile(old);
            setFolderWritable(false);
            struct stat before {};
            QVERIFY(::stat("Rolla.DAT", &before) == 0);
            Writer writer;
            QVERIFY(writer.start(QDir::currentPath(), {QStringLiteral("Ann")}, environment));
            writer.go();
            qint64 delayUs = 0;
            if (point < Spread) {
                delayUs = saveUs * point / (Spread - 4);
                ::usleep(useconds_t(delayUs));
            } else {
                struct stat now {};
                QElapsedTimer waited;
                waited.start();
                while (::stat("Rolla.DAT", &now) == 0 && now.st_mtim.tv_sec == before.st_mtim.tv_sec
                       && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec && waited.elapsed() < 10000) {}
                delayUs = (point - Spread) * 150;
                ::usleep(useconds_t(delayUs));
            }
            ::kill(pid_t(writer.process.processId()), SIGKILL);
            writer.process.waitForFinished();
            const QStringList left = sortedLinesOf(playerFile());
            midWrite += left != oldLines && left != newLines;
            restored += !QDir(journals).entryList(QDir::Files).isEmpty();
            // The next load, by the same player, as the roster makes it.
            QProcess reader;
            reader.setProcessEnvironment(environment);
            reader.start(QStringLiteral(ROLLA_PLAYER_FILE_WRITER), {QDir::currentPath(), QStringLiteral("--list")});
            QVERIFY(reader.waitForFinished());
            QVERIFY(reader.readAll().endsWith("end\n"));
            const QStringList lines = sortedLinesOf(playerFile());
            QVERIFY2(lines == oldLines || lines == newLines,
                     qPrintable(QStringLiteral("killed %1 us %2: %3 lines")
                                    .arg(delayUs)
                                    .arg(point < Spread ? "after the start" : "after the first byte")
                                    .arg(lines.size())));
            (lines == oldLines ? oldOnes : newOnes) += 1;
            QCOMPARE(QDir(journals).entryList(QDir::Files), QStringList{});
        }
        qInfo("a save in place of %lld us killed at %d points: %d left the old names, %d the new; %d "
              "left a journal, %d of them a file half written, that the next load put back",
              saveUs, Spread + AtTheWrite, oldOnes, newOnes, restored, midWrite);
        // The kills met the file half written at least once, or they prove little.
        QVERIFY(midWrite > 0);
        QVERIFY(oldOnes > 0 && newOnes > 0);
        setFolderWritable(true);
    }

    void aSaveByRootKeepsThePlayersOwnerAndMode()
    {
        if (geteuid() != 0)
            QSKIP("needs root");
        uid_t uid;
        gid_t gid;
        QVERIFY(rolla::testing::nobodyAccount(uid, gid));
        writePlayerFile("Old\r\n");
        QVERIFY(::chown("Rolla.DAT", uid, gid) == 0 && ::chmod("Rolla.DAT", 0640) == 0);
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        accept();
        QVERIFY(platform->boxes.isEmpty());
        QCOMPARE(playerFile(), QByteArray("Ann\r\nOld\r\n"));
        struct stat st {};
        QVERIFY(::stat("Rolla.DAT", &st) == 0);
        QCOMPARE(st.st_uid, uid);
        QCOMPARE(st.st_gid, gid);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // Files that other programs wrote, and names typed that the file may not hold.

    void aFileWithAByteOrderMarkKeepsItsEncodingAndItsMark_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("UTF-16 LE, an editor's \"Unicode\"") << QStringLiteral("UTF-16LE") << QByteArray("\xFF\xFE");
        QTest::newRow("UTF-16 BE") << QStringLiteral("UTF-16BE") << QByteArray("\xFE\xFF");
        QTest::newRow("UTF-8 with its mark") << QStringLiteral("UTF-8") << QByteArray("\xEF\xBB\xBF");
    }

    void aFileWithAByteOrderMarkKeepsItsEncodingAndItsMark()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, mark);
        const auto encoder = QStringConverter::encodingForName(encoding.toLatin1().constData());
        QVERIFY(encoder);
        QStringEncoder encode(*encoder);
        QStringDecoder decode(*encoder);
        const QString text = QStringLiteral("Zoë\r\nŁukasz\r\n日本\r\n");
        writePlayerFile(mark + QByteArray(encode(text)));
        QVERIFY(open());
        // The roster shows the names as the file holds them, and takes any character for it.
        QCOMPARE(entries(dialog->AvailablePlayers),
                 (QStringList{QStringLiteral("Zoë"), QStringLiteral("Łukasz"), QStringLiteral("日本")}));
        addKnown(QStringLiteral("Ann 😀"));
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Ann 😀"));
        accept();
        const QByteArray saved = playerFile();
        QVERIFY(saved.startsWith(mark));
        QCOMPARE(saved.count(mark), 1);
        const QString back = decode(saved.mid(mark.size()));
        QVERIFY(!decode.hasError());
        QCOMPARE(back, QStringLiteral("Ann 😀\r\nZoë\r\nŁukasz\r\n日本\r\n"));
        // And read back by the game, the same names.
        QVERIFY(reopen());
        QCOMPARE(entries(dialog->AvailablePlayers).size(), 4);
        QVERIFY(entries(dialog->AvailablePlayers).contains(QStringLiteral("Ann 😀")));
    }

    void aTypedCharacterTheFileCannotHoldIsRefusedWithATip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refused");
        QTest::newRow("ë, a letter of the code page") << QStringLiteral("Zoë") << QStringLiteral("Zoë") << QString();
        QTest::newRow("ł, a letter of Central Europe")
            << QStringLiteral("Łukasz") << QStringLiteral("ukasz") << QStringLiteral("Ł");
        QTest::newRow("日本") << QStringLiteral("Ann日本") << QStringLiteral("Ann")
                              << QStringLiteral("本"); // the tip names the last one typed
        QTest::newRow("an emoji") << QStringLiteral("Bo😀b") << QStringLiteral("Bob") << QStringLiteral("😀");
    }

    void aTypedCharacterTheFileCannotHoldIsRefusedWithATip()
    {
        // A file of the code page (the game's own, which older copies read): what it cannot hold
        // never gets into the field, and the field says at once which character and why.
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refused);
        writePlayerFile("Old\r\n");
        QVERIFY(open());
        QToolTip::hideText();
        type(typed);
        QCOMPARE(dialog->AvailablePlayers->Text(), kept);
        if (refused.isEmpty()) {
            QVERIFY(!QToolTip::isVisible());
        } else {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), ui::ComboBox::refusedTip(refused));
        }
        QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
        accept();
        std::string bytes;
        QVERIFY(encodeAnsi(kept.toStdU16String(), bytes));
        QVERIFY(linesOf(playerFile()).size() == 2);
        QVERIFY(playerFile().contains(QByteArray::fromStdString(bytes + "\r\n")));
        QToolTip::hideText();
    }

    void aSparseFileIsReadAsItsDenseTwin_data()
    {
        QTest::addColumn<QByteArrayList>("pieces"); // data, then a hole, then data...
        QTest::addColumn<qint64>("hole");
        QTest::newRow("a hole inside a name past the hundredth")
            << QByteArrayList{numberedNames(120, 3) + "Hol", "e\r\nAfter\r\n"} << qint64(3 << 20);
        QTest::newRow("a hole after a line end")
            << QByteArrayList{numberedNames(101, 3), "Tail\r\n"} << qint64(1 << 20);
        QTest::newRow("a hole shorter than a name")
            << QByteArrayList{numberedNames(50, 3) + "A", "B\r\n"} << qint64(100);
        QTest::newRow("a hole at the start") << QByteArrayList{"", "Ann\r\nBob\r\n"} << qint64(1 << 20);
        QTest::newRow("a hole at the end") << QByteArrayList{"Ann\r\nBob", ""} << qint64(1 << 20);
    }

    void aSparseFileIsReadAsItsDenseTwin()
    {
        // The same bytes, once with holes and once written out: a load and a save make the same of
        // both.
        QFETCH(QByteArrayList, pieces);
        QFETCH(qint64, hole);
        const auto make = [&](const char *name, bool sparse) {
            QFile file(QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                QVERIFY(file.write(pieces.at(i)) == pieces.at(i).size());
                if (i + 1 == pieces.size())
                    break;
                if (sparse)
                    QVERIFY(file.seek(file.pos() + hole));
                else
                    QVERIFY(file.write(QByteArray(hole, '\0')) == hole);
            }
            if (sparse && pieces.last().isEmpty())
                QVERIFY(file.resize(file.pos()));
        };
        QByteArrayList saved;
        QList<QStringList> loaded;
        for (bool sparse : {true, false}) {
            make("Rolla.DAT", sparse);
            PlayerStore store;
            loaded << store.LoadPlayerFile().names;
            QVERIFY(store.SavePlayerFile(loaded.last() + QStringList{QStringLiteral("Zed")}));
            saved << playerFile();
        }
        QCOMPARE(loaded.first(), loaded.last());
        QCOMPARE(saved.first(), saved.last());
    }
};

ROLLA_TEST_MAIN_WITH_SMALL_DISK(PlayerStoreTest)
#include "tst_playerstore.moc"
