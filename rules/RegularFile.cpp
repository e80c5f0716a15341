// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/RegularFile.h"

#ifndef _WIN32

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rolla {

int openRegularFileForReading(const char *path)
{
    struct stat before {};
    if (::stat(path, &before) != 0 || !S_ISREG(before.st_mode))
        return -1;
#ifdef O_PATH
    // The name is taken hold of without opening what it names, and opened for reading only once
    // that is seen to be a regular file: a pipe put in the file's place after the look above is
    // never opened (opening it would let a writer waiting for a reader go on), nor is a device.
    int handle = -1;
    do
        handle = ::open(path, O_PATH | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return -1;
    struct stat held {};
    if (::fstat(handle, &held) != 0 || !S_ISREG(held.st_mode)) {
        closeDescriptor(handle);
        return -1;
    }
    char reopen[64];
    std::snprintf(reopen, sizeof reopen, "/proc/self/fd/%d", handle);
    int reopened = -1;
    do
        reopened = ::open(reopen, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    while (reopened < 0 && errno == EINTR);
    const int reopenError = errno;
    closeDescriptor(handle);
    if (reopened >= 0)
        return reopened;
    // Without /proc the name is opened again below, as where there is no O_PATH.
    if (reopenError != ENOENT)
        return -1;
#endif
    // Without O_NONBLOCK a pipe put in the file's place after the look above would hold the open
    // until someone writes to it; O_NOCTTY keeps a terminal from becoming the game's.
    int descriptor = -1;
    do
        descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return -1;
    // What was opened is what counts, whatever the name pointed at a moment before.
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        closeDescriptor(descriptor);
        return -1;
    }
    // A regular file never makes a read wait anyway; the reads go on as ordinary blocking ones.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

void closeDescriptor(int descriptor)
{
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace rolla

#endif
