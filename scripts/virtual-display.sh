# Sourced by the scripts that run the program on a virtual X display (screenshot.sh,
# screen-reader-check.sh): an Xvfb screen on the first display number nobody holds, a window
# manager on it, and at the script's exit the end of every process it added to `pids`, the last
# started first.
#   start_virtual_display WxH

pids=()
stop_started() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || continue
    # Orca can hang in its own shutdown: a process still there after five seconds is killed.
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_started EXIT

start_virtual_display() {
  local display=99
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  export DISPLAY=":${display}"
  Xvfb "$DISPLAY" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display}" ] && xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  # A window manager, so that a window gets its frame and is activated.
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}
