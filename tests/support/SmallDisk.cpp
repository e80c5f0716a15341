// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/SmallDisk.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#endif

namespace rolla::testing {

namespace {

// Room for the test's files and their copies while they are saved; the filler takes the rest.
constexpr const char *DiskOptions = "size=4m";

QString &diskPath()
{
    static QString path;
    return path;
}

QString &diskWhyNot()
{
    static QString why = QStringLiteral("the test did not ask for a private mount");
    return why;
}

std::string &mountPoint()
{
    static std::string point;
    return point;
}

#ifdef __linux__

bool inUserNamespace = false;

QString failed(const char *step)
{
    return QStringLiteral("%1 failed: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeProcFile(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// Turns the rights this process holds in its own user namespace on or off; it keeps them all the
// while, unused, so that it can take the disk down at the end.
void useRights(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return;
    for (auto &set : data)
        set.effective = on ? set.permitted : 0;
    syscall(SYS_capset, &header, data);
}

void takeDiskDown()
{
    if (mountPoint().empty())
        return;
    if (inUserNamespace)
        useRights(true);
    umount2(mountPoint().c_str(), MNT_DETACH);
    rmdir(mountPoint().c_str());
}

#endif

} // namespace

void enterPrivateMounts()
{
#ifndef __linux__
    diskWhyNot() = QStringLiteral("mount namespaces of a process's own are Linux's");
#else
    // Under the test's own temporary folder (TMPDIR, which CTest makes afresh for each run): a
    // test that dies leaves its mount point where the next run wipes it.
    const char *temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/rolla-small-disk-XXXXXX";
    char *folder = pattern.data();
    if (!mkdtemp(folder)) {
        diskWhyNot() = failed("making the mount point");
        return;
    }
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            diskWhyNot() = failed("unshare(CLONE_NEWNS) as root");
            rmdir(folder);
            return;
        }
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            diskWhyNot() = failed("unshare(CLONE_NEWUSER | CLONE_NEWNS), a user namespace");
            rmdir(folder);
            return;
        }
        inUserNamespace = true;
        // The same user and group inside as outside: files keep their owners and permissions.
        if (!writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1")
            || !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
            diskWhyNot() = failed("mapping the user into its namespace");
            return;
        }
    }
    // Nothing mounted here reaches the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        diskWhyNot() = failed("making the mounts private");
        return;
    }
    if (mount("rolla-small-disk", folder, "tmpfs", MS_NOSUID | MS_NODEV, DiskOptions) != 0) {
        diskWhyNot() = failed("mounting a tmpfs");
        return;
    }
    mountPoint() = folder;
    std::atexit(takeDiskDown);
    if (inUserNamespace)
        useRights(false);
    diskPath() = QString::fromLocal8Bit(folder);
    diskWhyNot().clear();
#endif
}

QString smallDiskPath(QString *whyNot)
{
    if (whyNot)
        *whyNot = diskWhyNot();
    return diskPath();
}

SmallDisk::SmallDisk()
{
    const QString disk = smallDiskPath(&m_whyNot);
    if (disk.isEmpty())
        return;
    QByteArray folder = QFile::encodeName(disk + QStringLiteral("/case-XXXXXX"));
    if (!mkdtemp(folder.data())) {
        m_whyNot = failed("making a folder on the small disk");
        return;
    }
    // Open to a player the test acts as, as any game folder is to its player.
    chmod(folder.constData(), 0777);
    m_folder = QFile::decodeName(folder);
    m_filler = m_folder + QStringLiteral(".filler");
}

SmallDisk::~SmallDisk()
{
    if (m_folder.isEmpty())
        return;
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(m_folder).removeRecursively();
    QFile::remove(m_filler);
}

bool SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(m_filler).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    static const std::string block(64 * 1024, 'f');
    // Large pieces first, then single bytes into the last page the filler holds.
    for (std::size_t piece : {block.size(), std::size_t(1)}) {
        while (::write(fd, block.data(), piece) > 0) {}
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full && freeBytes() == 0;
}

bool SmallDisk::release(qint64 bytes)
{
    if (bytes < 0)
        return QFile::remove(m_filler) || !QFile::exists(m_filler);
    QFile filler(m_filler);
    return filler.resize(std::max<qint64>(0, filler.size() - bytes));
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs info {};
    if (statvfs(QFile::encodeName(m_folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

} // namespace rolla::testing
