// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher: it seeds the player's game folder with the shipped files without ever replacing
// one that is there, and starts the game in that folder; and it says clearly when it cannot.

#include "launcher/GameFolder.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <unistd.h>
#endif

using namespace rolla::launcher;
using rolla::testing::ScriptedPlatform;

namespace {

const QByteArray ShippedQuestions = "Shipped question?\r\nYes\r\nNo\r\nMaybe\r\n0\r\n";
const QByteArray ShippedSound = "RIFF shipped rattle";
// Differs from the shipped text, so a file copied over it shows up when the contents are compared.
const QByteArray EditedQuestions = "My own question?\r\nA\r\nB\r\nC\r\n2\r\n";
const QByteArray PlayerFile = "Alice\r\nBob\r\n";

QByteArray contents(const QString &path)
{
    // A file that cannot be opened gives a marker instead of empty bytes, so a missing file never
    // passes for an emptied one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool write(const QString &path, const QByteArray &bytes)
{
    // Makes or empties the file but not its parent folders, which must exist. A short write counts
    // as failure.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Makes a folder of shipped files like share/rolla, holding the files named in `names`.
bool makeShippedDir(const QString &dir, const QStringList &names = shippedFileNames())
{
    // An existing folder is no error here. Leaving a name out of the list is how tests get an
    // incomplete installation; names other than the two below are ignored.
    if (!QDir().mkpath(dir))
        return false;
    if (names.contains(QStringLiteral("Questions.Txt"))
        && !write(dir + QStringLiteral("/Questions.Txt"), ShippedQuestions))
        return false;
    if (names.contains(QStringLiteral("Rolla.wav")) && !write(dir + QStringLiteral("/Rolla.wav"), ShippedSound))
        return false;
    return true;
}

// A result's lists, sorted, so tests do not depend on the order files are handled in.
QStringList sorted(QStringList names)
{
    // Works on the copy passed by value, so the caller's list keeps its order.
    names.sort();
    return names;
}

struct LauncherRun {
    // Stays -1 when the program did not start, did not finish in time or crashed, so it satisfies
    // neither a check for 0 nor one for a positive code.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class LauncherTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;
    // Handed directly to the seeding functions; install works out the launcher's own shipped
    // folder separately.
    QString shipped;
    // Its last part is the name the launcher adds, so the process tests pass its parent as the
    // data home.
    QString folder;

    // An installation under temp: bin/ with a copy of the launcher (and, with `withGame`, a
    // stand-in game that notes where it runs), the shipped files where the launcher looks for them.
    QString install(bool withGame, const QStringList &shippedNames = shippedFileNames());
    // The changes are applied after dataHome, so an XDG_DATA_HOME among them wins.
    LauncherRun runLauncher(const QString &launcher, const QStringList &args, const QString &dataHome,
                            bool unprivileged = false, const QProcessEnvironment &changes = {});

private slots:
    void init();

    void firstStartMakesTheFolderAndCopiesEveryShippedFile();
    void laterStartKeepsAnEditedQuestionFileAndThePlayerFile();
    void aShippedFileRemovedFromTheFolderIsCopiedAgainAndTheRestKept();
    void aNameAlreadyTakenInTheFolderIsNeverReplaced_data();
    void aNameAlreadyTakenInTheFolderIsNeverReplaced();
    void aSeededFileIsWritableByThePlayerEvenWhenTheShippedOneIsReadOnly();
    void aMissingShippedFileIsReportedByItsPath_data();
    void aMissingShippedFileIsReportedByItsPath();
    void aMissingShippedFileDoesNotMatterWhenTheFolderAlreadyHasIt();
    void aFolderThatCannotBeMadeIsReported_data();
    void aFolderThatCannotBeMadeIsReported();

    void launcherWithSeedOnlySeedsTheFolderUnderTheDataHomeAndPrintsIt();
    void launcherStartsTheGameInTheSeededFolderWithNoArguments();
    void launcherKeepsThePlayersFilesAcrossStarts();
    void launcherFailsWithAMessageWhenTheGameIsMissing();
    void launcherFailsWithAMessageWhenAShippedFileIsMissing();
    void launcherFailsWithAMessageWhenTheFolderCannotBeMade();
    void launcherFailsWithAMessageWhenTheFolderCannotBeWritten();
    void launcherRefusesArgumentsItDoesNotKnow_data();
    void launcherRefusesArgumentsItDoesNotKnow();

    void theDataHomeFollowsTheXdgRules_data();
    void theDataHomeFollowsTheXdgRules();
    void aFolderThatCannotBePreparedIsToldInAMessageBox_data();
    void aFolderThatCannotBePreparedIsToldInAMessageBox();
    void launcherWithSeedOnlyIgnoresAnEmptyOrRelativeDataHome_data();
    void launcherWithSeedOnlyIgnoresAnEmptyOrRelativeDataHome();

    void launcherMakesNothingUnderAHomeThatDoesNotExist_data();
    void launcherMakesNothingUnderAHomeThatDoesNotExist();
    void withoutAWindowSystemTheGameAndTheLauncherSayOneLineAndEndWithTheirOwnStatus_data();
    void withoutAWindowSystemTheGameAndTheLauncherSayOneLineAndEndWithTheirOwnStatus();
};

void LauncherTest::init()
{
    QVERIFY(temp.isValid());
    // A fresh pair of folders for every test, inside the one temporary folder.
    static int count = 0;
    // The counter is static because it must outlive each call. The first run gets "1/share/rolla"
    // and "1/data/rolla" under the temporary folder, the next run "2/...", data rows included.
    const QString base = temp.filePath(QString::number(++count));
    shipped = base + QStringLiteral("/share/rolla");
    folder = base + QStringLiteral("/data/rolla");
}

void LauncherTest::firstStartMakesTheFolderAndCopiesEveryShippedFile()
{
    QVERIFY(makeShippedDir(shipped));
    // Makes sure that the folder found afterwards was made by the call below.
    QVERIFY(!QFileInfo::exists(folder));

    const SeedResult result = seedGameFolder(folder, shipped);

    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.error.isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
    // On a first start every shipped name must be in the copied list and none in the kept list.
    QCOMPARE(sorted(result.copied), sorted(shippedFileNames()));
    QVERIFY(result.kept.isEmpty());
    QCOMPARE(contents(folder + QStringLiteral("/Questions.Txt")), ShippedQuestions);
    QCOMPARE(contents(folder + QStringLiteral("/Rolla.wav")), ShippedSound);
    // Seeding must not make the player file; it is not one of the shipped ones.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Rolla.DAT")));
}

void LauncherTest::laterStartKeepsAnEditedQuestionFileAndThePlayerFile()
{
    QVERIFY(makeShippedDir(shipped));
    // The first seeding stands for an earlier start; the two writes after it are what the player
    // did since.
    QVERIFY(seedGameFolder(folder, shipped).ok);
    QVERIFY(write(folder + QStringLiteral("/Questions.Txt"), EditedQuestions));
    QVERIFY(write(folder + QStringLiteral("/Rolla.DAT"), PlayerFile));

    const SeedResult result = seedGameFolder(folder, shipped);

    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.copied.isEmpty());
    // Kept means that the name was already there, whether or not its contents still match the
    // shipped file.
    QCOMPARE(sorted(result.kept), sorted(shippedFileNames()));
    QCOMPARE(contents(folder + QStringLiteral("/Questions.Txt")), EditedQuestions);
    QCOMPARE(contents(folder + QStringLiteral("/Rolla.wav")), ShippedSound);
    QCOMPARE(contents(folder + QStringLiteral("/Rolla.DAT")), PlayerFile);
}

void LauncherTest::aShippedFileRemovedFromTheFolderIsCopiedAgainAndTheRestKept()
{
    QVERIFY(makeShippedDir(shipped));
    QVERIFY(seedGameFolder(folder, shipped).ok);
    QVERIFY(write(folder + QStringLiteral("/Questions.Txt"), EditedQuestions));
    // With one file gone and the other edited, a single call has to do both jobs: copy and keep.
    QVERIFY(QFile::remove(folder + QStringLiteral("/Rolla.wav")));

    const SeedResult result = seedGameFolder(folder, shipped);

    QVERIFY2(result.ok, qPrintable(result.error));
    // One name is expected in each list, so no sorting is needed.
    QCOMPARE(result.copied, QStringList{QStringLiteral("Rolla.wav")});
    QCOMPARE(result.kept, QStringList{QStringLiteral("Questions.Txt")});
    QCOMPARE(contents(folder + QStringLiteral("/Rolla.wav")), ShippedSound);
    QCOMPARE(contents(folder + QStringLiteral("/Questions.Txt")), EditedQuestions);
}

void LauncherTest::aNameAlreadyTakenInTheFolderIsNeverReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("an emptied question file") << QStringLiteral("empty");
    QTest::newRow("a folder of that name") << QStringLiteral("folder");
#ifdef Q_OS_UNIX
    // Unix only, because on Windows QFile::link makes a shortcut file instead of a symbolic link.
    QTest::newRow("a link pointing nowhere") << QStringLiteral("dangling link");
#endif
}

void LauncherTest::aNameAlreadyTakenInTheFolderIsNeverReplaced()
{
    QFETCH(QString, kind);
    QVERIFY(makeShippedDir(shipped));
    QVERIFY(QDir().mkpath(folder));
    const QString questions = folder + QStringLiteral("/Questions.Txt");
    // Each kind takes the name Questions.Txt in a different way. For the link, QFileInfo::exists
    // answers false since its target is absent, so a test by existence alone would take the name
    // as free.
    if (kind == QLatin1String("empty"))
        QVERIFY(write(questions, {}));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(questions));
    else
        QVERIFY(QFile::link(folder + QStringLiteral("/nowhere"), questions));

    const SeedResult result = seedGameFolder(folder, shipped);

    QVERIFY2(result.ok, qPrintable(result.error));
    // Whatever holds the name counts as kept, and the other file must still be copied.
    QCOMPARE(result.kept, QStringList{QStringLiteral("Questions.Txt")});
    QCOMPARE(result.copied, QStringList{QStringLiteral("Rolla.wav")});
    // Each kind must be found as it was left: still empty, still a folder, still pointing at the
    // same absent target.
    if (kind == QLatin1String("empty"))
        QCOMPARE(contents(questions), QByteArray());
    else if (kind == QLatin1String("folder"))
        QVERIFY(QFileInfo(questions).isDir());
    else
        QCOMPARE(QFileInfo(questions).symLinkTarget(), folder + QStringLiteral("/nowhere"));
}

void LauncherTest::aSeededFileIsWritableByThePlayerEvenWhenTheShippedOneIsReadOnly()
{
    QVERIFY(makeShippedDir(shipped));
    const QString source = shipped + QStringLiteral("/Questions.Txt");
    // QFile::copy carries permissions over, so a plain copy of this file would be read-only for
    // the player too.
    QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    QVERIFY(seedGameFolder(folder, shipped).ok);

    // Only the owner's write bit matters here; the other bits may be anything.
    QVERIFY(QFile::permissions(folder + QStringLiteral("/Questions.Txt")) & QFile::WriteOwner);
}

void LauncherTest::aMissingShippedFileIsReportedByItsPath_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("missing");
    QTest::newRow("no question file") << QStringList{QStringLiteral("Rolla.wav")} << QStringLiteral("Questions.Txt");
    QTest::newRow("no sound") << QStringList{QStringLiteral("Questions.Txt")} << QStringLiteral("Rolla.wav");
    // With both files absent the message has to name Questions.Txt.
    QTest::newRow("no shipped folder") << QStringList() << QStringLiteral("Questions.Txt");
}

void LauncherTest::aMissingShippedFileIsReportedByItsPath()
{
    QFETCH(QStringList, present);
    QFETCH(QString, missing);
    // For an empty list even the shipped folder is not made, which is the third row's case.
    if (!present.isEmpty())
        QVERIFY(makeShippedDir(shipped, present));

    const SeedResult result = seedGameFolder(folder, shipped);

    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("missing")), qPrintable(result.error));
    // The message must give the full path in the platform's own separators, not just the file
    // name.
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(shipped + u'/' + missing)), qPrintable(result.error));
    // A failed copy must not leave an empty or partial file, which the next start would keep as
    // the player's own.
    QVERIFY(!QFileInfo::exists(folder + u'/' + missing));
}

void LauncherTest::aMissingShippedFileDoesNotMatterWhenTheFolderAlreadyHasIt()
{
    QVERIFY(makeShippedDir(shipped));
    QVERIFY(seedGameFolder(folder, shipped).ok);
    // With the source gone, success shows that a shipped file is needed only when its name is
    // absent from the game folder.
    QVERIFY(QDir(shipped).removeRecursively());

    const SeedResult result = seedGameFolder(folder, shipped);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(sorted(result.kept), sorted(shippedFileNames()));
}

void LauncherTest::aFolderThatCannotBeMadeIsReported_data()
{
    // Paths where no one, root included, can make a folder: the test holds when CI runs as root.
    QTest::addColumn<QString>("blocker"); // where a regular file is put, relative to the folder
    QTest::addColumn<bool>("emptyPath");
    // For a folder ".../data/rolla", ".." puts the file at ".../data" and "." puts it at
    // ".../data/rolla" itself.
    QTest::newRow("its parent is a regular file") << QStringLiteral("..") << false;
    QTest::newRow("it is a regular file") << QStringLiteral(".") << false;
    QTest::newRow("no path at all") << QString() << true;
}

void LauncherTest::aFolderThatCannotBeMadeIsReported()
{
    QFETCH(QString, blocker);
    QFETCH(bool, emptyPath);
    QVERIFY(makeShippedDir(shipped));
    if (!blocker.isEmpty()) {
        // cleanPath works on the text alone, so it resolves the dots although the folder does not
        // exist yet.
        const QString blockerPath = QDir::cleanPath(folder + u'/' + blocker);
        // Makes only the parent of the blocker; the blocker's own path must stay free for the
        // file.
        QVERIFY(QDir().mkpath(QFileInfo(blockerPath).path()));
        QVERIFY(write(blockerPath, "in the way"));
    }

    const SeedResult result = seedGameFolder(emptyPath ? QString() : folder, shipped);

    QVERIFY(!result.ok);
    // All three rows expect the same opening words, the one with an empty path included.
    QVERIFY2(result.error.startsWith(QStringLiteral("cannot make the game folder")), qPrintable(result.error));
    QVERIFY(result.copied.isEmpty());
}

// The launcher itself, copied into a folder laid out like an installation.

QString LauncherTest::install(bool withGame, const QStringList &shippedNames)
{
    // From "1/share/rolla" this gives "1/share/..", which cleanPath below turns into "1/bin".
    const QString root = QFileInfo(shipped).path() + QStringLiteral("/..");
    const QString bin = QDir::cleanPath(root + QStringLiteral("/bin"));
    const QString launcher = bin + QStringLiteral("/rolla-launcher");
    // The relative path is set at build time and counted from the folder of the program, so the
    // files land where the copied launcher will look.
    const QString shippedForLauncher = QDir::cleanPath(bin + QStringLiteral("/" ROLLA_SHIPPED_RELATIVE));
    // QFile::copy keeps the permissions, so the copy can be run. An empty result means the layout
    // failed, and callers check for it before they start anything.
    if (!QDir().mkpath(bin) || !QFile::copy(QStringLiteral(ROLLA_LAUNCHER_PATH), launcher)
        || !makeShippedDir(shippedForLauncher, shippedNames))
        return {};
    // Without this step bin has no game, which is how tests get the missing-game failure.
    if (withGame) {
        // Notes its working directory, what it found there and its argument count, then ends.
        const QString game = bin + QStringLiteral("/rolla");
        // The note holds the real working directory, then one file name per line, then the
        // argument count.
        if (!write(game,
                   "#!/bin/sh\n"
                   "{ pwd -P; ls; echo \"$#\"; } > \"$ROLLA_TEST_NOTE\"\n")
            || !QFile::setPermissions(game,
                                      QFile::permissions(game) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
            return {};
    }
    return launcher;
}

LauncherRun LauncherTest::runLauncher(const QString &launcher, const QStringList &args, const QString &dataHome,
                                      bool unprivileged, const QProcessEnvironment &changes)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The launcher puts its own folder below this one, so "1/data" leads to "1/data/rolla".
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("ROLLA_TEST_NOTE"), temp.filePath(QStringLiteral("note")));
    // A variable set to "<unset>" is taken out.
    for (const QString &name : changes.keys()) {
        // The marker is needed because an empty variable and an absent one are different cases in
        // these tests.
        if (changes.value(name) == QLatin1String("<unset>"))
            env.remove(name);
        else
            env.insert(name, changes.value(name));
    }
    process.setProcessEnvironment(env);
#ifdef Q_OS_UNIX
    // An ordinary user is already stopped by the folder's permissions, so only root has to change
    // identity.
    if (unprivileged && ::geteuid() == 0) {
        // Root writes into read-only folders; run the launcher as nobody instead, or not at all.
        process.setChildProcessModifier([] {
            // Runs in the child before the launcher is started. The user id goes last, since
            // without root's rights the groups could no longer be changed. The exit code 77 tells
            // the calling test to skip.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(77);
        });
    }
#else
    Q_UNUSED(unprivileged);
#endif
    process.start(launcher, args);
    LauncherRun run;
    // Also catches a program that could not be started. The result then keeps its -1 and has no
    // output.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

void LauncherTest::launcherWithSeedOnlySeedsTheFolderUnderTheDataHomeAndPrintsIt()
{
    const QString launcher = install(false);
    QVERIFY(!launcher.isEmpty());
    // The parent of the folder, so that the launcher's result lands exactly on the path the checks
    // use.
    const QString dataHome = QFileInfo(folder).path();

    const LauncherRun run = runLauncher(launcher, {QStringLiteral("--seed-only")}, dataHome);

    QCOMPARE(run.exitCode, 0);
    // trimmed takes off the line end; nothing else may be printed on standard output.
    QCOMPARE(run.out.trimmed(), QDir::toNativeSeparators(folder).toLocal8Bit());
    QCOMPARE(contents(folder + QStringLiteral("/Questions.Txt")), ShippedQuestions);
    QCOMPARE(contents(folder + QStringLiteral("/Rolla.wav")), ShippedSound);
}

void LauncherTest::launcherStartsTheGameInTheSeededFolderWithNoArguments()
{
#ifndef Q_OS_UNIX
    QSKIP("the stand-in game is a shell script");
#endif
    const QString launcher = install(true);
    QVERIFY(!launcher.isEmpty());
    const QString note = temp.filePath(QStringLiteral("note"));
    // A note left by an earlier test would otherwise pass for this run's.
    QFile::remove(note);

    const LauncherRun run = runLauncher(launcher, {}, QFileInfo(folder).path());

    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // The note is read as soon as the launcher's process has ended, so the game has to be done by
    // then.
    const QList<QByteArray> lines = contents(note).split('\n');
    // pwd -P resolves links, so the expected path must be resolved too; the temporary folder may
    // itself lie behind one.
    QCOMPARE(lines.value(0), QFileInfo(folder).canonicalFilePath().toLocal8Bit());
    QVERIFY(lines.contains("Questions.Txt"));
    QVERIFY(lines.contains("Rolla.wav"));
    // The note ends with a line break, so the split leaves an empty last piece and the count is
    // the one before it. For a folder line, two names and "0" that is index 3 of 5.
    QCOMPARE(lines.value(lines.size() - 2), QByteArray("0"));
}

void LauncherTest::launcherKeepsThePlayersFilesAcrossStarts()
{
    const QString launcher = install(false);
    QVERIFY(!launcher.isEmpty());
    const QString dataHome = QFileInfo(folder).path();
    // The first run must seed the folder, because the writes that follow need it to exist.
    QCOMPARE(runLauncher(launcher, {QStringLiteral("--seed-only")}, dataHome).exitCode, 0);
    QVERIFY(write(folder + QStringLiteral("/Questions.Txt"), EditedQuestions));
    QVERIFY(write(folder + QStringLiteral("/Rolla.DAT"), PlayerFile));

    // A separate process, so nothing but the files on disk can tell it that there was an earlier
    // start.
    QCOMPARE(runLauncher(launcher, {QStringLiteral("--seed-only")}, dataHome).exitCode, 0);

    QCOMPARE(contents(folder + QStringLiteral("/Questions.Txt")), EditedQuestions);
    QCOMPARE(contents(folder + QStringLiteral("/Rolla.DAT")), PlayerFile);
}

void LauncherTest::launcherFailsWithAMessageWhenTheGameIsMissing()
{
    const QString launcher = install(false);
    QVERIFY(!launcher.isEmpty());

    const LauncherRun run = runLauncher(launcher, {}, QFileInfo(folder).path());

    // Greater than zero, not just unlike zero, so that a run that never ended properly does not
    // count.
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.err.contains("the game ") && run.err.contains("is missing"), run.err.constData());
}

void LauncherTest::launcherFailsWithAMessageWhenAShippedFileIsMissing()
{
    // The game is there and could be started, so the failure can come only from the sound file.
    const QString launcher = install(true, {QStringLiteral("Questions.Txt")});
    QVERIFY(!launcher.isEmpty());
    QFile::remove(temp.filePath(QStringLiteral("note")));

    const LauncherRun run = runLauncher(launcher, {}, QFileInfo(folder).path());

    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.err.contains("Rolla.wav is missing"), run.err.constData());
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("note")))); // the game did not start
}

void LauncherTest::launcherFailsWithAMessageWhenTheFolderCannotBeMade()
{
    const QString launcher = install(true);
    QVERIFY(!launcher.isEmpty());
    const QString dataHome = QFileInfo(folder).path();
    // install has already made the folder above, which this write needs. The launcher then finds a
    // regular file where it has to make a folder.
    QVERIFY(write(dataHome, "a file where the data home should be"));
    QFile::remove(temp.filePath(QStringLiteral("note")));

    const LauncherRun run = runLauncher(launcher, {}, dataHome);

    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.err.contains("cannot make the game folder"), run.err.constData());
    // No note means that the game was not started in some other folder instead.
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("note"))));
}

void LauncherTest::launcherFailsWithAMessageWhenTheFolderCannotBeWritten()
{
#ifndef Q_OS_UNIX
    QSKIP("needs Unix permissions");
#endif
    const QString launcher = install(true);
    QVERIFY(!launcher.isEmpty());
    // The folder already exists, so making it succeeds and the failure comes later, at the
    // copying.
    QVERIFY(QDir().mkpath(folder));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    // The execute bits let everyone enter and the read bits let them list; only writing is
    // refused.
    QVERIFY(QFile::setPermissions(folder, readOnly));
    // Everyone may pass through the temporary folder, so the launcher also runs when unprivileged.
    QVERIFY(QFile::setPermissions(temp.path(), readOnly | QFile::WriteOwner));
    QFile::remove(temp.filePath(QStringLiteral("note")));

    const LauncherRun run = runLauncher(launcher, {}, QFileInfo(folder).path(), true);

    // Write access comes back before the checks, because a failed check leaves the function at
    // once.
    QFile::setPermissions(folder, readOnly | QFile::WriteOwner);
    // This is the code the child ends with when it cannot give up root's rights, so the launcher
    // never ran.
    if (run.exitCode == 77)
        QSKIP("cannot drop root's privileges here");
    QVERIFY(run.exitCode > 0);
    QVERIFY2(run.err.contains("cannot copy"), run.err.constData());
    // Not even a partly written file may be left behind.
    QVERIFY(QDir(folder).isEmpty());
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("note"))));
}

void LauncherTest::launcherRefusesArgumentsItDoesNotKnow_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("an unknown option") << QStringList{QStringLiteral("--fullscreen")};
    // The name of a real shipped file is no exception: it is refused like an unknown option.
    QTest::newRow("a file name") << QStringList{QStringLiteral("Questions.Txt")};
}

void LauncherTest::launcherRefusesArgumentsItDoesNotKnow()
{
    QFETCH(QStringList, args);
    const QString launcher = install(true);
    QVERIFY(!launcher.isEmpty());
    QFile::remove(temp.filePath(QStringLiteral("note")));

    const LauncherRun run = runLauncher(launcher, args, QFileInfo(folder).path());

    QVERIFY(run.exitCode > 0);
    QVERIFY(!run.err.isEmpty());
    // The arguments must be refused before any seeding, so not even the folder is made.
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("note"))));
}

// Where the game folder goes, and what the player hears when it cannot be made.

void LauncherTest::theDataHomeFollowsTheXdgRules_data()
{
    QTest::addColumn<QString>("xdgDataHome"); // "<unset>" for a variable that is not set
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("accountHome");
    QTest::addColumn<QString>("expected");

    const QString unset = QStringLiteral("<unset>");
    // The rows walk down a chain: an absolute XDG_DATA_HOME is used as it is, else an absolute
    // HOME with "/.local/share" added, else the account's home with the same ending. An empty or
    // relative value counts as absent and passes the choice on.
    QTest::newRow("XDG_DATA_HOME absolute") << "/data/x"
                                            << "/home/ann"
                                            << "/home/acct"
                                            << "/data/x";
    QTest::newRow("XDG_DATA_HOME with a slash at its end") << "/data/x/"
                                                           << "/home/ann"
                                                           << ""
                                                           << "/data/x";
    QTest::newRow("XDG_DATA_HOME unset") << unset << "/home/ann"
                                         << "/home/acct"
                                         << "/home/ann/.local/share";
    QTest::newRow("XDG_DATA_HOME empty") << ""
                                         << "/home/ann"
                                         << "/home/acct"
                                         << "/home/ann/.local/share";
    // A relative path would depend on the working directory, so HOME decides instead.
    QTest::newRow("XDG_DATA_HOME relative") << "data"
                                            << "/home/ann"
                                            << ""
                                            << "/home/ann/.local/share";
    QTest::newRow("XDG_DATA_HOME relative with a dot") << "./data"
                                                       << "/home/ann"
                                                       << ""
                                                       << "/home/ann/.local/share";
    QTest::newRow("no HOME: the account's home") << unset << unset << "/home/acct"
                                                 << "/home/acct/.local/share";
    QTest::newRow("HOME empty") << unset << ""
                                << "/home/acct"
                                << "/home/acct/.local/share";
    QTest::newRow("HOME relative") << ""
                                   << "ann"
                                   << "/home/acct"
                                   << "/home/acct/.local/share";
    // At the end of the chain the answer is empty, not a path made from nothing.
    QTest::newRow("no HOME and no account home") << unset << unset << ""
                                                 << "";
    QTest::newRow("a relative account home") << unset << unset << "acct"
                                             << "";
    // An absolute XDG_DATA_HOME is enough by itself; no home is needed.
    QTest::newRow("no HOME, XDG_DATA_HOME absolute") << "/data/x" << unset << ""
                                                     << "/data/x";
}

void LauncherTest::theDataHomeFollowsTheXdgRules()
{
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, home);
    QFETCH(QString, accountHome);
    QFETCH(QString, expected);
    // Keeps an unset variable (no value) apart from one set to an empty string (a value that is
    // empty).
    const auto variable = [](const QString &value) {
        return value == QLatin1String("<unset>") ? std::optional<QString>() : std::optional<QString>(value);
    };
    const Environment environment{variable(xdgDataHome), variable(home), accountHome};
    QCOMPARE(dataHome(environment), expected);
    // "/data/x" becomes "/data/x/rolla", but an empty data home must stay empty; adding the name
    // would give "/rolla" at the root of the disk.
    QCOMPARE(gameFolder(environment), expected.isEmpty() ? QString() : expected + QStringLiteral("/rolla"));
}

void LauncherTest::aFolderThatCannotBePreparedIsToldInAMessageBox_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason"); // what the box says went wrong
    QTest::newRow("XDG_DATA_HOME a file")
        << QStringLiteral("data home a file") << QStringLiteral("cannot make the game folder");
    QTest::newRow("no HOME and no account home")
        << QStringLiteral("no home") << QStringLiteral("no home folder is known");
    QTest::newRow("a read-only home") << QStringLiteral("read-only home")
                                      << QStringLiteral("cannot make the game folder");
    QTest::newRow("a shipped file missing")
        << QStringLiteral("shipped file missing") << QStringLiteral("Rolla.wav is missing");
    // An empty reason marks the row that has to succeed.
    QTest::newRow("all well: no box") << QStringLiteral("well") << QString();
}

void LauncherTest::aFolderThatCannotBePreparedIsToldInAMessageBox()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    // Two steps up: from "1/data/rolla" to "1/data" to "1".
    const QString base = QFileInfo(QFileInfo(folder).path()).path();
    const QString home = base + QStringLiteral("/home");
    // The home must exist, since nothing is made below a home that does not.
    QVERIFY(QDir().mkpath(home));
    QVERIFY(makeShippedDir(shipped,
                           what == QLatin1String("shipped file missing") ? QStringList{QStringLiteral("Questions.Txt")}
                                                                         : shippedFileNames()));
    // The starting point is the working case: no XDG_DATA_HOME, an existing home and no account
    // home. Each failing row spoils one thing.
    Environment environment{std::nullopt, home, QString()};
    // Declared out here so that the borrowed identity lasts beyond the branch that takes it, until
    // the reset after the call.
    std::optional<rolla::testing::ActingAsNobody> asNobody;
    if (what == QLatin1String("data home a file")) {
        const QString file = base + QStringLiteral("/a file");
        QVERIFY(write(file, "in the way"));
        environment.xdgDataHome = file;
    } else if (what == QLatin1String("no home")) {
        // The account home is empty already, so this leaves nothing to derive a folder from.
        environment.home.reset();
    } else if (what == QLatin1String("read-only home")) {
        // Root makes folders anywhere: the launcher runs here with the rights of nobody.
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther;
        // Goes from "1/home" to "1" to the temporary folder and ends above it. Every level needs
        // the execute bit, or nobody could not reach the home at all.
        for (QString up = home; up.startsWith(temp.path()); up = QFileInfo(up).path())
            QVERIFY(QFile::setPermissions(up, readOnly | QFile::WriteOwner));
        // Has to follow the loop, which gives the home its owner's write bit.
        QVERIFY(QFile::setPermissions(home, readOnly));
        // Comes after the permission changes, which the other identity would not be allowed to
        // make.
        asNobody.emplace();
        if (!asNobody->isOk())
            QSKIP("cannot act as a user whom a read-only folder stops");
    }

    ScriptedPlatform scripted;
    rolla::MessageBoxes &boxes = scripted.platform().messages;
    // The scripted boxes are recorded instead of shown, so the test can run without a window or a
    // person to answer.
    const Prepared prepared = prepareGameFolder(environment, shipped, &boxes);
    // The identity goes back first, since only the owner or root may change the permissions on the
    // next line.
    asNobody.reset();
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    if (reason.isEmpty()) {
        // With no XDG_DATA_HOME the folder is derived from the home.
        QCOMPARE(prepared.folder, home + QStringLiteral("/.local/share/rolla"));
        QVERIFY(scripted.boxes.isEmpty());
        QCOMPARE(contents(prepared.folder + QStringLiteral("/Rolla.wav")), ShippedSound);
        return;
    }
    // An empty folder is the sign of failure, and error then holds the reason.
    QVERIFY(prepared.folder.isEmpty());
    QVERIFY2(prepared.error.contains(reason), qPrintable(prepared.error));
    QCOMPARE(scripted.boxes.size(), 1);
    // The box must be built from the same error that is returned, so the player and the caller
    // learn the same reason.
    QCOMPARE(scripted.boxes.first().text, notPreparedMessage(prepared.error));
    QCOMPARE(scripted.boxes.first().caption, QStringLiteral("Rolla"));
    QCOMPARE(scripted.boxes.first().flags, rolla::MsgBoxFlags::Critical);
    // Nothing was made where nobody meant the files to go.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/.local/share/rolla")) || what != QLatin1String("no home"));
}

void LauncherTest::launcherWithSeedOnlyIgnoresAnEmptyOrRelativeDataHome_data()
{
    QTest::addColumn<QString>("xdgDataHome");
    // Here the variable is set but has no text, unlike the last row, where it is taken out.
    QTest::newRow("empty") << QString();
    QTest::newRow("relative") << QStringLiteral("data");
    QTest::newRow("unset") << QStringLiteral("<unset>");
}

void LauncherTest::launcherWithSeedOnlyIgnoresAnEmptyOrRelativeDataHome()
{
    QFETCH(QString, xdgDataHome);
    const QString launcher = install(false);
    QVERIFY(!launcher.isEmpty());
    const QString home = QFileInfo(QFileInfo(folder).path()).path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(home));
    QProcessEnvironment changes;
    changes.insert(QStringLiteral("HOME"), home);
    // Replaces the empty data home passed to runLauncher below, because the changes are applied
    // last.
    changes.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);

    // Run from the temporary folder, where a relative data home would land if it were used.
    const QString before = QDir::currentPath();
    // The child process inherits this directory, as runLauncher sets none of its own.
    QDir::setCurrent(temp.path());
    const LauncherRun run = runLauncher(launcher, {QStringLiteral("--seed-only")}, QString(), false, changes);
    // Put back before the checks, because a failed one would leave the whole test program in the
    // temporary folder.
    QDir::setCurrent(before);

    QCOMPARE(run.exitCode, 0);
    const QString expected = home + QStringLiteral("/.local/share/rolla");
    QCOMPARE(run.out.trimmed(), QDir::toNativeSeparators(expected).toLocal8Bit());
    QCOMPARE(contents(expected + QStringLiteral("/Questions.Txt")), ShippedQuestions);
    // "data" taken relative to the working directory would have ended up here.
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("data/rolla"))));
}

// Needs no window system, as it makes a QCoreApplication only. The tests defined below it still
// run, because they are declared as slots in the class.
QTEST_GUILESS_MAIN(LauncherTest)
#include "tst_launcher.moc"

void LauncherTest::launcherMakesNothingUnderAHomeThatDoesNotExist_data()
{
    QTest::addColumn<bool>("seedOnly");
    QTest::newRow("--seed-only") << true;
    QTest::newRow("a start of the game") << false;
}

void LauncherTest::launcherMakesNothingUnderAHomeThatDoesNotExist()
{
    QFETCH(bool, seedOnly);
    const QString launcher = install(true);
    QVERIFY(!launcher.isEmpty());
    // Its parent does not exist either, so anything the launcher made would show at the top of
    // that path.
    const QString home = temp.filePath(QStringLiteral("nobody-lives-here/home"));
    QProcessEnvironment changes;
    changes.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("<unset>"));
    changes.insert(QStringLiteral("HOME"), home);
    QFile::remove(temp.filePath(QStringLiteral("note")));

    const LauncherRun run = runLauncher(launcher, seedOnly ? QStringList{QStringLiteral("--seed-only")} : QStringList{},
                                        QString(), false, changes);

    // Both ways of starting must end with the same code.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("the home folder " + QFile::encodeName(home) + " does not exist"), run.err.constData());
    // Looks at the parent and not just the home, to catch a path that was made only in part.
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("nobody-lives-here"))));
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("note"))));
    // The same rule, without a process.
    Environment environment;
    // The other values keep their defaults, so the home alone decides.
    environment.home = home;
    // A null pointer for the boxes must be accepted: the failure is then told by the result only.
    QVERIFY(prepareGameFolder(environment, shipped, nullptr).folder.isEmpty());
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("nobody-lives-here"))));
}

void LauncherTest::withoutAWindowSystemTheGameAndTheLauncherSayOneLineAndEndWithTheirOwnStatus_data()
{
    QTest::addColumn<bool>("game");
    QTest::addColumn<QString>("platform"); // "<unset>" for none
    QTest::addColumn<QString>("display");
    QTest::newRow("the game, a platform that does not exist")
        << true << QStringLiteral("bogus") << QStringLiteral("<unset>");
    QTest::newRow("the game, an X display nobody serves") << true << QStringLiteral("<unset>") << QStringLiteral(":97");
    QTest::newRow("the game, X11 named, no display") << true << QStringLiteral("xcb") << QStringLiteral("<unset>");
    // The launcher makes a window only to tell of a failure: here the game is missing.
    QTest::newRow("the launcher, an X display nobody serves")
        << false << QStringLiteral("<unset>") << QStringLiteral(":97");
    QTest::newRow("the launcher, a platform that does not exist")
        << false << QStringLiteral("bogus") << QStringLiteral("<unset>");
}

void LauncherTest::withoutAWindowSystemTheGameAndTheLauncherSayOneLineAndEndWithTheirOwnStatus()
{
    QFETCH(bool, game);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QProcessEnvironment changes;
    changes.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    changes.insert(QStringLiteral("DISPLAY"), display);
    changes.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("<unset>"));
    // The game is run from where it was built. The launcher gets a layout without a game, so that
    // it has a failure to tell.
    const QString program = game ? QStringLiteral(ROLLA_GAME_PATH) : install(false);
    QVERIFY(!program.isEmpty());
    const QByteArray name = game ? "rolla" : "rolla-launcher";

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : changes.keys()) {
        if (changes.value(variable) == QLatin1String("<unset>"))
            env.remove(variable);
        else
            env.insert(variable, changes.value(variable));
    }
    process.setProcessEnvironment(env);
    // Anything the program writes to its working directory stays inside the temporary folder.
    process.setWorkingDirectory(temp.path());
    process.start(program, {});
    QVERIFY(process.waitForFinished());
    // Its own end: no abort, no core.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Its own status, different from the 1 that a missing home gives.
    QCOMPARE(process.exitCode(), 3);
    // The output ends with a line break, so the split leaves an empty last piece. Taking it off
    // checks that ending and makes the list's size the number of lines.
    QList<QByteArray> lines = process.readAllStandardError().split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    const auto shown = [](const QString &value) {
        return value == QLatin1String("<unset>") ? QByteArray("unset") : value.toLocal8Bit();
    };
    // The first row expects "rolla: no window system can be reached (QT_QPA_PLATFORM bogus,
    // DISPLAY unset, WAYLAND_DISPLAY unset); start it on a desktop".
    const QByteArray expected = name + ": no window system can be reached (QT_QPA_PLATFORM " + shown(platform)
        + ", DISPLAY " + shown(display) + ", WAYLAND_DISPLAY unset); start it on a desktop";
    // Compared with the last line, which is the right one for both programs.
    QCOMPARE(lines.last(), expected);
    // The game says that line alone; the launcher first says what it wanted to show in its box.
    QCOMPARE(lines.size(), game ? 1 : 2);
    // Its first line must carry the real reason, which would otherwise be lost with the box that
    // cannot be shown.
    if (!game)
        QVERIFY2(lines.first().startsWith("rolla-launcher: the game "), lines.first().constData());
}
