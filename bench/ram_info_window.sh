#!/usr/bin/env bash
# The window while "Ram Info" is shown, as a user with a screen reader meets it: how much of the
# window thread's time goes asleep in the clock measurement, how long an accessibility query and a
# key press wait, and how long a close request takes to end the program. Prints figures; a
# benchmark, not a test.
#   bench/ram_info_window.sh [SECONDS]   (60 by default; the program from build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
program=build/release/kestrovia
[ -x "$program" ] || { echo "build the program first: cmake --build --preset release" >&2; exit 2; }
exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
  /usr/bin/python3 bench/ram_info_window.py "$program" "$seconds"
