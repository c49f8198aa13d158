#!/usr/bin/env bash
# Runs scripts/demo --launcher with a launcher that starts one program and ends at once, as the
# real one does after a start: the simulator must serve that program until it ends, and stop
# then.
# Usage: demo_launcher_test.sh <source folder> <build folder>
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zemdemo_launcher_test.XXXXXX")
tool_pid=""
demo_pid=""
finish() {
    touch "$work/end"
    [ -z "$demo_pid" ] || wait "$demo_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
wait_for() { # condition, seconds
    local tries=$(( $2 * 20 ))
    while [ "$tries" -gt 0 ]; do
        eval "$1" && return 0
        sleep 0.05
        tries=$(( tries - 1 ))
    done
    return 1
}

# The demo's programs from the build, and a launcher of our own: it starts the tool on its own
# (the tool leaves the launcher's process tree, as a started program does) and ends.
mkdir -p "$work/build/bin"
for program in zemsim zemdemo zemtoolstandin; do
    ln -s "$build_dir/bin/$program" "$work/build/bin/$program"
done
cat >"$work/build/bin/peloxlink" <<SCRIPT
#!/usr/bin/env bash
( setsid bash -c 'echo \$\$ >"$work/tool.pid"; while [ ! -e "$work/end" ]; do sleep 0.05; done' \\
    </dev/null >/dev/null 2>&1 & )
exit 0
SCRIPT
chmod +x "$work/build/bin/peloxlink"

QT_QPA_PLATFORM=offscreen DEMO_BUILD_DIR="$work/build" \
    "$source_dir/scripts/demo" --launcher </dev/null >"$work/output" 2>&1 &
demo_pid=$!
wait_for '[ -s "$work/tool.pid" ]' 30 || { cat "$work/output" >&2; fail "the launcher started nothing"; }
tool_pid=$(cat "$work/tool.pid")
wait_for 'grep -q "until the last one ends" "$work/output"' 30 \
    || { cat "$work/output" >&2; fail "the demo did not wait for the started program"; }
sim_pid=$(sed -n 's/.*simulator (pid \([0-9]*\)).*/\1/p' "$work/output")
[ -n "$sim_pid" ] || fail "the script did not name its simulator"
kill -0 "$sim_pid" 2>/dev/null || fail "the simulator stopped while the started program runs"
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended while the started program runs"

touch "$work/end"
wait_for '! kill -0 "$tool_pid" 2>/dev/null' 10 || fail "the started program did not end"
wait "$demo_pid" || fail "scripts/demo ended with $?"
demo_pid=""
! kill -0 "$sim_pid" 2>/dev/null || fail "the simulator $sim_pid still runs after the last program"
echo "demo launcher: the simulator served the started program until it ended"
