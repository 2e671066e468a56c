#!/bin/bash
# Wall time of a clean build on two cores (no compiler cache) and the size of its build folder, for
# the source tree given (default: this one). Run two trees at once on different cores to compare them:
#   bench/app/clean-build.sh /tmp/old-tree 2,3 & bench/app/clean-build.sh . 0,1
set -euo pipefail
tree=$(realpath "${1:-.}")
cores=${2:-0,1}
out=$(mktemp -d)
trap 'rm -rf "$out" "$out.log"' EXIT
start=$(date +%s.%N)
CCACHE_DISABLE=1 taskset -c "$cores" cmake -S "$tree" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
CCACHE_DISABLE=1 taskset -c "$cores" cmake --build "$out" -j 2 >"$out.log" 2>&1 || { tail -20 "$out.log"; exit 1; }
end=$(date +%s.%N)
echo "$tree: clean build $(echo "$end - $start" | bc) s on cores $cores; build folder $(du -sh "$out" | cut -f1)"
