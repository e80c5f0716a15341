// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "launcher/GameFolder.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace rolla::launcher {

namespace {

// A name that is taken counts as there, even a link that points nowhere: seeding never replaces it.
bool isThere(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

Environment Environment::ofThisProcess()
{
    Environment environment;
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        environment.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (qEnvironmentVariableIsSet("HOME"))
        environment.home = qEnvironmentVariable("HOME");
#ifdef Q_OS_UNIX
    if (const passwd *account = ::getpwuid(::getuid()); account && account->pw_dir)
        environment.accountHome = QFile::decodeName(account->pw_dir);
#endif
    return environment;
}

namespace {
bool absolute(const std::optional<QString> &path) { return path && !path->isEmpty() && QDir::isAbsolutePath(*path); }
} // namespace

QString homeUsed(const Environment &environment)
{
    if (absolute(environment.xdgDataHome))
        return {};
    if (absolute(environment.home))
        return QDir::cleanPath(*environment.home);
    if (absolute(environment.accountHome))
        return QDir::cleanPath(environment.accountHome);
    return {};
}

QString dataHome(const Environment &environment)
{
    if (absolute(environment.xdgDataHome))
        return QDir::cleanPath(*environment.xdgDataHome);
    const QString home = homeUsed(environment);
    if (home.isEmpty())
        return {};
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

QString gameFolder(const Environment &environment)
{
#ifdef Q_OS_WIN
    // Windows has no XDG rules: the application's folder in the user's application data.
    Q_UNUSED(environment);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    const QString data = dataHome(environment);
    return data.isEmpty() ? QString() : QDir::cleanPath(data + QStringLiteral("/rolla"));
#endif
}

QString notPreparedMessage(const QString &error)
{
    return QStringLiteral("Rolla cannot start: its game folder could not be prepared (%1).").arg(error);
}

Prepared prepareGameFolder(const Environment &environment, const QString &shippedDir, MessageBoxes *boxes)
{
    Prepared prepared;
    const QString folder = gameFolder(environment);
    const QString home = homeUsed(environment);
    if (folder.isEmpty()) {
        prepared.error = QStringLiteral("no home folder is known to keep the game's files in");
    } else if (!home.isEmpty() && !QFileInfo(home).isDir()) {
        // A home that is not there is a mistake, not a place to make: nothing is made under it.
        prepared.error = QStringLiteral("the home folder %1 does not exist").arg(native(home));
    } else {
        const SeedResult seeded = seedGameFolder(folder, shippedDir);
        if (seeded.ok)
            prepared.folder = folder;
        else
            prepared.error = seeded.error;
    }
    if (prepared.folder.isEmpty() && boxes)
        boxes->show(notPreparedMessage(prepared.error), QStringLiteral("Rolla"), MsgBoxFlags::Critical);
    return prepared;
}

QStringList shippedFileNames() { return {QStringLiteral("Questions.Txt"), QStringLiteral("Rolla.wav")}; }

SeedResult seedGameFolder(const QString &folder, const QString &shippedDir)
{
    SeedResult result;
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("cannot make the game folder %1").arg(native(folder));
        return result;
    }

    for (const QString &name : shippedFileNames()) {
        const QString target = QDir(folder).filePath(name);
        if (isThere(target)) {
            result.kept << name;
            continue;
        }
        const QString source = QDir(shippedDir).filePath(name);
        if (!QFileInfo(source).isFile()) {
            result.error = QStringLiteral("the shipped file %1 is missing").arg(native(source));
            return result;
        }
        // QFile::copy writes a temporary file and renames it into place, and never overwrites.
        if (!QFile::copy(source, target)) {
            if (isThere(target)) { // put there by someone else meanwhile: theirs stays
                result.kept << name;
                continue;
            }
            result.error = QStringLiteral("cannot copy %1 into the game folder %2").arg(native(source), native(folder));
            return result;
        }
        // The copy takes the installed file's permissions, often read-only; the player may edit it.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
        result.copied << name;
    }
    result.ok = true;
    return result;
}

} // namespace rolla::launcher
