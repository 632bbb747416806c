#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the program. Without a display it
# prints the window's report instead (kestrovia --report); options are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
# Build messages go to standard error: standard output is the program's (its report, say).
scripts/install-deps.sh >&2
cmake --preset release >/dev/null
cmake --build --preset release --target kestrovia >&2
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so instead of the window this prints its report (kestrovia --report)." >&2
  exec build/release/kestrovia --report
fi
exec build/release/kestrovia "$@"
