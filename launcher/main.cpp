// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// rolla-launcher: starts the game in the player's own game folder, seeded with the shipped files.
//
// The game looks its files (Questions.Txt, Rolla.wav, Rolla.DAT) up in its working directory. An
// installed game cannot write beside its shipped files, so the launcher makes a folder under the
// XDG data home (~/.local/share/rolla by default), copies the shipped files in the first time and
// starts the game there. The shipped files are found at ROLLA_SHIPPED_RELATIVE from the launcher's
// own folder, and the game beside the launcher.

#include "platform/Platform.h"
#include "platform/QtPlatform.h"
#include "platform/WindowSystem.h"
#include "launcher/GameFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

void say(const QString &message) { std::fprintf(stderr, "rolla-launcher: %s\n", qPrintable(message)); }

int fail(const QString &message)
{
    say(message);
    return 1;
}

// Keeps the message box the launcher was asked to show, to show it once a window can be made.
class HeldBox final : public rolla::MessageBoxes {
public:
    int show(const QString &text, const QString &caption, int flags) override
    {
        m_text = text;
        m_caption = caption;
        m_flags = flags;
        return rolla::MsgBoxResult::Ok;
    }
    bool held() const { return !m_text.isEmpty(); }
    void showNow(rolla::MessageBoxes &boxes) const { boxes.show(m_text, m_caption, m_flags); }

private:
    QString m_text, m_caption;
    int m_flags = 0;
};

// Whether a message box would reach the player. The offscreen and minimal platforms show nothing,
// so a box there would only wait for ever; on X11 and Wayland a display must be named.
bool canShowWindows()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal")))
        return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Replaces the launcher by the game, in `folder`; returns why only when that fails.
QString startGame(const QString &game, const QString &folder)
{
#ifdef Q_OS_UNIX
    // exec rather than a child: the game is then the process the desktop started.
    const QByteArray gamePath = QFile::encodeName(game);
    if (::chdir(QFile::encodeName(folder).constData()) != 0)
        return QStringLiteral("cannot enter the game folder %1: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    char *const argv[] = {const_cast<char *>(gamePath.constData()), nullptr};
    ::execv(gamePath.constData(), argv);
    return QStringLiteral("cannot start the game %1: %2").arg(game, QString::fromLocal8Bit(std::strerror(errno)));
#else
    if (!QProcess::startDetached(game, {}, folder))
        return QStringLiteral("cannot start the game %1").arg(QDir::toNativeSeparators(game));
    return {};
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QString failure;
    HeldBox box;
    {
        QCoreApplication app(argc, argv);
        // No organization name: the game folder is <data home>/rolla.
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
        const QString shippedDir = QDir::cleanPath(binDir.filePath(QStringLiteral(ROLLA_SHIPPED_RELATIVE)));
#ifdef Q_OS_WIN
        const QString game = binDir.filePath(QStringLiteral("rolla.exe"));
#else
        const QString game = binDir.filePath(QStringLiteral("rolla"));
#endif
        // --seed-only is for scripts and terminals: it says what went wrong there, not in a box.
        const bool seedOnlyRun = parser.isSet(seedOnly);
        if (!seedOnlyRun && !QFileInfo(game).isExecutable()) {
            failure = QStringLiteral("the game %1 is missing").arg(QDir::toNativeSeparators(game));
        } else {
            const rolla::launcher::Prepared prepared = rolla::launcher::prepareGameFolder(
                rolla::launcher::Environment::ofThisProcess(), shippedDir, seedOnlyRun ? nullptr : &box);
            if (prepared.folder.isEmpty()) {
                if (seedOnlyRun)
                    return fail(prepared.error);
                say(prepared.error);
            } else if (seedOnlyRun) {
                std::printf("%s\n", qPrintable(QDir::toNativeSeparators(prepared.folder)));
                return 0;
            } else {
                failure = startGame(game, prepared.folder);
                if (failure.isEmpty())
                    return 0;
            }
        }
    }
    if (!failure.isEmpty()) {
        say(failure);
        box.show(QStringLiteral("Rolla cannot start: %1.").arg(failure), QStringLiteral("Rolla"),
                 rolla::MsgBoxFlags::Critical);
    }
    // The launcher runs without a window system (it is often started where there is none, with
    // --seed-only); only a failure to tell the player about makes one, for its message box.
    if (box.held() && canShowWindows()) {
        // What went wrong is said above already; a window system out of reach is said in one line.
        rolla::WindowSystemGuard guard("rolla-launcher");
        QApplication gui(argc, argv);
        guard.reached();
        // The box is the game's: on Wayland its app id ties it to the game's menu entry and icon,
        // not to a program of its own.
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rolla.Rolla"));
        rolla::QtMessageBoxes boxes;
        box.showNow(boxes);
    }
    return 1;
}
