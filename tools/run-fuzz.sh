#!/usr/bin/env bash
# Builds the fuzz targets with clang 16 (libFuzzer, address and undefined-behaviour sanitizers) and runs
# each for FUZZ_SECONDS (default 60). New inputs go to the build folder, never into the seed corpus in
# the repository; a crash leaves its input in build-fuzz/crashes/<target>/ and fails the run. Copy such
# an input into tests/fuzz/corpus/<target>/ to keep it as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}
GENERATOR=$(command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

# The assets of the ordinary build, when it has them, spare drawing them again with the sanitizers.
ASSETS=""
if [ -f build/assets/Virizavo.db ] && [ -f build/assets/art-manifest.json ]; then
  ASSETS="$PWD/build/assets"
fi
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang-16 CXX=clang++-16 cmake -S . -B "$BUILD" -G "$GENERATOR" -DVZ_FUZZ=ON -DVZ_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVZ_FUZZ_ASSETS="$ASSETS"
fi
targets=$(sed -n 's/^vz_fuzz(NAME \([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$JOBS" --target $targets

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
failed=()
for t in $targets; do
  corpus="$BUILD/fuzz-corpus/$t"
  crashes="$BUILD/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  echo "fuzz: $t for ${SECONDS_EACH}s"
  if ! "$BUILD/tests/fuzz/$t" "$corpus" "tests/fuzz/corpus/$t" -max_total_time="$SECONDS_EACH" \
      -rss_limit_mb=2048 -timeout=10 -max_len=65536 -artifact_prefix="$crashes/" -print_final_stats=1 \
      >"$BUILD/fuzz-$t.log" 2>&1; then
    failed+=("$t")
    tail -40 "$BUILD/fuzz-$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$BUILD/fuzz-$t.log" | tr '\n' ' ' || true
  echo
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]} (inputs in $BUILD/crashes/)"
  exit 1
fi
echo "fuzz: every target ran ${SECONDS_EACH}s without a failure"
