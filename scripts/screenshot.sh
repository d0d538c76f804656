#!/usr/bin/env bash
# Takes the software-centre screenshot of the main window from a build:
# data/screenshots/main-window.png, a first picture of the sample library
# selected. Runs its own Xvfb and openbox on a free display and stops them,
# and the program, by process id.
#
# Usage: scripts/screenshot.sh [BUILD]   (BUILD defaults to build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d /tmp/murvo-screenshot-XXXXXX)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; wait "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)

cp -r "$build/Murvo" "$work/Murvo"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
  MURVO_WALLPAPER_BACKEND=x11 "$work/Murvo/murvo" >"$work/murvo.log" 2>&1 &
pids+=($!)
window="$(timeout 20 xdotool search --sync --onlyvisible --pid "${pids[2]}" --name '^Murvo ' | head -n1)"
# List1's second row: the first picture, shown in the preview.
xdotool mousemove --window "$window" 260 61 click 1
sleep 1
xdotool mousemove 0 0
sleep 0.5
import -window "$window" "$root/data/screenshots/main-window.png"
echo "data/screenshots/main-window.png"
