#!/usr/bin/env bash
# Runs the program with the Orca screen reader on a virtual display, walks it by keyboard and prints
# what Orca spoke: CPU Info, Ram Info, the benchmark's scores after a run, the memory window and
# the stress window. Speech goes to a null audio device; Orca's debug log is the record.
#   scripts/screen-reader-check.sh [log-folder]
#   log-folder: where Orca's debug log and the spoken lines are kept (a temporary folder otherwise)
# A developer's check, not part of ./test.sh: it runs the real benchmark and takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
logs=${1:-}

scripts/install-deps.sh
# The screen reader, its speech server and synthesiser, and the keyboard driver.
extra=(orca speech-dispatcher speech-dispatcher-espeak-ng xdotool)
missing=()
for p in "${extra[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build build/release -j2 --target kestrovia >/dev/null

work=$(mktemp -d)
[ -n "$logs" ] || logs=$work/logs
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)

source scripts/virtual-display.sh
cleanup() {
  stop_started
  # The speech server Orca spawned on our socket (its synthesiser modules end with it).
  while read -r server; do
    kill "$server" 2>/dev/null || true
  done < <(pgrep -f "speech-dispatcher .*--socket-path ${work:?}/run" || true)
  rm -rf "${work:?}/home" "${work:?}/run" "${work:?}/bus-address" "${work:?}/bus-pid"
}
trap cleanup EXIT
start_virtual_display 1280x1024

# A private session bus, and the accessibility bus on it.
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus-address" 4>"$work/bus-pid"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS
pids+=("$(head -n1 "$work/bus-pid")")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)

# Orca's own home: speech through speech-dispatcher to ALSA's null device (without the ALSA line
# it waits for PulseAudio), its own runtime folder for the speech server's socket.
home=$work/home
mkdir -p "$home/.config/speech-dispatcher" "$work/run"
chmod 700 "$work/run"
printf 'pcm.!default {type null}\nctl.!default {type hw card 0}\n' >"$home/.asoundrc"
sed -e 's/^#* *AudioOutputMethod .*/AudioOutputMethod "alsa"/' /etc/speech-dispatcher/speechd.conf \
  >"$home/.config/speech-dispatcher/speechd.conf"
grep -q '^AudioOutputMethod "alsa"' "$home/.config/speech-dispatcher/speechd.conf" ||
  echo 'AudioOutputMethod "alsa"' >>"$home/.config/speech-dispatcher/speechd.conf"
export XDG_RUNTIME_DIR=$work/run
# Orca gives up as hung when its settings (the speech server among them) take more than ten
# seconds to load, as they can on a busy machine.
mkdir -p "$home/.local/share/orca"
printf 'from orca import settings\n\nsettings.timeoutTime = 120\n' >"$home/.local/share/orca/orca-customizations.py"

debug=$logs/orca-debug.out
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  orca --replace --debug-file="$debug" >"$logs/orca.out" 2>&1 &
pids+=($!)

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb build/release/kestrovia >"$logs/kestrovia.out" 2>&1 &
program=$!
pids+=("$program")

/usr/bin/python3 scripts/screen_reader_walk.py "$debug" "$program" | tee "$logs/spoken.txt"
echo "Orca's debug log: $debug"
