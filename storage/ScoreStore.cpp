// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/ScoreStore.h"

#include "storage/DeviceByteSource.h"
#include "storage/PlayerFileGuard.h"
#include "storage/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace rolla {

namespace {

constexpr int LockWaitMs = 5000;

// A free name beside the file for keeping a damaged one: Rolla.Scores.damaged, then .damaged-2 ...
QString asideName()
{
    const QString base = ScoresFileName + QStringLiteral(".damaged");
    if (!QFileInfo::exists(base) && !QFileInfo(base).isSymLink())
        return base;
    for (int n = 2;; ++n) {
        const QString name = base + QLatin1Char('-') + QString::number(n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

// Gives the damaged file a second name, byte for byte: a hard link where the file system has them
// (at once, whatever its size), else a copy. The file keeps its own name until the new one replaces
// it, so a kill at any moment leaves a Rolla.Scores to read, damaged or new.
SaveOutcome keepAside(const QString &aside)
{
#ifndef _WIN32
    if (::link(QFile::encodeName(ScoresFileName).constData(), QFile::encodeName(aside).constData()) == 0)
        return {};
    const int error = errno;
    if (error != EPERM && error != EXDEV && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK)
        return errnoProblem(error, QString::fromLocal8Bit(std::strerror(error)));
#endif
    QFile damaged(ScoresFileName);
    if (damaged.copy(aside))
        return {};
    QFile::remove(aside);
    return systemProblem(damaged);
}

} // namespace

std::optional<ScoresRead> ScoreStore::readFile()
{
    m_trouble.clear();
    const QFileInfo info(ScoresFileName);
    if (!info.exists() && !info.isSymLink())
        return ScoresRead{};
    QFile file(ScoresFileName);
    if (!openForReading(file)) {
        m_trouble = info.isFile()
            ? QStringLiteral(
                  "%1 could not be read; it is left as it is, and this run's results are kept until it can be written.")
                  .arg(ScoresFileName)
            : QStringLiteral("%1 is not a file the game can read (a folder, a pipe or a device has its name): it is "
                             "left as it is, and this run's results are kept until it can be written.")
                  .arg(ScoresFileName);
        return std::nullopt;
    }
    DeviceByteSource source(file);
    ScoresRead read = readScores(source);
    if (source.failed()) {
        read.damaged = true;
        m_trouble =
            QStringLiteral("%1 could not be read to its end; it is kept aside at the next save.").arg(ScoresFileName);
    } else if (read.tooBig) {
        m_trouble = QStringLiteral("%1 is bigger than any scores file of the game (%2 MB): its first part is read, "
                                   "and the file is kept aside at the next save.")
                        .arg(ScoresFileName)
                        .arg(double(info.size()) / (1024.0 * 1024.0), 0, 'f', 1);
    } else if (read.damaged) {
        m_trouble = QStringLiteral("%1 is damaged from line %2 on: its good entries are shown, and the file is "
                                   "kept aside at the next save.")
                        .arg(ScoresFileName)
                        .arg(read.firstBadLine);
    }
    return read;
}

const ScoreBook &ScoreStore::book()
{
    if (!m_book) {
        std::optional<ScoresRead> read = readFile();
        m_book = read ? std::move(read->book) : ScoreBook{};
    }
    return *m_book;
}

ScoreStore::Recorded ScoreStore::record(const std::vector<GameResult> &results, const std::string &date)
{
    Recorded recorded;
    m_waiting.push_back({results, date});
    // Copies of the game saving at once take turns by the player file's lock, on the scores file
    // itself, each adding its games to the file the last one wrote. A file is made to hold the lock
    // if there is none yet (an empty file reads as no games). Where none can be made (a folder that
    // takes no new file) the save goes on, to fail as that folder makes it fail; where another copy
    // holds the lock all the while, the games wait for the next save.
    PlayerFileLock lock;
    if (lock.take(ScoresFileName, LockWaitMs, true) == PlayerFileLock::Result::Held) {
        book();
        addGame(*m_book, results, date);
        recorded.saved = problem(SaveProblem::Busy);
        return recorded;
    }

    // A file made only to hold the lock goes again when nothing could be saved in it.
    struct MadeFile {
        PlayerFileLock &lock;
        bool saved = false;
        ~MadeFile()
        {
            if (!saved && lock.madeFile())
                lock.removeMadeFile(ScoresFileName);
        }
    } made{lock};

    const QFileInfo info(ScoresFileName);
    const std::optional<ScoresRead> read = readFile();
    // A file that cannot be read is never written over: its entries would be lost. The games then
    // wait, added to what was shown before.
    ScoreBook book = read ? read->book : m_book.value_or(ScoreBook{});
    const std::vector<Game> &games = read ? m_waiting : std::vector<Game>{m_waiting.back()};
    for (const Game &game : games)
        recorded.places = addGame(book, game.results, game.date);
    // The games wait in the book shown, saved or not.
    m_book = book;

    if (!read) {
        recorded.saved = problem(info.isDir()        ? SaveProblem::FolderInPlace
                                     : info.isFile() ? SaveProblem::NoPermission
                                                     : SaveProblem::NotAFile);
        return recorded;
    }
    // A damaged file is kept aside under a name of its own, byte for byte, before the new one takes
    // its name; when the new one cannot be written, the damaged file is still in its place and the
    // second name goes again.
    if (read->damaged) {
        const QString aside = asideName();
        recorded.saved = keepAside(aside);
        if (!recorded.saved) {
            if (recorded.saved.problem == SaveProblem::Other && !QFileInfo(info.absolutePath()).isWritable())
                recorded.saved.problem = SaveProblem::NoPermission;
            return recorded;
        }
        recorded.keptAsideAs = aside;
    }
    auto putBack = [&] {
        if (!recorded.keptAsideAs.isEmpty())
            QFile::remove(recorded.keptAsideAs);
        recorded.keptAsideAs.clear();
    };

    const std::string text = writeScores(book);
    QSaveFile file(ScoresFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        recorded.saved = systemProblem(file);
        if (info.exists() && !info.isWritable())
            recorded.saved.problem = SaveProblem::NoPermission;
        putBack();
        return recorded;
    }
    FileSink sink(file);
    if (!sink.write(text) || !file.flush() || file.error() != QFileDevice::NoError) {
        recorded.saved = sink.failure().problem != SaveProblem::Other ? sink.failure() : systemProblem(file);
        file.cancelWriting();
        putBack();
        return recorded;
    }
    // Saved by root in a player's folder, the file stays the player's.
    keepOwnerAndMode(file, ScoresFileName);
    if (!file.commit()) {
        recorded.saved = systemProblem(file);
        putBack();
        return recorded;
    }
    made.saved = true;
    m_waiting.clear();
    if (!recorded.keptAsideAs.isEmpty())
        m_trouble = QStringLiteral("%1 was damaged: it is kept as %2, and its good entries are saved with this game.")
                        .arg(ScoresFileName, recorded.keptAsideAs);
    return recorded;
}

QString scoresNotSavedMessage(const SaveOutcome &outcome)
{
    QString why;
    switch (outcome.problem) {
    case SaveProblem::NoSpace: why = QStringLiteral("the disk is full"); break;
    case SaveProblem::NoPermission:
        why = QStringLiteral("the game's folder or %1 may not be written").arg(ScoresFileName);
        break;
    case SaveProblem::FolderInPlace: why = QStringLiteral("a folder is called %1").arg(ScoresFileName); break;
    case SaveProblem::NotAFile:
        why = QStringLiteral("something that is not a file is called %1").arg(ScoresFileName);
        break;
    case SaveProblem::Busy:
        why = QStringLiteral("another copy of the game kept %1 to itself").arg(ScoresFileName);
        break;
    default: why = outcome.systemText.isEmpty() ? QStringLiteral("the system refused it") : outcome.systemText;
    }
    return QStringLiteral("This result could not be saved: %1. It is kept and saved with the next game's.").arg(why);
}

} // namespace rolla
