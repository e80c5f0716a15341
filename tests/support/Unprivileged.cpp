// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Unprivileged.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace rolla::testing {

// Finds an ordinary account, falling back to 65534 for both ids, and lends its effective rights to
// a root process for an object's lifetime.
bool nobodyAccount(uid_t &uid, gid_t &gid)
{
    const passwd *account = getpwnam("nobody");
    uid = account ? account->pw_uid : 65534;
    gid = account ? account->pw_gid : 65534;
    return uid != 0;
}

ActingAsNobody::ActingAsNobody()
{
    if (geteuid() != 0) {
        m_ok = true;
        return;
    }
    uid_t uid;
    gid_t gid;
    // Group first: once the user is no longer root, the group cannot be changed.
    if (!nobodyAccount(uid, gid) || setegid(gid) != 0)
        return;
    if (seteuid(uid) != 0) {
        [[maybe_unused]] const int back = setegid(0);
        return;
    }
    m_switched = m_ok = true;
}

ActingAsNobody::~ActingAsNobody()
{
    if (m_switched) {
        // User first, as regaining the group needs root's rights.
        [[maybe_unused]] const int user = seteuid(0);
        [[maybe_unused]] const int group = setegid(0);
    }
}

bool ActingAsNobody::folderRefusesUs()
{
    // Tries a real file, since only the system knows the outcome.
    const int probe = ::open("probe", O_CREAT | O_WRONLY, 0644);
    if (probe < 0)
        return true;
    ::close(probe);
    ::unlink("probe");
    return false;
}

} // namespace rolla::testing
