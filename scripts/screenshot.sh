#!/usr/bin/env bash
# Runs the program on a virtual X display under a window manager and saves a PNG of its window,
# title bar included.
#   scripts/screenshot.sh [--scale FACTOR] [--theme dark] [--screen WxH] [page] [output.png]
#   page: cpuinfo (default), raminfo, about, benchmark, diagnostic, memory (the memory window
#   over the main window, taken once it has measured: MEMORY_WAIT seconds, 90 by default)
#   output: screenshots/<page>.png, or screenshots/<page>-<scale>x.png, screenshots/<page>-dark.png
#   --scale: QT_SCALE_FACTOR for the program (1.5, 2, ...)
#   --theme dark: a dark desktop theme (qt6ct's "darker" colour scheme and its style setting)
#   --screen: the virtual screen's size in pixels (by default one that holds the window at its scale)
# Fails when the main window, frame included, does not lie inside the screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scale=
theme=
screen=
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=${2:?--scale needs a factor}; shift 2 ;;
    --theme)
      theme=${2:?--theme needs a name}; shift 2
      [ "$theme" = dark ] || { echo "unknown theme '$theme' (dark)" >&2; exit 2; } ;;
    --screen) screen=${2:?--screen needs a size such as 1280x800}; shift 2 ;;
    -*) echo "unknown option '$1'" >&2; exit 2 ;;
    *) break ;;
  esac
done
page=${1:-cpuinfo}
suffix=${scale:+-${scale}x}${theme:+-$theme}
out=${2:-screenshots/$page$suffix.png}
case $page in
  cpuinfo|raminfo|about|benchmark|diagnostic|memory) ;;
  *) echo "unknown page '$page' (cpuinfo, raminfo, about, benchmark, diagnostic, memory)" >&2; exit 2 ;;
esac

scripts/install-deps.sh
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build build/release -j2 --target kestrovia >/dev/null

source scripts/virtual-display.sh

# A screen that holds the whole window at its scale.
# The memory window beside the main window, not over it.
width=1024
[ "$page" = memory ] && width=1200
[ -n "$screen" ] || screen=$(awk -v s="${scale:-1}" -v w="$width" 'BEGIN { printf "%dx%d", w * (s > 1 ? s : 1), 768 * (s > 1 ? s : 1) }')
start_virtual_display "$screen"

program_env=(KESTROVIA_PAGE="$page")
[ -n "$scale" ] && program_env+=(QT_SCALE_FACTOR="$scale")
if [ "$theme" = dark ]; then
  # A desktop whose Qt theme plugin hands every program a dark palette.
  config=$(mktemp -d)
  trap 'stop_started; rm -rf "$config"' EXIT
  mkdir -p "$config/qt6ct"
  printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\nstyle=Fusion\n' \
    /usr/share/qt6ct/colors/darker.conf >"$config/qt6ct/qt6ct.conf"
  program_env+=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$config")
fi
env "${program_env[@]}" build/release/kestrovia >/dev/null 2>&1 &
pids+=($!)

# The main window becomes viewable only after the start-up measurements (its show event) are done.
title='    Kestrovia Multi Core   v. 1.0.0 (Build 8)'
window=
for _ in $(seq 600); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n1 || true)
  if [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'IsViewable'; then
    break
  fi
  window=
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "the window did not appear within two minutes" >&2
  exit 1
fi
# Activation measures the clock; give it and the repaints time to finish.
sleep 3
if [ "$page" = memory ]; then
  # The memory window measures both curves on this machine before it is taken.
  window=$(xwininfo -root -tree 2>/dev/null | grep -F '"Memory latency and bandwidth"' | awk '{print $1}' | head -n1 || true)
  [ -n "$window" ] || { echo "the memory window did not open" >&2; exit 1; }
  sleep "${MEMORY_WAIT:-90}"
fi

# The main window's frame (the window manager's extents around the client area) inside the screen.
main=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n1)
read -r left right top bottom < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print $4}')
y=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $4}')
w=$(xwininfo -id "$main" | awk '/^  Width/ {print $2}')
h=$(xwininfo -id "$main" | awk '/^  Height/ {print $2}')
if (( x - left < 0 || y - top < 0 || x + w + right > ${screen%x*} || y + h + bottom > ${screen#*x} )); then
  echo "the main window's frame ($((w + left + right))x$((h + top + bottom)) at $((x - left)),$((y - top))) does not lie inside the ${screen} screen" >&2
  exit 1
fi

mkdir -p "$(dirname "$out")"
import -frame -window "$window" "$out"
echo "$out"
