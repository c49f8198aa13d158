#!/usr/bin/env bash
# Runs scripts/demo --exit on the build: the main program opens on the demo landscape and ends
# through File > Exit. It must end with status 0 and report nothing; in the sanitizer tree a
# memory error or undefined behaviour at the exit ends it otherwise.
# Usage: exit_test.sh <source folder> <build folder>
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zemexit_test.XXXXXX")
trap 'rm -rf "$work"' EXIT

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DEMO_BUILD_DIR="$build_dir" \
    "$source_dir/scripts/demo" --exit >"$work/output" 2>&1 || status=$?
cat "$work/output"
if [ "$status" -ne 0 ]; then
    echo "FAILED: the program ended with status $status" >&2
    exit 1
fi
if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$work/output"; then
    echo "FAILED: the sanitizers reported at the exit" >&2
    exit 1
fi
echo "File > Exit: the program ended cleanly"
