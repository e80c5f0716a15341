# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a script (cmake -DFOLDER=... -P): a test's home, XDG and temporary folders, empty.
if(NOT FOLDER)
    message(FATAL_ERROR "FOLDER is not set")
endif()
if(EXISTS ${FOLDER})
    # A test acting as another user may have left folders it made read-only for the owner.
    file(CHMOD_RECURSE ${FOLDER} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    file(REMOVE_RECURSE ${FOLDER})
endif()
file(MAKE_DIRECTORY ${FOLDER}/home/.config ${FOLDER}/home/.local/share ${FOLDER}/home/.cache
    ${FOLDER}/home/.local/state ${FOLDER}/runtime ${FOLDER}/tmp)
# The runtime folder is the user's alone, as the login manager makes it; TMPDIR is open to all
# with the sticky bit, as /tmp is, for the tests that act as another user.
file(CHMOD ${FOLDER}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(UNIX)
    execute_process(COMMAND chmod 1777 ${FOLDER}/tmp COMMAND_ERROR_IS_FATAL ANY)
endif()
