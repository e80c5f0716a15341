#pragma once

// The fixture of most tests: a scratch working folder, and a fresh game table in it.

#include "core/MainForm.h"
#include "support/ScriptedPlatform.h"
#include "support/Table.h"

#include <QString>
#include <QTemporaryDir>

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
    // Writes a file of the folder, bytes as given.
    bool write(const QString &name, const QByteArray &bytes) const;

private:
    QString m_previous;
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// The shared game state cleared, the scripted platform, and the real main window, shown.
struct GameTable {
    GameTable();
    // True once the main window is on the (offscreen) screen.
    bool isReady() const { return m_ready; }

    ScratchFolder folder;
    ScriptedPlatform platform;
    MainForm form;
    ui::MainFormView &view;
    Table table;

private:
    bool m_ready = false;
};

} // namespace rolla::testing
