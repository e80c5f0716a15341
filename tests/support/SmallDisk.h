// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A real full disk for tests: a small tmpfs mounted in a mount namespace of the test's own, which no
// other process sees. Root gets the namespace with unshare(); any other user through a user
// namespace of its own, mapped to the same user, whose rights in it are given up again as soon as
// the disk is mounted, so that permissions hold for the test as they do for a player. Where neither
// works (a container that allows no namespaces) the tests skip and say why.

#include <QString>
#include <QApplication>
#include <QTest>

namespace rolla::testing {

// Moves this process into its own mount namespace and mounts the small disk there. Must run
// before any thread is started (first thing in main()); the test main below does it.
void enterPrivateMounts();

// The folder of the small disk; empty, with the reason in `whyNot`, when there is none.
QString smallDiskPath(QString *whyNot = nullptr);

// A fresh folder on the small disk, and a filler file beside it that takes up what space is left.
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isReady() const { return !m_folder.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    // A folder of the disk for the test's files.
    QString folder() const { return m_folder; }

    // Fills the disk to its last byte: afterwards no write that needs more room succeeds.
    bool fill();
    // Gives `bytes` of the filler back, or all of it.
    bool release(qint64 bytes = -1);
    qint64 freeBytes() const;

private:
    QString m_folder;
    QString m_filler;
    QString m_whyNot;
};

} // namespace rolla::testing

// QTEST_MAIN for a test with full-disk cases: the private mount comes before the application.
#define ROLLA_TEST_MAIN_WITH_SMALL_DISK(TestObject)                                                                    \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        rolla::testing::enterPrivateMounts();                                                                          \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
