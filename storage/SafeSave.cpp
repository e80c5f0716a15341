// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/SafeSave.h"

#include <QFile>

#include <cerrno>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rolla {

#ifndef _WIN32
namespace {
// The owner and mode of `old`, given to the file open as `made`.
void giveOwnerAndMode(const QFileDevice &made, const struct stat &old)
{
    [[maybe_unused]] const int owner = ::fchown(made.handle(), old.st_uid, old.st_gid);
    [[maybe_unused]] const int mode = ::fchmod(made.handle(), old.st_mode & 07777);
}
} // namespace
#endif

void keepOwnerAndMode([[maybe_unused]] const QFileDevice &made, [[maybe_unused]] int oldDescriptor)
{
#ifndef _WIN32
    struct stat st {};
    if (oldDescriptor >= 0 && ::fstat(oldDescriptor, &st) == 0)
        giveOwnerAndMode(made, st);
#endif
}

void keepOwnerAndMode([[maybe_unused]] const QFileDevice &made, [[maybe_unused]] const QString &path)
{
#ifndef _WIN32
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        giveOwnerAndMode(made, st);
#endif
}

// The error the system gave for the file operation that failed just now, in the game's terms.
SaveOutcome errnoProblem(int error, QString text)
{
    SaveOutcome outcome;
    outcome.systemText = std::move(text);
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        outcome.problem = SaveProblem::NoSpace;
        break;
    case EACCES:
    case EPERM:
    case EROFS: outcome.problem = SaveProblem::NoPermission; break;
    case EISDIR: outcome.problem = SaveProblem::FolderInPlace; break;
    default: outcome.problem = SaveProblem::Other;
    }
    return outcome;
}

// The same for a Qt file device. Read before anything else can change it.
SaveOutcome systemProblem(const QFileDevice &device)
{
#ifdef _WIN32
    SaveOutcome outcome;
    outcome.systemText = device.errorString();
    switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: outcome.problem = SaveProblem::NoSpace; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION: outcome.problem = SaveProblem::NoPermission; break;
    default: outcome.problem = SaveProblem::Other;
    }
    return outcome;
#else
    const int error = errno;
    return errnoProblem(error, device.errorString());
#endif
}

SaveOutcome problem(SaveProblem kind, QString text)
{
    SaveOutcome outcome;
    outcome.problem = kind;
    outcome.systemText = std::move(text);
    return outcome;
}

// A save's bytes into a file opened unbuffered, so that every write reaches the system at once and
// a failing one is seen, with the system's error, where it happens.
bool FileSink::write(std::string_view bytes)
{
    if (m_file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()))
        return true;
    m_failure = systemProblem(m_file);
    return false;
}

} // namespace rolla
