// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace rolla::testing {

// Puts pipes, sockets and sparse files at a path through plain POSIX calls, and tells what a path
// holds or whether this process has it open. Both pipe classes run a thread that shares atomics
// with the owning object, and their destructors join it before the members go. A constructor that
// fails throws nothing for it, so a test asks isReady() first. The destructors close descriptors
// but do not unlink the path, so a pipe or socket file stays behind in its folder.
WatchedPipe::WatchedPipe(const QString &path, QByteArray feed)
    : m_path(QFile::encodeName(path)), m_feed(std::move(feed))
{
    struct stat made {};
    m_ready = ::mkfifo(m_path.constData(), 0600) == 0 && ::stat(m_path.constData(), &made) == 0;
    if (!m_ready)
        return;
    // Set before the thread starts, because watch() reads it without a lock.
    m_inode = made.st_ino;
    m_watch = std::thread([this] { watch(); });
}

WatchedPipe::~WatchedPipe()
{
    // The open in watch() does not wait, so the thread sees the flag after its current round,
    // about 2 ms later.
    m_stop = true;
    if (m_watch.joinable())
        m_watch.join();
}

void WatchedPipe::watch()
{
    while (!m_stop) {
        // Fails with ENXIO while nobody holds the pipe open for reading.
        const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            // Only this pipe counts: something else may have been put in its place by then.
            struct stat opened {};
            if (::fstat(writer, &opened) == 0 && S_ISFIFO(opened.st_mode) && opened.st_ino == m_inode) {
                // Counts rounds that find a reader: one that keeps the pipe open for 10 ms may be
                // counted several times, so only zero against more than zero is exact.
                ++m_openings;
                if (!m_feed.isEmpty()) [[maybe_unused]]
                    const ssize_t written = ::write(writer, m_feed.constData(), size_t(m_feed.size()));
            }
            ::close(writer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

BlockedWriter::BlockedWriter(const QString &path) : m_path(QFile::encodeName(path))
{
    if (::mkfifo(m_path.constData(), 0600) != 0)
        return;
    m_writer = std::thread([this] {
        // Published for the constructor, which needs it to find the thread under /proc; 0 means
        // not started yet.
        m_thread = int(::gettid());
        m_descriptor = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
        m_released = true;
    });
    // Ready once the writer's thread sleeps in the open: the system says which call it is in.
    for (int tries = 0; tries < 2000 && !m_ready && !m_released; ++tries) {
        // Up to 2000 rounds of 1 ms. A writer whose open has already returned, even with an error,
        // ends the wait early.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m_thread == 0)
            continue;
        QFile call(QStringLiteral("/proc/self/task/%1/syscall").arg(m_thread.load()));
        if (call.open(QIODevice::ReadOnly)) {
            // The first word is the number of the call the thread is blocked in, or "running",
            // which matches neither number.
            const QByteArray number = call.readAll().split(' ').first();
            m_ready = number == QByteArray::number(SYS_openat) || number == QByteArray::number(SYS_open);
        }
    }
}

BlockedWriter::~BlockedWriter()
{
    // No thread was started if mkfifo failed. A test that moves the pipe must have called
    // movedTo(), or the open below misses it and the join waits for good.
    if (!m_writer.joinable())
        return;
    // Opening it for reading lets the writer go on.
    const int reader = m_released ? -1 : ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    m_writer.join();
    if (reader >= 0)
        ::close(reader);
    // A plain int written by the thread, so it may be read only after the join.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool descriptorOpenOn(const QString &path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    const QDir open(QStringLiteral("/proc/self/fd"));
    // QDir::System keeps the entries whose targets are pipes, sockets or devices, which
    // QDir::Files alone would drop.
    for (const QString &entry : open.entryList(QDir::Files | QDir::System)) {
        struct stat held {};
        if (::fstat(entry.toInt(), &held) == 0 && held.st_dev == target.st_dev && held.st_ino == target.st_ino
            && held.st_rdev == target.st_rdev)
            return true;
    }
    return false;
}

BoundSocket::BoundSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves a byte for the closing NUL: where sun_path has 108 bytes, a name of 107 fits and one
    // of 108 is refused.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    m_descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_descriptor < 0)
        return;
    if (::bind(m_descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(m_descriptor, 1) != 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

BoundSocket::~BoundSocket()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool makeSparseFile(const QString &path, qint64 size)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const bool sized = ::ftruncate(descriptor, off_t(size)) == 0;
    struct stat made {};
    // st_blocks counts units of 512 bytes, so 2047 blocks still pass as sparse and 2048, a full
    // MiB, do not.
    const bool sparse = ::fstat(descriptor, &made) == 0 && made.st_size == size
        && qint64(made.st_blocks) * 512 < 1024 * 1024;
    ::close(descriptor);
    return sized && sparse;
}

QString kindOf(const QString &path)
{
    struct stat found {};
    if (::lstat(QFile::encodeName(path).constData(), &found) != 0)
        return QStringLiteral("none");
    if (S_ISLNK(found.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(found.st_mode))
        return QStringLiteral("pipe");
    if (S_ISSOCK(found.st_mode))
        return QStringLiteral("socket");
    if (S_ISDIR(found.st_mode))
        return QStringLiteral("folder");
    return S_ISREG(found.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

} // namespace rolla::testing
