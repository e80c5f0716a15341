// A second copy of the game's player-file handling, as a program of its own, for the tests of two
// writers: in the folder given it loads Rolla.DAT as the roster does, says "loaded", waits for a
// line on its input, adds the names given to the list it loaded and saves it, and says "saved".
//
//   player_file_writer FOLDER NAME...

#include "storage/PlayerStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2 || !QDir::setCurrent(arguments.at(1))) {
        std::fputs("usage: player_file_writer FOLDER NAME...\n", stderr);
        return 2;
    }
    rolla::PlayerStore store;
    QStringList names = store.LoadPlayerFile().names;
    std::puts("loaded");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    names += arguments.mid(2);
    const bool saved = bool(store.SavePlayerFile(names));
    std::puts(saved ? "saved" : "failed");
    return saved ? 0 : 1;
}
