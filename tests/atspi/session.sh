#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a private D-Bus session: an X server, the AT-SPI bus and registry, optionally Orca, the
# game, and the script that plays it. Everything started here is stopped on the way out.
set -uo pipefail
pids=()
orca_pid=
stop() {
    # Orca's namespace ends with its first process, which takes only SIGKILL from outside; unshare
    # itself ignores SIGTERM while it waits.
    if [ -n "$orca_pid" ]; then
        kill -KILL $(ps -o pid= --ppid "$orca_pid") 2>/dev/null
    fi
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
}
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
    # Orca reads what the game tells it; its debug log records every line it speaks. It runs in a
    # PID namespace of its own: Orca will neither start beside nor spare another Orca of the same
    # user that it can see, and there it sees none, so a screen reader already running goes on.
    # Its settings live in memory and in a private config folder, so the user's are never touched.
    # Its debug file is the terminal that `script` gives it, so Python writes it line by line and
    # the log can be read while Orca runs.
    # Its cache and runtime folders are private as well.
    mkdir -p "$ROLLA_WORK/orca-config" "$ROLLA_WORK/orca-data" "$ROLLA_WORK/orca-cache" "$ROLLA_WORK/orca-runtime"
    chmod 700 "$ROLLA_WORK/orca-runtime"
    # Orca's own settings, in the private folder: speech output is off, so no speech server is
    # started (under Xvfb, with no sound output, Orca waits for one for good); the debug log still
    # records every line Orca speaks, as SPEECH OUTPUT.
    mkdir -p "$ROLLA_WORK/orca-data/orca"
    cat >"$ROLLA_WORK/orca-data/orca/user-settings.conf" <<'SETTINGS'
{"general": {"enableSpeech": false, "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "enableSpeech": false,
                          "pronunciations": {}, "keybindings": {}}},
 "pronunciations": {}, "keybindings": {}}
SETTINGS
    namespace=(unshare --pid --fork --mount-proc --kill-child)
    [ "$(id -u)" = 0 ] || namespace=(unshare --user --map-current-user --pid --fork --mount-proc --kill-child)
    GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$ROLLA_WORK/orca-config" XDG_DATA_HOME="$ROLLA_WORK/orca-data" \
        XDG_CACHE_HOME="$ROLLA_WORK/orca-cache" XDG_RUNTIME_DIR="$ROLLA_WORK/orca-runtime" \
        "${namespace[@]}" script --quiet --flush --return --command "orca --debug-file=/dev/stdout" /dev/null \
        >"$ORCA_LOG" 2>"$ROLLA_WORK/orca.log" &
    orca_pid=$!
    pids+=($!)
    sleep 5
    # A player's pace, so that Orca has finished speaking before the next step.
    export ROLLA_PACE=${ROLLA_PACE:-1.5}
fi
cd "$ROLLA_WORK"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$ROLLA_GAME" >"$ROLLA_WORK/game.log" 2>&1 &
pids+=($!)
# In the background and waited for, so that a session stopped from outside stops the script too.
/usr/bin/python3 "$ROLLA_SCRIPT" &
pids+=($!)
wait $!
status=$?
[ $status -ne 0 ] && tail -20 "$ROLLA_WORK/game.log" >&2
# Beside Orca's log, the game's own: what the accessibility bridge reported meanwhile.
[ -n "${ORCA_LOG:-}" ] && cp "$ROLLA_WORK/game.log" "$ORCA_LOG.game"
exit $status
