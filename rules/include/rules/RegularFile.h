// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Opening one of the game's files for reading without ever waiting on it. Only a regular file is
// opened: a pipe, a socket, a device or a folder in a file's place counts as a file that cannot
// be read. Opening a pipe would wait for a writer, and reading one or a device such as /dev/zero
// may never end, so neither is opened at all. One that takes the file's place between the look
// and the open is not opened either where the system can hold a name without opening it (Linux);
// elsewhere it is opened without waiting and let go at once. (On Windows the
// game's files cannot be pipes or devices; there a look at the file is enough.)

#ifndef _WIN32

namespace rolla {

// An open descriptor for reading the regular file `path`, or -1 when there is none to read.
int openRegularFileForReading(const char *path);

void closeDescriptor(int descriptor);

} // namespace rolla

#endif
