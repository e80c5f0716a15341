// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Files of the scratch working folder as the tests make and read them.

#include <QByteArray>
#include <QString>

namespace rolla::testing {

// Writes the whole file, bytes as given; false when it cannot.
bool writeFile(const QString &name, const QByteArray &bytes);
// The whole file, or "<none>" when it cannot be read.
QByteArray fileBytes(const QString &name);

// Writes Rolla.DAT in the working folder (the test fails when it cannot) and reads it back.
void writePlayerFile(const QByteArray &bytes);
QByteArray playerFile();

// Lines "Player 1" to "Player <count>", each ended by CR LF; the numbers padded with zeros to
// `digits` places, so that with 3 the lines stand in the order the lists sort them.
QByteArray numberedNames(int count, int digits = 1);

} // namespace rolla::testing
