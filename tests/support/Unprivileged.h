// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Permission tests as an ordinary player: a test run by root takes the rights of "nobody", since
// root may read and write files and folders whatever their permissions say.

#include <sys/types.h>

namespace rolla::testing {

// The account whose rights the permission tests use; false when it would be root itself.
bool nobodyAccount(uid_t &uid, gid_t &gid);

// While it lives, a root process acts with the effective rights of "nobody"; other users keep
// their own. Root comes back afterwards, because only the effective user changes.
class ActingAsNobody {
public:
    ActingAsNobody();
    ~ActingAsNobody();
    ActingAsNobody(const ActingAsNobody &) = delete;
    ActingAsNobody &operator=(const ActingAsNobody &) = delete;

    // False when this process cannot act as someone a file may refuse.
    bool isOk() const { return m_ok; }
    // False when the working folder would still take a new file from this process.
    static bool folderRefusesUs();

private:
    bool m_ok = false;
    bool m_switched = false;
};

} // namespace rolla::testing
