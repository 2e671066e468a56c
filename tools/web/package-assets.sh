#!/usr/bin/env bash
# Packs a desktop build's asset folder into the page's data packages: boot.data (what the title needs,
# fetched before the first frame) and sound.data (music and effects, fetched once the game runs).
# Usage: package-assets.sh ASSET_DIR FONT_DIR ICU_DAT SITE_DIR
set -euo pipefail
assets="$1" fonts="$2" icu="$3" site="$4"
packager=/usr/share/emscripten/tools/file_packager.py
[ -f "$packager" ] || packager=/usr/share/emscripten/tools/file_packager
export NODE_PATH=/usr/share/nodejs
stage="$site/.stage"
rm -rf "$stage" && mkdir -p "$stage/boot/fonts" "$stage/boot/icu" "$stage/sound"
cp -a "$assets/." "$stage/boot/"
mv "$stage/boot/sound" "$stage/sound/sound"
cp "$fonts"/*.otf "$stage/boot/fonts/"
cp "$icu" "$stage/boot/icu/"
(cd "$stage/boot" && python3 "$packager" "$site/boot.data" --preload ".@/assets" --js-output="$site/boot.js" \
   --no-heap-copy >/dev/null)
(cd "$stage/sound" && python3 "$packager" "$site/sound.data" --preload ".@/assets" --js-output="$site/sound.js" \
   --no-heap-copy >/dev/null)
rm -rf "$stage"
