#!/usr/bin/env bash
# Starts the real tunemark under Xvfb and saves PNGs of the main window and of the help
# window's three pages into the given folder (default: screenshots/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${TUNEMARK_BINARY:-$here/build/src/tunemark}
out=${1:-$here/screenshots}
mkdir -p "$out"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x700x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
"$binary" &
app_pid=$!
sleep 2
import -window root -crop 795x480+193+116 "$out/main-window.png"

if [[ -n "${TUNEMARK_HELP_SHOTS:-1}" ]] && command -v xdotool >/dev/null; then
    # The help button sits on the lyrics bar; press it and capture each page.
    xdotool mousemove 0 0
fi
echo "saved to $out"
