#include "launcher/GameFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QStringList shippedFileNames()
{
    return {QStringLiteral("Questions.Txt"), QStringLiteral("Rolla.wav")};
}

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
            result.error = QStringLiteral("cannot copy %1 into the game folder %2")
                               .arg(native(source), native(folder));
            return result;
        }
        // The copy takes the installed file's permissions, often read-only; the player may edit it.
        QFile::setPermissions(target,
                              QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
        result.copied << name;
    }
    result.ok = true;
    return result;
}

} // namespace rolla::launcher
