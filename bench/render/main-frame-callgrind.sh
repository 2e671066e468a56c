#!/bin/bash
# Instructions of one main-scene frame drawn whole (callgrind), for this build and, given as the
# second argument, an older binary, in three places: the opening talk waiting for a tap ("talk"), the
# player walking three cells in the guest room ("walk", the room stands still on a 1280 x 720 screen)
# and the same walk on a 720 x 1280 screen, where the camera follows ("scroll"). Each plays a new game
# headless, then takes screenshots a few frames apart (a headless run draws only those, each whole),
# three in one run and thirteen in another; the render step's instructions, less the screenshots'
# writing, differ by ten frames drawn whole.
# Goals beside the figures: a talk frame 15 M instructions at most, a walking or scrolling frame 6 M.
# Usage: bench/render/main-frame-callgrind.sh [BUILD] [OLD_BINARY]
set -euo pipefail
build=${1:-build}
old=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

opening() { # the opening talk read to its end with taps on the player, in the middle of a W x H screen
    echo "wait 1.5"
    for i in 1 2 3 4; do echo "tap $(($1 / 2)) $(($2 / 2))"; echo "wait 1.2"; done
    for i in $(seq 20); do echo "tap $(($1 / 2)) $(($2 / 2))"; echo "wait 0.5"; done
}

render_ir() { # binary place shots
    local bin=$1 place=$2 shots=$3 data="$work/data" out="$work/cg.out" w=1280 h=720
    rm -rf "$data" && mkdir -p "$data"
    if [ "$place" = scroll ]; then w=720 h=1280; fi
    {
        if [ "$place" = talk ]; then
            echo "wait 4"
        else
            opening $w $h
            echo "wait 1"
            # a walk of three cells towards the lamp
            if [ "$place" = walk ]; then echo "tap 826 252"; else echo "tap 690 448"; fi
            echo "wait 0.05"
        fi
        for i in $(seq "$shots"); do echo "screenshot $work/shot.png"; echo "wait 0.1"; done
    } >"$work/script.txt"
    valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
        --toggle-collect='vz::RenderStage::RenderFrame()' --toggle-collect='vz::SaveScreenshot*' \
        "$bin" --headless --new-game --width $w --height $h --asset-dir "$build/assets" --data-dir "$data" \
        --script "$work/script.txt" >/dev/null 2>&1
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}

report() { # label binary place goal
    local a b
    a=$(render_ir "$2" "$3" 3)
    b=$(render_ir "$2" "$3" 13)
    printf '%-7s %-5s %12d instructions per frame drawn whole   (goal %s)\n' "$1" "$3" $(((b - a) / 10)) "$4"
}
for place in talk walk scroll; do
    goal=$([ "$place" = talk ] && echo "15 M" || echo "6 M")
    report now "$build/virizavo" "$place" "$goal"
    if [ -n "$old" ]; then report before "$old" "$place" "$goal"; fi
done
