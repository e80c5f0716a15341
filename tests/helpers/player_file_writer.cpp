// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// A second copy of the game's player-file handling, as a program of its own, for the tests of two
// writers: in the folder given it loads Rolla.DAT as the roster does, says "loaded", waits for a
// line on its input, adds the names given to the list it loaded and saves it, and says "saved",
// "busy" (another copy held the lock all the while) or "failed". Each further line on its input
// is one more try at the same save, until one is not "busy".
//
//   player_file_writer FOLDER NAME...
//   player_file_writer FOLDER --list     loads, prints every name loaded, then "end"
//
// With ROLLA_WRITER_AS_NOBODY set, a writer started by root gives up root for good first and runs
// as the user "nobody".

#include "storage/PlayerStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (std::getenv("ROLLA_WRITER_AS_NOBODY") && ::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) {
            std::fputs("player_file_writer: cannot become nobody\n", stderr);
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2 || !QDir::setCurrent(arguments.at(1))) {
        std::fputs("usage: player_file_writer FOLDER NAME...\n", stderr);
        return 2;
    }
    rolla::PlayerStore store;
    QStringList names = store.LoadPlayerFile().names;
    if (arguments.size() == 3 && arguments.at(2) == QLatin1String("--list")) {
        for (const QString &name : names)
            std::printf("%s\n", name.toUtf8().constData());
        std::puts("end");
        return 0;
    }
    std::puts("loaded");
    std::fflush(stdout);
    names += arguments.mid(2);
    std::string go;
    while (std::getline(std::cin, go)) {
        const rolla::SaveOutcome saved = store.SavePlayerFile(names);
        if (saved.problem == rolla::SaveProblem::Busy) {
            std::puts("busy");
            std::fflush(stdout);
            continue;
        }
        std::puts(saved ? "saved" : "failed");
        return saved ? 0 : 1;
    }
    return 1;
}
