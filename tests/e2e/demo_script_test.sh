#!/usr/bin/env bash
# Runs scripts/demo --screenshot on the build as a user runs it without a display, and checks
# what the user gets: the logon printed, a 1280x800 picture of the main window, the simulator
# stopped and the temporary folder gone.
# Usage: demo_script_test.sh <source folder> <build folder>
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zemdemo_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# No desktop: no display and no session bus either.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR \
    DEMO_BUILD_DIR="$build_dir" \
    "$source_dir/scripts/demo" --screenshot "$work/shot/out.png" >"$work/output" 2>&1 \
    || { cat "$work/output" >&2; fail "scripts/demo ended with $?"; }
cat "$work/output"

[ -s "$work/shot/out.png" ] || fail "no screenshot"
size=$(od -An -tu1 -j16 -N8 "$work/shot/out.png" | tr -s ' ' | sed 's/^ //')
read -r w1 w2 w3 w4 h1 h2 h3 h4 <<<"$size"
width=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 ))
height=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
[ "$width" -eq 1280 ] && [ "$height" -eq 800 ] || fail "screenshot is ${width}x${height}"

grep -q 'DEMO (online); the local server "<Local>"' "$work/output" || fail "no local server named"
grep -q "no session bus; the demo's programs share a private one" "$work/output" \
    || fail "no private session bus"
grep -q "operator, every instance  *dbm, password dbm" "$work/output" || fail "the logon is not printed"
grep -q "database administrator, PRODDB  *APPADMIN, password appadmin" "$work/output" \
    || fail "the database administrator's logon is not printed"
settings=$(sed -n 's/.*settings file \(.*\):$/\1/p' "$work/output")
pid=$(sed -n 's/.*simulator (pid \([0-9]*\)).*/\1/p' "$work/output")
[ -n "$settings" ] && [ -n "$pid" ] || fail "the script did not name its settings file and simulator"
! kill -0 "$pid" 2>/dev/null || fail "the simulator $pid still runs"
[ ! -e "$(dirname "$settings")" ] || fail "the temporary folder $(dirname "$settings") is still there"
echo "demo script: ${width}x${height} screenshot, simulator $pid stopped, $(dirname "$settings") removed"
