// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/PlayerFileGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef _WIN32

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rolla {

namespace {

constexpr int LockPollMs = 20;

qint64 nanoseconds(const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileIdentity identityOf(const struct stat &st)
{
    FileIdentity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = qint64(st.st_size);
    id.modifiedNs = nanoseconds(st.st_mtim);
    id.changedNs = nanoseconds(st.st_ctim);
    return id;
}

// Opens an existing `path` with `flags` only once it is seen to be a regular file: the name is
// held first without opening what it names (O_PATH), so a pipe put in the file's place after any
// look at the name is never opened (opening it would count as read by whoever waits on it), nor
// is a device. Not a regular file: -1 with EISDIR. Where the hold cannot be reopened (no /proc),
// the name is opened again, without waiting.
int openExisting(const QByteArray &path, int flags)
{
#ifdef O_PATH
    const int handle = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (handle < 0)
        return -1;
    struct stat held {};
    if (::fstat(handle, &held) != 0 || !S_ISREG(held.st_mode)) {
        ::close(handle);
        errno = EISDIR;
        return -1;
    }
    const QByteArray reopen = "/proc/self/fd/" + QByteArray::number(handle);
    const int fd = ::open(reopen.constData(), flags);
    const int error = errno;
    ::close(handle);
    if (fd >= 0 || error != ENOENT) {
        errno = error;
        return fd;
    }
#endif
    return ::open(path.constData(), flags);
}

int openForLock(const QByteArray &path, bool makeIfMissing, bool &made)
{
    made = false;
    // What is not a plain file is never opened: a pipe would count as read by whoever watches it.
    struct stat before {};
    if (::stat(path.constData(), &before) == 0 && !S_ISREG(before.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    // Read-only is enough for flock(); a file the player may only write is opened for writing. No
    // open ever waits: O_NONBLOCK keeps a pipe in the file's place from holding it.
    constexpr int Common = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openExisting(path, O_RDONLY | Common);
    if (fd < 0 && errno == EACCES)
        fd = openExisting(path, O_WRONLY | Common);
    if (fd < 0 && errno == ENOENT && makeIfMissing) {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | Common, 0666);
        made = fd >= 0;
        if (fd < 0 && errno == EEXIST) // made by another copy just now
            fd = openExisting(path, O_RDONLY | Common);
    }
    return fd;
}

bool writeAll(int fd, const char *data, qint64 size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, std::size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A folder of the player's own: made 0700 if missing, and taken only when it is a real folder (no
// link) that belongs to this process's user.
bool ownFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).path());
    ::mkdir(name.constData(), 0700);
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && ::access(name.constData(), W_OK | X_OK) == 0;
}

QString journalName(int descriptor)
{
    struct stat st {};
    if (::fstat(descriptor, &st) != 0)
        return {};
    const QString folder = SaveJournal::folder();
    if (folder.isEmpty())
        return {};
    return QStringLiteral("%1/Rolla.DAT-%2-%3.journal")
        .arg(folder)
        .arg(qulonglong(st.st_dev))
        .arg(qulonglong(st.st_ino));
}

const QByteArray JournalHeader("Rolla.DAT journal: the bytes before a save in place\n");

} // namespace

FileIdentity FileIdentity::of(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identityOf(st);
}

FileIdentity FileIdentity::ofDescriptor(int descriptor)
{
    struct stat st {};
    if (descriptor < 0 || ::fstat(descriptor, &st) != 0)
        return {};
    return identityOf(st);
}

PlayerFileLock::~PlayerFileLock() { release(); }

void PlayerFileLock::release()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // closing the last descriptor lets the lock go
    m_descriptor = -1;
}

FileIdentity PlayerFileLock::identity() const { return FileIdentity::ofDescriptor(m_descriptor); }

void PlayerFileLock::removeMadeFile(const QString &path)
{
    const FileIdentity now = FileIdentity::of(path);
    const FileIdentity ours = identity();
    if (m_made && now.exists && now.device == ours.device && now.inode == ours.inode && now.size == 0)
        ::unlink(QFile::encodeName(path).constData());
    m_made = false;
}

PlayerFileLock::Result PlayerFileLock::take(const QString &path, int waitMs, bool makeIfMissing)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool made = false;
    for (;;) {
        const int fd = openForLock(name, makeIfMissing, made);
        if (fd < 0)
            return errno == EISDIR ? Result::NotAFile : Result::NoFile;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Result::NotAFile;
        }
        int locked = -1;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR)
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(LockPollMs));
        if (locked != 0) {
            const bool held = errno == EWOULDBLOCK || errno == EINTR;
            // A file system that has no locks at all (some network ones) is saved to without.
            if (!held) {
                m_descriptor = fd;
                m_made = made;
                return Result::Taken;
            }
            ::close(fd);
            return Result::Held;
        }
        // The lock is the file's: if the name leads to another file by now (a save of another
        // copy replaced it while this one waited), that is the one to lock.
        const FileIdentity now = FileIdentity::of(path);
        if (now.exists && now.device == st.st_dev && now.inode == st.st_ino) {
            m_descriptor = fd;
            m_made = made;
            return Result::Taken;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return Result::Held;
    }
}

SaveJournal::SaveJournal(int descriptor) : m_path(journalName(descriptor)) {}

QString SaveJournal::folder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state) && ownFolder(state + QStringLiteral("/rolla")))
        return QDir::cleanPath(state + QStringLiteral("/rolla"));
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home) && QFileInfo(home).isDir()
        && ownFolder(home + QStringLiteral("/.local/state/rolla")))
        return QDir::cleanPath(home + QStringLiteral("/.local/state/rolla"));
    const QString temporary = QDir::tempPath() + QStringLiteral("/rolla-%1").arg(::geteuid());
    return ownFolder(temporary) ? temporary : QString();
}

bool SaveJournal::keep(const QByteArray &oldBytes)
{
    if (m_path.isEmpty())
        return false;
    // Written under a name of its own and renamed into place once it is on the disk: a journal
    // under its real name is always whole.
    const QString part = m_path + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray header = JournalHeader + QByteArray::number(oldBytes.size()) + '\n';
    const bool written = writeAll(fd, header.constData(), header.size(), 0)
        && writeAll(fd, oldBytes.constData(), oldBytes.size(), off_t(header.size())) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(partName.constData(), QFile::encodeName(m_path).constData()) != 0
        || !syncFolder(QFileInfo(m_path).path())) {
        ::unlink(partName.constData());
        ::unlink(QFile::encodeName(m_path).constData());
        return false;
    }
    return true;
}

void SaveJournal::discard()
{
    if (m_path.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    syncFolder(QFileInfo(m_path).path());
}

bool SaveJournal::restoreIfCutOff(int descriptor, const QString &file)
{
    const QString path = journalName(descriptor);
    if (path.isEmpty())
        return true;
    // A journal cut off while it was written: the file was not touched yet.
    QFile::remove(path + QStringLiteral(".part"));
    QFile journal(path);
    if (!journal.open(QIODevice::ReadOnly))
        return true;
    const QByteArray all = journal.readAll();
    journal.close();
    const qsizetype lineEnd = all.indexOf('\n', JournalHeader.size());
    bool ok = false;
    const qint64 size = lineEnd > 0 && all.startsWith(JournalHeader)
        ? all.mid(JournalHeader.size(), lineEnd - JournalHeader.size()).toLongLong(&ok)
        : -1;
    if (!ok || size != all.size() - lineEnd - 1) {
        // Not a journal the game wrote whole: it cannot be what a save left.
        QFile::remove(path);
        return true;
    }
    // The locked descriptor may be open for reading only; the bytes go back through one for
    // writing, on the same file.
    const int writable = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writable < 0)
        return false;
    const FileIdentity locked = FileIdentity::ofDescriptor(descriptor);
    const FileIdentity opened = FileIdentity::ofDescriptor(writable);
    if (locked.device != opened.device || locked.inode != opened.inode) {
        ::close(writable);
        return false;
    }
    const bool restored = writeAll(writable, all.constData() + lineEnd + 1, size, 0)
        && ::ftruncate(writable, off_t(size)) == 0 && ::fsync(writable) == 0;
    ::close(writable);
    if (restored) {
        QFile::remove(path);
        syncFolder(QFileInfo(path).path());
    }
    return restored;
}

} // namespace rolla

#else

namespace rolla {

// Windows has no flock(); there the copies of the game do not take turns, and a save in place keeps
// no journal.
FileIdentity FileIdentity::of(const QString &) { return {}; }
FileIdentity FileIdentity::ofDescriptor(int) { return {}; }
PlayerFileLock::~PlayerFileLock() = default;
void PlayerFileLock::release() {}
FileIdentity PlayerFileLock::identity() const { return {}; }
void PlayerFileLock::removeMadeFile(const QString &) {}
PlayerFileLock::Result PlayerFileLock::take(const QString &, int, bool) { return Result::Taken; }
SaveJournal::SaveJournal(int) {}
bool SaveJournal::keep(const QByteArray &) { return true; }
void SaveJournal::discard() {}
bool SaveJournal::restoreIfCutOff(int, const QString &) { return true; }
QString SaveJournal::folder() { return {}; }

} // namespace rolla

#endif
