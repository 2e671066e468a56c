#!/bin/bash
# Wall time of ten minutes of game time headless (a new game left at its opening talk), for this
# build and, given as the second argument, an older binary; alternated runs.
# Usage: bench/headless/game-time.sh [BUILD] [OLD_BINARY] [RUNS]
set -euo pipefail
build=${1:-build}
old=${2:-}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "wait 600" >"$work/script.txt"
run() { # binary -> seconds
    rm -rf "$work/data" && mkdir "$work/data"
    local start end
    start=$(date +%s.%N)
    "$1" --headless --new-game --asset-dir "$build/assets" --data-dir "$work/data" --script "$work/script.txt" \
        >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
for i in $(seq "$runs"); do
    echo "now: $(run "$build/virizavo") s"
    if [ -n "$old" ]; then echo "before: $(run "$old") s"; fi
done
