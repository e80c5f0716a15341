// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the game's file saves share: the system's error in the game's terms, and a sink that writes
// a save's bytes through at once, so a failing write is seen where it happens.

#include "rules/PlayerFile.h"
#include "storage/PlayerStore.h"

#include <QFileDevice>
#include <QString>

#include <string_view>

namespace rolla {

// The system's error number `error` in the game's terms, told in `text`.
SaveOutcome errnoProblem(int error, QString text);

// The error the system gave for the file operation on `device` that failed just now. Read before
// anything else can change it.
SaveOutcome systemProblem(const QFileDevice &device);

SaveOutcome problem(SaveProblem kind, QString text = {});

// The new file `made` takes the owner and mode of the file open as `oldDescriptor`, as root saving
// in a player's folder must keep them; a player who may not give the file its owner's name keeps
// it under their own. Nothing on a system without owners.
void keepOwnerAndMode(const QFileDevice &made, int oldDescriptor);
// The same from the regular file at `path`, when there is one.
void keepOwnerAndMode(const QFileDevice &made, const QString &path);

// A save's bytes into a file opened unbuffered.
class FileSink final : public ByteSink {
public:
    explicit FileSink(QFileDevice &file) : m_file(file) {}
    bool write(std::string_view bytes) override;
    const SaveOutcome &failure() const { return m_failure; }

private:
    QFileDevice &m_file;
    SaveOutcome m_failure = problem(SaveProblem::Other);
};

} // namespace rolla
