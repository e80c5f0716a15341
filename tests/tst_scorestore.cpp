// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The scores file's saves under real faults: two copies of the game ending games at once (two
// processes), a full disk (a small tmpfs of the test's own), a read-only folder tried as a user
// without root, and a writer killed in the middle of its save.

#include "rules/Scores.h"
#include "storage/ScoreStore.h"
#include "support/GameTable.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <thread>
#include <chrono>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace rolla;
using rolla::testing::ActingAsNobody;
using rolla::testing::ScratchFolder;
using rolla::testing::SmallDisk;

namespace {

QByteArray contents(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

ScoresRead onDisk() { return readScores(contents(ScoresFileName).toStdString()); }

// A scores file of `players` records, each of one game, as the game writes it.
QByteArray scoresOf(int players)
{
    ScoreBook book;
    for (int n = 0; n < players; ++n)
        addGame(book, {GameResult{"Player " + std::to_string(n), false, n % 200, true}}, "2026-12-01");
    const std::string text = writeScores(book);
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Waits until a process sent SIGSTOP has stopped (true), or has ended (false), by its state in /proc:
// reaping it here would take its end from QProcess.
bool stoppedOrGone(pid_t pid)
{
    for (;;) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const char state = close > 0 && close + 2 < line.size() ? line.at(close + 2) : 'X';
        if (state == 'T' || state == 't')
            return true;
        if (state == 'Z' || state == 'X')
            return false;
        std::this_thread::yield();
    }
}

QStringList folderEntries()
{
    return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

struct Writer {
    QProcess process;
    bool start(const QString &name, int games)
    {
        process.start(QStringLiteral(ROLLA_SCORES_WRITER), {QDir::currentPath(), name, QString::number(games)});
        return process.waitForStarted(5000) && process.waitForReadyRead(5000)
            && process.readLine().trimmed() == "ready";
    }
    ~Writer()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class ScoreStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> scratch;

private slots:
    void init()
    {
        scratch = std::make_unique<ScratchFolder>();
        QVERIFY(scratch->isValid());
    }
    void cleanup() { scratch.reset(); }

    void twoCopiesEndingGamesAtOnceKeepEveryResult()
    {
        QVERIFY(rolla::testing::writeFile(ScoresFileName, scoresOf(300)));
        constexpr int Games = 40;
        Writer one, two;
        QVERIFY(one.start(QStringLiteral("One"), Games));
        QVERIFY(two.start(QStringLiteral("Two"), Games));
        // Both hear "go" before either is waited for: QProcess writes only when asked to.
        one.process.write("go\n");
        two.process.write("go\n");
        QVERIFY(one.process.waitForBytesWritten(5000));
        QVERIFY(two.process.waitForBytesWritten(5000));
        for (Writer *w : {&one, &two}) {
            QVERIFY(w->process.waitForFinished(60000));
            QCOMPARE(w->process.exitCode(), 0);
        }
        const ScoresRead read = onDisk();
        QVERIFY(!read.damaged);
        QVERIFY(read.book.tallyOf("One") && read.book.tallyOf("Two"));
        QCOMPARE(read.book.tallyOf("One")->played, Games);
        QCOMPARE(read.book.tallyOf("Two")->played, Games);
        QCOMPARE(read.book.tallies.size(), std::size_t(302)); // every old record too
        QCOMPARE(folderEntries(), QStringList{ScoresFileName});
    }

    void aFullDiskKeepsTheOldFileAndTheResultWaitsForTheNextSave_data()
    {
        QTest::addColumn<int>("players"); // records in the old file
        QTest::addColumn<qint64>("free"); // bytes left free on the disk
        QTest::newRow("no room at all") << 20 << qint64(0);
        QTest::newRow("room for half the copy") << 8000 << qint64(120 * 1024);
    }

    void aFullDiskKeepsTheOldFileAndTheResultWaitsForTheNextSave()
    {
        QFETCH(int, players);
        QFETCH(qint64, free);
        SmallDisk disk;
        if (!disk.isReady())
            QSKIP(qPrintable(QStringLiteral("no small disk of our own: %1").arg(disk.whyNot())));
        QVERIFY(QDir::setCurrent(disk.folder()));
        const QByteArray old = scoresOf(players);
        QVERIFY(old.size() > 2 * free);
        QVERIFY(rolla::testing::writeFile(ScoresFileName, old));
        QVERIFY(disk.fill());
        if (free > 0)
            QVERIFY(disk.release(free));
        ScoreStore store;
        const ScoreStore::Recorded first = store.record({GameResult{"Ann", false, 120, true}}, "2026-12-26");
        QVERIFY(!first.saved);
        QCOMPARE(first.saved.problem, SaveProblem::NoSpace);
        QVERIFY(scoresNotSavedMessage(first.saved).contains(QStringLiteral("the disk is full")));
        QCOMPARE(contents(ScoresFileName), old);
        QCOMPARE(folderEntries(), QStringList{ScoresFileName});
        // Shown all the same.
        QVERIFY(store.book().tallyOf("Ann"));

        QVERIFY(disk.release());
        const ScoreStore::Recorded second = store.record({GameResult{"Bob", false, 90, true}}, "2026-12-26");
        QVERIFY(second.saved);
        const ScoresRead read = onDisk();
        QVERIFY(!read.damaged);
        QVERIFY(read.book.tallyOf("Ann") && read.book.tallyOf("Bob"));
        QCOMPARE(read.book.tallies.size(), std::size_t(players + 2));
    }

    void aReadOnlyFolderAsAUserWithoutRootChangesNothing_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("with a scores file") << true;
        QTest::newRow("without one") << false;
    }

    void aReadOnlyFolderAsAUserWithoutRootChangesNothing()
    {
        QFETCH(bool, fileThere);
        const QByteArray old = scoresOf(5);
        if (fileThere)
            QVERIFY(rolla::testing::writeFile(ScoresFileName, old));
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(scratch->path(), readOnly));
        ScoreStore store;
        ScoreStore::Recorded recorded;
        bool refused = false;
        {
            ActingAsNobody guard;
            refused = guard.isOk() && ActingAsNobody::folderRefusesUs();
            if (refused)
                recorded = store.record({GameResult{"Ann", false, 120, true}}, "2026-12-26");
        }
        QVERIFY(QFile::setPermissions(scratch->path(), readOnly | QFile::WriteOwner));
        if (!refused)
            QSKIP("this process may write into any folder");
        QVERIFY(!recorded.saved);
        QCOMPARE(recorded.saved.problem, SaveProblem::NoPermission);
        QCOMPARE(contents(ScoresFileName), fileThere ? old : QByteArray("<none>"));
        QCOMPARE(folderEntries(), fileThere ? QStringList{ScoresFileName} : QStringList{});
        // Once the folder may be written, the waiting game goes in with the next.
        QVERIFY(store.record({GameResult{"Bob", false, 90, true}}, "2026-12-26").saved);
        const ScoresRead read = onDisk();
        QVERIFY(read.book.tallyOf("Ann") && read.book.tallyOf("Bob"));
        QCOMPARE(read.book.tallies.size(), std::size_t(fileThere ? 7 : 2));
    }

    void aSaveByRootKeepsThePlayersOwnerAndMode()
    {
        if (geteuid() != 0)
            QSKIP("needs root");
        uid_t uid;
        gid_t gid;
        QVERIFY(rolla::testing::nobodyAccount(uid, gid));
        QVERIFY(rolla::testing::writeFile(ScoresFileName, scoresOf(3)));
        QVERIFY(::chown(QFile::encodeName(ScoresFileName).constData(), uid, gid) == 0);
        QVERIFY(::chmod(QFile::encodeName(ScoresFileName).constData(), 0640) == 0);
        ScoreStore store;
        QVERIFY(store.record({GameResult{"Ann", false, 120, true}}, "2026-12-26").saved);
        QVERIFY(onDisk().book.tallyOf("Ann"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(ScoresFileName).constData(), &st) == 0);
        QCOMPARE(st.st_uid, uid);
        QCOMPARE(st.st_gid, gid);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    void aWriterKilledMidSaveLeavesTheOldFileOrTheNew()
    {
        // A file of about 2 MB, so each save takes long enough for the kills to land inside it.
        QVERIFY(rolla::testing::writeFile(ScoresFileName, scoresOf(40000)));
        int lastPlayed = 0;
        QRandomGenerator random(29);
        for (int kill = 0; kill < 12; ++kill) {
            Writer writer;
            QVERIFY(writer.start(QStringLiteral("Killed"), 0));
            writer.process.write("go\n");
            QVERIFY(writer.process.waitForReadyRead(20000)); // one save done, the next under way
            QTest::qWait(int(random.bounded(1, 40)));
            ::kill(pid_t(writer.process.processId()), SIGKILL);
            QVERIFY(writer.process.waitForFinished(5000));
            const ScoresRead read = onDisk();
            QVERIFY2(!read.damaged, qPrintable(QStringLiteral("kill %1").arg(kill)));
            QCOMPARE(read.book.tallies.size(), std::size_t(40001));
            const int played = read.book.tallyOf("Killed")->played;
            QVERIFY(played >= 1);
            lastPlayed = played;
        }
        QVERIFY(lastPlayed >= 1);
    }

    void aDamagedFileGoingAsideLeavesAFileAtItsNameAtEveryMoment()
    {
        // A damaged file of about half a megabyte: its last line is no entry. The writer is stopped at moment
        // after moment of the save that keeps it aside; what a kill would leave at each is on the
        // disk then, and the name holds a file every time: the damaged one or the new one.
        const QByteArray damaged = scoresOf(10000) + "not an entry\r\n";
        QVERIFY(rolla::testing::writeFile(ScoresFileName, damaged));
        Writer writer;
        QVERIFY(writer.start(QStringLiteral("Stopped"), 1));
        const pid_t pid = pid_t(writer.process.processId());
        writer.process.write("go\n");
        QVERIFY(writer.process.waitForBytesWritten(5000));
        int moments = 0, missing = 0;
        while (::kill(pid, SIGSTOP) == 0 && stoppedOrGone(pid)) {
            ++moments;
            if (!QFileInfo(ScoresFileName).isFile())
                ++missing;
            ::kill(pid, SIGCONT);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        QVERIFY(writer.process.waitForFinished(20000));
        QCOMPARE(writer.process.readAllStandardOutput().trimmed(), QByteArray("saved 1"));
        QVERIFY2(moments > 20, qPrintable(QString::number(moments)));
        QCOMPARE(missing, 0);
        const ScoresRead read = onDisk();
        QVERIFY(!read.damaged);
        QCOMPARE(read.book.tallies.size(), std::size_t(10001));
        QCOMPARE(contents(ScoresFileName + QStringLiteral(".damaged")), damaged);
    }
};

ROLLA_TEST_MAIN_WITH_SMALL_DISK(ScoreStoreTest)
#include "tst_scorestore.moc"
