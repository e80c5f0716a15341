// A second copy of the game's scores handling, as a program of its own, for the tests of two
// writers and of a writer killed mid-save: in the folder given it says "ready", waits for a line
// on its input, then records GAMES finished games of the one player NAME (totals 1, 2, ...) as the
// game records a game's end, saying "saved N" after each; with GAMES 0 it goes on until killed.
//
//   scores_writer FOLDER NAME GAMES

#include "storage/ScoreStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4 || !QDir::setCurrent(arguments.at(1))) {
        std::fputs("usage: scores_writer FOLDER NAME GAMES\n", stderr);
        return 2;
    }
    const std::string name = arguments.at(2).toStdString();
    const int games = arguments.at(3).toInt();
    rolla::ScoreStore store;
    std::puts("ready");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (int n = 1; games == 0 || n <= games; ++n) {
        const rolla::ScoreStore::Recorded recorded
            = store.record({rolla::GameResult{name, false, n % 300, true}}, "2026-12-26");
        if (!recorded.saved) {
            std::printf("failed %s\n", qPrintable(rolla::scoresNotSavedMessage(recorded.saved)));
            return 1;
        }
        std::printf("saved %d\n", n);
        std::fflush(stdout);
        // A moment between games, as between real ones, so two writers' saves take turns.
        if (games > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return 0;
}
