// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Things that are not regular files, made for real in the place of a game file: a named pipe, a
// socket, a link to a device, a sparse file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

namespace rolla::testing {

// A named pipe made with mkfifo, watched while it lives: whenever someone holds it open for
// reading, the watch opens its writing end (which a reader allows without waiting), hands over
// `feed`, closes it and counts one opening. So a reader that opens it is never held up for good,
// and the test can tell that it was opened at all.
class WatchedPipe {
public:
    explicit WatchedPipe(const QString &path, QByteArray feed = {});
    ~WatchedPipe();
    WatchedPipe(const WatchedPipe &) = delete;
    WatchedPipe &operator=(const WatchedPipe &) = delete;

    bool isReady() const { return m_ready; }
    // How many times a reader was found holding the pipe open.
    int openings() const { return m_openings; }

private:
    void watch();

    QByteArray m_path;
    QByteArray m_feed;
    bool m_ready = false;
    unsigned long long m_inode = 0;
    std::atomic<int> m_openings{0};
    std::atomic<bool> m_stop{false};
    std::thread m_watch;
};

// A named pipe made with mkfifo, and a writer blocked in its own open of it until someone opens
// it for reading: released() tells whether anyone did. The pipe is let go of at the end.
class BlockedWriter {
public:
    explicit BlockedWriter(const QString &path);
    ~BlockedWriter();
    BlockedWriter(const BlockedWriter &) = delete;
    BlockedWriter &operator=(const BlockedWriter &) = delete;

    // The pipe is there and the writer waits in its open.
    bool isReady() const { return m_ready; }
    bool released() const { return m_released; }
    // The pipe has been moved to `path`.
    void movedTo(const QString &path) { m_path = QFile::encodeName(path); }

private:
    QByteArray m_path;
    bool m_ready = false;
    std::atomic<bool> m_released{false};
    std::atomic<int> m_thread{0};
    int m_descriptor = -1;
    std::thread m_writer;
};

// Whether this process holds a descriptor on the file, pipe or device at `path`, even one that
// does not open it (O_PATH).
bool descriptorOpenOn(const QString &path);

// A socket bound at `path`, listening, for as long as it lives.
class BoundSocket {
public:
    explicit BoundSocket(const QString &path);
    ~BoundSocket();
    BoundSocket(const BoundSocket &) = delete;
    BoundSocket &operator=(const BoundSocket &) = delete;
    bool isReady() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

// A file of `size` bytes that takes (almost) no room on the disk: all of it a hole, read as NULs.
// False when it could not be made, or the file system gave it room after all.
bool makeSparseFile(const QString &path, qint64 size);

// What is at `path`, without following a link: "file", "pipe", "socket", "link", "folder", "none".
QString kindOf(const QString &path);

} // namespace rolla::testing
