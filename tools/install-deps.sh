#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libasound2-dev
  libsqlite3-dev sqlite3 libpugixml-dev nlohmann-json3-dev
  # libcurl4-openssl-dev for the headers; the libcurl4 it depends on is opened by the game at run time.
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
  libfontconfig-dev libicu-dev libvorbis-dev libogg-dev fonts-noto-cjk fonts-wqy-microhei fonts-ipafont-gothic
  libfmt-dev libspdlog-dev libcli11-dev
  # The registration service: Asio/Beast, libpq, and the PostgreSQL server its tests start.
  libboost-dev libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-16 libclang-rt-16-dev
  xvfb xauth sox python3
  # Self-voicing (speech synthesis and its voices); appstreamcli checks the desktop metadata.
  libespeak-ng-dev espeak-ng-data appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
