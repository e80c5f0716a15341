// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The file-system faults of tests/faults/file_faults.c, a library that the tests needing it are
// run with (LD_PRELOAD, set by CTest): a read(2) that fails part-way through a real file, and a
// file swapped for something else between the game's look at a name and its open. Each fault
// lasts as long as its object.

#include <QByteArray>
#include <QString>

#include <dlfcn.h>

namespace rolla::testing {

namespace faults {
template <typename Function>
Function *find(const char *name)
{
    return reinterpret_cast<Function *>(dlsym(RTLD_DEFAULT, name));
}
} // namespace faults

// Whether the process runs with the library; a test skips, saying so, when it does not.
inline bool fileFaultsLoaded() { return faults::find<void()>("rolla_fail_reads") != nullptr; }

// Reads of the file called `name` hand over `chunk` bytes at a time (0: as many as asked), and on
// the `pass`-th pass over it (a pass starts at its first byte, counted over every opening), every
// read from byte `after` on fails with EIO.
class FailingReads {
public:
    FailingReads(const QString &name, qint64 after, int pass, int chunk = 0)
    {
        if (auto arm = faults::find<void(const char *, long long, int, int)>("rolla_fail_reads"))
            arm(name.toLocal8Bit().constData(), after, pass, chunk);
    }
    ~FailingReads()
    {
        if (auto arm = faults::find<void(const char *, long long, int, int)>("rolla_fail_reads"))
            arm(nullptr, 0, 0, 0);
    }
    FailingReads(const FailingReads &) = delete;
    FailingReads &operator=(const FailingReads &) = delete;

    int failures() const
    {
        auto count = faults::find<int()>("rolla_failed_reads");
        return count ? count() : 0;
    }
};

// Right after the first stat() of a path called `name` (or its first open(), `atOpen`),
// `replacement` is renamed into its place.
class SwapAfterLook {
public:
    SwapAfterLook(const QString &name, const QString &replacement, bool atOpen = false)
        : m_arm(atOpen ? "rolla_swap_after_open" : "rolla_swap_after_look")
    {
        if (auto arm = faults::find<void(const char *, const char *)>(m_arm))
            arm(name.toLocal8Bit().constData(), replacement.toLocal8Bit().constData());
    }
    ~SwapAfterLook()
    {
        if (auto arm = faults::find<void(const char *, const char *)>(m_arm))
            arm(nullptr, nullptr);
    }
    SwapAfterLook(const SwapAfterLook &) = delete;
    SwapAfterLook &operator=(const SwapAfterLook &) = delete;

    int swaps() const
    {
        auto count = faults::find<int()>("rolla_swaps");
        return count ? count() : 0;
    }

private:
    const char *m_arm;
};

} // namespace rolla::testing
