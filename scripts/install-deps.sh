#!/usr/bin/env bash
# Installs the Debian packages Tunemark needs, only when some are missing.
# Usage: scripts/install-deps.sh run|test
set -euo pipefail

runtime_pkgs=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-l10n-tools qt6-translations-l10n
  libmpg123-dev libsndfile1-dev libsdl2-dev libpulse-dev librubberband-dev libtag1-dev
  fonts-noto-cjk fonts-dejavu-core
)
test_pkgs=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld ninja-build
  lame sox libsox-fmt-base mpg123 opus-tools flac vorbis-tools
  python3-mutagen kid3-cli
  pulseaudio pulseaudio-utils
  xvfb xauth imagemagick xdotool libxcb-damage0-dev
  desktop-file-utils appstream
)

pkgs=("${runtime_pkgs[@]}")
if [[ "${1:-run}" == "test" ]]; then
  pkgs+=("${test_pkgs[@]}")
fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
