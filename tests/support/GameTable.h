// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The fixture of most tests: a scratch working folder, and a fresh game table in it.

#include "windows/MainForm.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace rolla::ui {
class MainFormView;
}

namespace rolla::testing {

// Makes a fresh temporary folder the working directory for as long as it lives, so the files the
// game reads and writes there are the test's own.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    // The player's configuration folder ($XDG_CONFIG_HOME) while the folder lives: its "config".
    QString configPath() const;
    // Writes a file of the folder, bytes as given.
    bool write(const QString &name, const QByteArray &bytes) const;

private:
    QString m_previous;
    QByteArray m_previousConfig;
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// A fresh game state, the scripted platform, and the real main window on them, shown.
struct GameTable {
    GameTable();
    // True once the main window is on the (offscreen) screen.
    bool isReady() const { return m_ready; }
    // Copies the shipped question file into the scratch folder.
    bool addShippedQuestions() const;
    // The window of that name ("main", "roster", "Wak-A-Die", "Pop Quiz", "About", "Score Card"),
    // loaded and shown (the secondary ones without a modal loop); null when it does not come up.
    QWidget *showWindow(const QString &name);

    ScratchFolder folder;
    ScriptedPlatform platform;
    GameState state;
    MainForm form;
    ui::MainFormView &view;
    Table table;

private:
    bool m_ready = false;
};

// The game table with a game of two players under way, "Ann" on 7 points and "Bob" on 3, for the
// bonus rounds. The score board's text is taken at every wait, to see what a booking's wait shows.
struct GameUnderWay {
    explicit GameUnderWay(ScriptedPlatform &platform);
    ~GameUnderWay();
    // Picks `category` in the list and presses End Turn; `steps` run inside the bonus window.
    void book(const QString &category, std::function<void(QDialog *)> steps);

    ScriptedPlatform &platform;
    GameState state;
    MainForm form;
    bool exposed = false;
    QString shownDuringWait;
};

// The members of a test class that plays at the game table: openTable() in its init() makes them
// fresh for every test, closeTable() in its cleanup() lets them go.
class TableTest {
protected:
    // A fresh table, shown; false when its window does not come up.
    [[nodiscard]] bool openTable();
    void closeTable() { fixture.reset(); }
    // The table's own game state.
    GameState &state() const { return fixture->state; }

    std::unique_ptr<GameTable> fixture;
    ScriptedPlatform *platform = nullptr;
    MainForm *form = nullptr;
    ui::MainFormView *view = nullptr;
    Table *table = nullptr;
};

} // namespace rolla::testing
