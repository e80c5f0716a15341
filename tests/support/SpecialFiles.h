// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Things that are not regular files, made for real in the place of a game file: a named pipe, a
// socket, a link to a device, a sparse file.

#include <QByteArray>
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
