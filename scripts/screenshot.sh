#!/usr/bin/env bash
# Starts the real tunemark under Xvfb and saves PNGs of the main window and of the help
# window's three pages into the given folder (default: screenshots/).
# Needs xvfb, xauth, imagemagick and xdotool (scripts/install-deps.sh test).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${TUNEMARK_BINARY:-$here/build/bin/tunemark}
out=${1:-$here/screenshots}
mkdir -p "$out"
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh test" >&2; exit 1; }
done
[[ -x $binary ]] || { echo "no tunemark at $binary (set TUNEMARK_BINARY)" >&2; exit 1; }

# A free display number.
display_number=90
while [[ -e /tmp/.X11-unix/X$display_number || -e /tmp/.X$display_number-lock ]]; do
    display_number=$((display_number + 1))
done
display=:$display_number

app_pid=
Xvfb "$display" -screen 0 1024x700x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy TUNEMARK_AUDIO_OUTPUT=sdl
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

# Waits until a window with this exact title is mapped and prints its id.
wait_for_window() {
    local title=$1 id
    for _ in $(seq 100); do
        if id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1) &&
            [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window titled '$title' appeared" >&2
    return 1
}

# Without a window manager nothing gives a window the keyboard: do it by hand.
focus_window() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

shoot() {
    sleep 0.5  # let the last change paint
    import -window "$1" "$out/$2"
    echo "  $out/$2"
}

# Until the X server answers.
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

"$binary" &
app_pid=$!
# The title carries the project's version, as CMakeLists.txt names it.
version=$(sed -n 's/^project(Tunemark VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
main=$(wait_for_window "Tunemark V$version")
echo "saved:"
shoot "$main" main-window.png

# The help button ("帮助") is the second-to-last button on the lyrics bar, the bar under the
# song bar: 28 px down, after the section label, the current-time label and box, a spacer,
# four buttons and another spacer (65 + 56 + 120 + 38 + 4 x 30 + 30 px).
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 65 + 56 + 120 + 38 + 4 * 30 + 30 + 15)) $((Y + 28 + 13)) click 1
help=$(wait_for_window "Tunemark 帮助")
focus_window "$help"
shoot "$help" help-about.png
# Ctrl+Tab turns the page of the tab widget that holds the focus.
for page in contact help; do
    xdotool key --window "$help" ctrl+Tab
    shoot "$help" "help-$page.png"
done
