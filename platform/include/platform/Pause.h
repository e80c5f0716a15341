// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace rolla {

struct Platform;

// Waits `Seconds` while the window keeps handling its events (clicks during a shake still land).
void Pause(const Platform &platform, float Seconds);

} // namespace rolla
