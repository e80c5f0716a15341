// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

namespace rolla::testing {

// Writes and reads whole files without text translation, so CR LF pairs stay as they are; relative
// names resolve against the current folder, which must be the scratch one by then.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void writePlayerFile(const QByteArray &bytes) { QVERIFY(writeFile(QStringLiteral("Rolla.DAT"), bytes)); }

QByteArray playerFile() { return fileBytes(QStringLiteral("Rolla.DAT")); }

// Count 2 with 3 digits gives "Player 001" and "Player 002"; wider numbers are not cut.
QByteArray numberedNames(int count, int digits)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "Player " + QByteArray::number(i).rightJustified(digits, '0') + "\r\n";
    return bytes;
}

} // namespace rolla::testing
