#!/usr/bin/env bash
# The built program started as a new user starts it (an empty home, a synthetic camera) on the X
# display that scripts/with-xvfb gives it: it shows its first window, the sign-in screen, stays up, logs no
# error or toolkit warning, and quits cleanly when asked to. Usage: first-window-smoke.sh PROGRAM
set -uo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export TESSAROY_TEST_CAMERA=1 QT_QPA_PLATFORM=xcb
log=$home/program.log

fail() {
    echo "FAIL: $*"
    echo "--- the program's output:"
    cat "$log"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

"$program" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    grep -q "Root: SignInView" "$log" && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed a window"
    sleep 0.1
done
grep -q "Root: SignInView" "$log" || fail "no sign-in screen after 30 s"
# Some seconds up, as a user would look at it.
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended after it showed its window"

# Something is drawn: the screen is no longer the empty display's black.
brightness=$(ffmpeg -loglevel error -f x11grab -i "$DISPLAY" -frames:v 1 -vf signalstats,metadata=print:file=- -f null - \
    | sed -n 's/.*lavfi.signalstats.YAVG=//p' | head -n 1)
[ -n "$brightness" ] || fail "could not read the screen"
awk -v y="$brightness" 'BEGIN { exit !(y > 24) }' || fail "the screen stays dark (mean luma $brightness)"

kill -TERM "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not quit within 10 s of being asked"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program quit with status $status"

# The update check cannot reach its server here; anything else that complains is a fault.
complaints=$(grep -Eai "error|fail|fatal|critical|warning|🚨|QObject::|QWidget::|QPainter::|QLayout" "$log" \
    | grep -v "Failed to check for updates")
[ -z "$complaints" ] || fail "the program complained: $complaints"
echo "PASS: the sign-in screen showed, the program stayed up and quit cleanly"
