#!/bin/bash
# Writes of the preference file (renames onto prefs.json) and syncs per event end: a headless new game
# plays its opening event to the end, once with this build and, given as the second argument, with an
# older binary. Start-up writes are counted apart (the run is cut before the event ends, then not).
# Usage: bench/events/preference-writes.sh [BUILD] [OLD_BINARY]
set -euo pipefail
build=${1:-build}
old=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 1.0\n' >"$work/start.txt"
{ echo "wait 1.5"; for i in $(seq 10); do echo "tap 640 360"; echo "wait 2.5"; done; } >"$work/event.txt"

count() { # binary script -> "renames syncs"
    rm -rf "$work/data" && mkdir "$work/data"
    strace -f -qq -e trace=rename,renameat,renameat2,fsync,fdatasync -o "$work/trace" \
        "$1" --headless --new-game --asset-dir "$build/assets" --data-dir "$work/data" --script "$2" \
        >/dev/null 2>&1
    echo "$(grep -c 'rename.*prefs.json"' "$work/trace" || true) $(grep -c 'sync(' "$work/trace" || true)"
}
report() {
    read -r r0 s0 < <(count "$2" "$work/start.txt")
    read -r r1 s1 < <(count "$2" "$work/event.txt")
    echo "$1: one event end writes the preference file $((r1 - r0)) times; syncs of any file $((s1 - s0))"
}
report now "$build/virizavo"
if [ -n "$old" ]; then report before "$old"; fi
