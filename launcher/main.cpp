// rolla-launcher: starts the game in the player's own game folder, seeded with the shipped files.
//
// The game looks its files (Questions.Txt, Rolla.wav, Rolla.DAT) up in its working directory. An
// installed game cannot write beside its shipped files, so the launcher makes a folder under the
// XDG data home (~/.local/share/rolla by default), copies the shipped files in the first time and
// starts the game there. The shipped files are found at ROLLA_SHIPPED_RELATIVE from the launcher's
// own folder, and the game beside the launcher.

#include "launcher/GameFolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#else
#include <QProcess>
#endif

#ifndef ROLLA_SHIPPED_RELATIVE
#define ROLLA_SHIPPED_RELATIVE "../share/rolla"
#endif

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "rolla-launcher: %s\n", qPrintable(message));
    return 1;
}

// Replaces the launcher by the game, in `folder`; returns only when that fails.
int startGame(const QString &game, const QString &folder)
{
#ifdef Q_OS_UNIX
    // exec rather than a child: the game is then the process the desktop started.
    const QByteArray gamePath = QFile::encodeName(game);
    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        return fail(QStringLiteral("cannot enter the game folder %1: %2")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    char *const argv[] = {const_cast<char *>(gamePath.constData()), nullptr};
    ::execv(gamePath.constData(), argv);
    return fail(QStringLiteral("cannot start the game %1: %2")
                    .arg(game, QString::fromLocal8Bit(std::strerror(errno))));
#else
    if (!QProcess::startDetached(game, {}, folder))
        return fail(QStringLiteral("cannot start the game %1").arg(QDir::toNativeSeparators(game)));
    return 0;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // No organization name: the game folder is <XDG data home>/rolla.
    QCoreApplication::setApplicationName(QStringLiteral("rolla"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Starts Rolla in the player's game folder, seeded with the shipped files."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption seedOnly(
        QStringLiteral("seed-only"),
        QStringLiteral("Seed the game folder, print its path and exit without starting the game."));
    parser.addOption(seedOnly);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("takes no arguments; see --help"));

    const QDir binDir(QCoreApplication::applicationDirPath());
    const QString shippedDir =
        QDir::cleanPath(binDir.filePath(QStringLiteral(ROLLA_SHIPPED_RELATIVE)));
#ifdef Q_OS_WIN
    const QString game = binDir.filePath(QStringLiteral("rolla.exe"));
#else
    const QString game = binDir.filePath(QStringLiteral("rolla"));
#endif
    if (!parser.isSet(seedOnly) && !QFileInfo(game).isExecutable())
        return fail(QStringLiteral("the game %1 is missing").arg(QDir::toNativeSeparators(game)));

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return fail(QStringLiteral("no folder for the game's files: the data home is unknown"));
    const rolla::launcher::SeedResult seeded = rolla::launcher::seedGameFolder(folder, shippedDir);
    if (!seeded.ok)
        return fail(seeded.error);

    if (parser.isSet(seedOnly)) {
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(folder)));
        return 0;
    }
    return startGame(game, folder);
}
