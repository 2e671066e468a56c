#!/usr/bin/env bash
# Builds the libraries the web build links, with Debian's emscripten, from Debian's own source packages,
# into a cache folder keyed by the package versions; a later call with the same versions only prints
# the folder. Usage: build-sysroot.sh [--print]   (--print: the folder it would use, nothing built)
# VZ_WEB_CACHE overrides the cache root (default ~/.cache/virizavo-web), JOBS the parallel jobs (4).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${VZ_WEB_CACHE:-$HOME/.cache/virizavo-web}"
jobs="${JOBS:-4}"
[ "$jobs" -gt 4 ] && jobs=4

# Source package → what its build takes from the ones before it. Order matters.
PACKAGES=(zlib libpng1.6 freetype harfbuzz libogg libvorbis sqlite3 pugixml fmtlib spdlog icu
          libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

export NODE_PATH=/usr/share/nodejs     # emscripten's JS optimiser needs Debian's acorn

ensure_sources() {
  if ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then
    local sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  fi
}

version_of() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

ensure_sources
# Bump when a recipe below changes what gets built.
RECIPE=1
key_text="emcc $(emcc --version 2>/dev/null | head -1)"$'\n'"recipe $RECIPE"
for p in "${PACKAGES[@]}"; do key_text+=$'\n'"$p $(version_of "$p")"; done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache_root/$key"
if [ "${1:-}" = "--print" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

work="$cache_root/work-$key"
stage="$prefix.partial"
# A build that stopped half-way goes on from the last package it finished.
mkdir -p "$work" "$stage"
log="$work/build.log"
echo "build-sysroot: building into $prefix (log: $log)" >&2
started=$(date +%s)
failing=""
trap '[ -n "$failing" ] && { echo "build-sysroot: $failing failed, see $log" >&2; tail -30 "$log" >&2; }' EXIT

fetch() {  # unpacks the source package into $work/$1 and prints that folder
  local dir="$work/$1"
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && apt-get source --only-source -qq "$1=$(version_of "$1")" >>"$log" 2>&1)
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage"
              -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
# No -O flags of our own: CMake's type-size checks read the values out of a test object, which an
# optimised compile of it may lay out differently.
cmake_build() {  # src-dir extra-args...
  local src="$1"; shift
  emcmake cmake -S "$src" -B "$src/build-web" "${CMAKE_COMMON[@]}" "$@" >>"$log" 2>&1
  cmake --build "$src/build-web" -j "$jobs" >>"$log" 2>&1
  cmake --install "$src/build-web" >>"$log" 2>&1
}
step() {
  [ -f "$stage/.done-$1" ] && return 0
  local t=$(date +%s)
  echo "build-sysroot: $1" >&2
  failing="$1"
  "build_$1" # not in an || list: errexit must stay on inside
  failing=""
  echo "build-sysroot: $1 took $(( $(date +%s) - t )) s" | tee -a "$log" >&2
  touch "$stage/.done-$1"
}

build_zlib() {
  local s; s=$(fetch zlib)
  # Its configure script rejects emcc's warnings; the library is a handful of C files.
  (cd "$s" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
       inftrees trees uncompr zutil; do emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c $f.c -o $f.o || exit 1; done &&
   mkdir -p "$stage/lib/pkgconfig" "$stage/include" && emar rcs "$stage/lib/libz.a" ./*.o &&
   cp zlib.h zconf.h "$stage/include/") >>"$log" 2>&1
  printf 'prefix=%s\nName: zlib\nDescription: zlib\nVersion: 1.2.13\nLibs: -L${prefix}/lib -lz\nCflags: -I${prefix}/include\n' \
    "$stage" >"$stage/lib/pkgconfig/zlib.pc"
}
build_libpng1_6() {
  local s; s=$(fetch libpng1.6)
  cmake_build "$s" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
    -DZLIB_INCLUDE_DIR="$stage/include" -DZLIB_LIBRARY="$stage/lib/libz.a" -DM_LIBRARY=""
}
build_freetype() {
  local s; s=$(fetch freetype)
  cmake_build "$s" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$stage/include" -DZLIB_LIBRARY="$stage/lib/libz.a"
}
build_harfbuzz() {
  local s; s=$(fetch harfbuzz)
  cmake_build "$s" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF \
    -DFREETYPE_INCLUDE_DIRS="$stage/include/freetype2" -DFREETYPE_LIBRARY="$stage/lib/libfreetype.a"
}
build_libogg() {
  local s; s=$(fetch libogg)
  # CMake's type-size check misreads emscripten's test objects: the sizes are given.
  local sizes=() t
  for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=(-DHAVE_${t%%:*}_SIZE=TRUE -D${t%%:*}_SIZE=${t##*:})
  done
  cmake_build "$s" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
}
build_libvorbis() {
  local s; s=$(fetch libvorbis)
  cmake_build "$s" -DOGG_INCLUDE_DIR="$stage/include" -DOGG_LIBRARY="$stage/lib/libogg.a"
}
build_sqlite3() {
  # Debian ships the full tree; its amalgamation is generated with tclsh on the host, then compiled once.
  local s; s=$(fetch sqlite3)
  mkdir -p "$s/host" && (cd "$s/host" && ../configure --disable-tcl >/dev/null && make sqlite3.c) >>"$log" 2>&1
  (cd "$s/host" && emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0 \
     -c sqlite3.c -o sqlite3.o && emar rcs "$stage/lib/libsqlite3.a" sqlite3.o &&
     cp sqlite3.h sqlite3ext.h "$stage/include/") >>"$log" 2>&1
  mkdir -p "$stage/lib/pkgconfig"
  printf 'prefix=%s\nName: sqlite3\nDescription: SQLite\nVersion: 3\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
    "$stage" >"$stage/lib/pkgconfig/sqlite3.pc"
}
build_pugixml() {
  local s; s=$(fetch pugixml)
  cmake_build "$s" -DPUGIXML_BUILD_TESTS=OFF
}
build_fmtlib() {
  local s; s=$(fetch fmtlib)
  cmake_build "$s" -DFMT_TEST=OFF -DFMT_DOC=OFF
}
build_spdlog() {
  local s; s=$(fetch spdlog)
  cmake_build "$s" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_SHARED=OFF -DSPDLOG_NO_THREAD_ID=ON -DCMAKE_CXX_FLAGS="-DSPDLOG_NO_TLS"
}
build_icu() {
  # Only the common library: line breaking is all the game asks of it. Its data is not compiled in:
  # a .dat holding only the break iterators (rules and the dictionaries they name, which icupkg
  # will not leave out) is cut from the package's prebuilt data and shipped with the page.
  local s; s=$(fetch icu)
  local src="$s/source"
  [ -d "$src" ] || src="$s/icu4c/source"
  mkdir -p "$src/build-web"
  # Its configure asks for a host build for the data tools; nothing built here runs them, so the
  # host's own ICU tools (icu-devtools) stand in.
  local host="$work/icu-host"
  mkdir -p "$host/config"
  printf 'CROSS_ICU_VERSION=%s\nTOOLEXEEXT=\nTOOLBINDIR=/usr/bin\nTOOLLIBDIR=/usr/lib\nINVOKE=\nPKGDATA_INVOKE=\n' \
    "$(version_of icu | cut -d- -f1)" >"$host/config/icucross.mk"
  : >"$host/config/icucross.inc"
  (cd "$src/build-web" && emconfigure ../configure --host=wasm32-unknown-linux --prefix="$stage" \
      --with-cross-build="$host" \
      --enable-static --disable-shared --disable-tools --disable-tests --disable-samples --disable-extras \
      --disable-icuio --disable-layoutex --disable-dyload --with-data-packaging=archive \
      CFLAGS=-O2 CXXFLAGS="-O2 -std=c++17" CPPFLAGS="-DUCONFIG_NO_COLLATION=0" &&
   mkdir -p lib && emmake make -j "$jobs" -C stubdata && emmake make -j "$jobs" -C common &&
   cp lib/libicuuc.a stubdata/libicudata.a "$stage/lib/" && mkdir -p "$stage/include/unicode" &&
   cp ../common/unicode/*.h "$stage/include/unicode/") >>"$log" 2>&1
  local dat; dat=$(find "$src/data/in" -name 'icudt*l.dat' | head -1)
  local name; name=$(basename "$dat" .dat)
  mkdir -p "$stage/share/icu" "$work/icudata"
  (cd "$work/icudata" &&
   icupkg -l "$dat" | grep -E '^(brkitr/.*|pool\.res|root\.res|res_index\.res)$' >list.txt &&
   icupkg -tl -x list.txt -d . "$dat" &&
   icupkg -tl -a list.txt -s . new "$stage/share/icu/$name.dat") >>"$log" 2>&1
  cp "$src/../LICENSE" "$stage/share/icu/LICENSE" 2>/dev/null || true
}
build_libsdl2() {
  local s; s=$(fetch libsdl2)
  cmake_build "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_libsdl2_image() {
  local s; s=$(fetch libsdl2-image)
  cmake_build "$s" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_BMP=ON \
    -DPNG_PNG_INCLUDE_DIR="$stage/include" -DPNG_LIBRARY="$stage/lib/libpng16.a" \
    -DZLIB_INCLUDE_DIR="$stage/include" -DZLIB_LIBRARY="$stage/lib/libz.a"
}
build_libsdl2_ttf() {
  local s; s=$(fetch libsdl2-ttf)
  cmake_build "$s" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DFREETYPE_INCLUDE_DIRS="$stage/include/freetype2" -DFREETYPE_LIBRARY="$stage/lib/libfreetype.a"
}
build_libsdl2_mixer() {
  local s; s=$(fetch libsdl2-mixer)
  cmake_build "$s" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=VORBISFILE \
    -DVorbis_vorbisfile_INCLUDE_PATH="$stage/include" -DVorbis_vorbisfile_LIBRARY="$stage/lib/libvorbisfile.a" \
    -DVorbis_vorbis_LIBRARY="$stage/lib/libvorbis.a" -DOgg_LIBRARY="$stage/lib/libogg.a" \
    -DOgg_INCLUDE_PATH="$stage/include"
}

for p in "${PACKAGES[@]}"; do step "${p//[.-]/_}"; done
printf '%s\n' "$key_text" >"$stage/VERSIONS"
echo "$(( $(date +%s) - started ))" >"$stage/BUILD_SECONDS"
rm -f "$stage"/.done-* && touch "$stage/.complete"
rm -rf "$prefix" && mv "$stage" "$prefix"
# Absolute paths inside the installed cmake/pkg-config files pointed at the staging folder.
# Text files only: a library may hold the path too, and its length must not change.
grep -rlF --include='*.pc' --include='*.cmake' "$stage" "$prefix" 2>/dev/null | xargs -r sed -i "s|$stage|$prefix|g"
rm -rf "$work"
echo "build-sysroot: done in $(cat "$prefix/BUILD_SECONDS") s" >&2
echo "$prefix"
