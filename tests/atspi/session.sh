#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a private D-Bus session: an X server, the AT-SPI bus and registry, optionally Orca, the
# game, and the script that plays it. Everything started here is stopped on the way out.
set -uo pipefail
pids=()
stop() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap stop EXIT
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$ROLLA_WORK/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$ROLLA_WORK/atspi.log" 2>&1 &
pids+=($!)
sleep 1
if [ -n "${ORCA_LOG:-}" ]; then
    # Orca reads what the game tells it; its debug log records every line it speaks.
    gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null || true
    orca --replace --debug-file="$ORCA_LOG" >"$ROLLA_WORK/orca.log" 2>&1 &
    pids+=($!)
    sleep 3
    # A player's pace, so that Orca has finished speaking before the next step.
    export ROLLA_PACE=${ROLLA_PACE:-1.5}
fi
cd "$ROLLA_WORK"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$ROLLA_GAME" >"$ROLLA_WORK/game.log" 2>&1 &
pids+=($!)
/usr/bin/python3 "$ROLLA_SCRIPT"
status=$?
[ $status -ne 0 ] && tail -20 "$ROLLA_WORK/game.log" >&2
exit $status
