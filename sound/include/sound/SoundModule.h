// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the sound module (rolla_sound) offers the platform: one factory, looked up by name when the
// module is opened at the first sound, that hands back the module's functions. Plain C types, so
// the platform and the module agree across the shared-library boundary.

#include <cstdint>

extern "C" {

struct RollaSoundModule {
    // Plays the wave file at the absolute path given (UTF-16, length in code units) without
    // waiting; the caller has checked that the file is there and passes its size and modification
    // time (milliseconds since the epoch). Returns false, quietly, while no sound server or audio
    // output is there.
    bool (*play)(const char16_t *path, std::int64_t length, std::int64_t size, std::int64_t modified);
    // Lets go of every sound effect while the application object still exists.
    void (*release)();
};

// The factory's type and the name it is exported under.
using RollaSoundFactory = const RollaSoundModule *(*)();
#define ROLLA_SOUND_FACTORY "rolla_sound_module"

} // extern "C"
