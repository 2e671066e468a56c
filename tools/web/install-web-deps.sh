#!/usr/bin/env bash
# What the web page's build and its browser tests need beyond tools/install-deps.sh: Debian's
# emscripten (and acorn for its optimiser), the source-package tools, fontTools, ICU's data tool,
# Chromium, and playwright-core from npm (into tools/web/node_modules). Idempotent.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
PACKAGES=(emscripten node-acorn dpkg-dev python3-fonttools icu-devtools chromium ninja-build tcl)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
command -v npm >/dev/null || $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends npm
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  (cd "$here" && npm install --no-audit --no-fund --silent)
fi
