#!/bin/bash
# Instructions of one main-scene frame drawn whole (callgrind), for this build and, given as the
# second argument, an older binary. Each plays a new game headless to its opening talk, then takes
# screenshots seven frames apart (so each is drawn whole even by a build that draws only those), three
# in one run and thirteen in another; the render step's instructions, less the screenshots, differ by
# ten blocks of seven frames. Per frame drawn: a build that draws every frame draws six whole frames a
# block (SDL runs the seventh's queued drawing inside the screenshot's read-back, not counted); this
# one draws one, finished within the frame, and its six skipped frames are counted against it.
# Usage: bench/render/main-frame-callgrind.sh [BUILD] [OLD_BINARY]
set -euo pipefail
build=${1:-build}
old=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render_ir() { # binary shots
    local bin=$1 shots=$2 data="$work/data" out="$work/cg.out"
    rm -rf "$data" && mkdir -p "$data"
    {
        echo "wait 4"
        for i in $(seq "$shots"); do echo "screenshot $work/shot.png"; echo "wait 0.1"; done
    } >"$work/script.txt"
    valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
        --toggle-collect='vz::RenderStage::RenderFrame()' --toggle-collect='vz::SaveScreenshot*' \
        "$bin" --headless --new-game --asset-dir "$build/assets" --data-dir "$data" \
        --script "$work/script.txt" >/dev/null 2>&1
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}

report() { # label binary frames-drawn-per-block
    local a b
    a=$(render_ir "$2" 3)
    b=$(render_ir "$2" 13)
    echo "$1: $(( (b - a) / (10 * $3) )) instructions per frame drawn"
}
report now "$build/virizavo" 1
if [ -n "$old" ]; then report before "$old" 6; fi
