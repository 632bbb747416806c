#!/usr/bin/python3
"""Whole `--report` processes of two builds side by side: wall time and peak resident memory.

    bench/report_pairs.py BASE_PROGRAM [PROGRAM] [--pairs N] [--busy] [--window | --mode ARG...]

PROGRAM is build/release/kestrovia by default. The two run alternated, and which goes first
alternates too, N pairs (7 by default); each process's wall time and peak resident memory (from
wait4) are printed with the load average just before it, then the medians and their ratio.
--busy keeps one core busy with a process of its own for the whole run (a user's build beside the
program). Both run with a HOME and XDG folders of their own, so that no history is read or written.
--window times the window's first show instead: from the start of the program (no arguments)
until xdotool finds a visible window of the process, which is then asked to close (run it on a
display, e.g. `xvfb-run -a bench/report_pairs.py ... --window`); the peak memory is the process's
up to then. A window process that ends by itself before a window of it is seen (one that could not
open the display prints the report instead) is left out of the medians; the script counts those
and prints the first line each wrote on its standard error. The machine's other work changes every
figure: read the load averages beside them. A benchmark, not a test.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def window_shown(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return found.returncode == 0 and found.stdout.strip() != b""


def reaped(pid, seconds):
    """The child's exit status and resource use, waiting up to `seconds` (None: for ever)."""
    end = None if seconds is None else time.monotonic() + seconds
    while True:
        done, status, usage = os.wait4(pid, 0 if end is None else os.WNOHANG)
        if done != 0:
            return os.waitstatus_to_exitcode(status), usage
        if time.monotonic() >= end:
            return None, None
        time.sleep(0.005)


def run_once(program, args, env, window):
    """Seconds, peak MiB, exit code, and for a window process that ended by itself before its
    window was seen the first line of its standard error (None otherwise)."""
    start = time.monotonic()
    with tempfile.TemporaryFile() as errors:
        child = subprocess.Popen([program] + args, stdout=subprocess.DEVNULL,
                                 stderr=errors if window else subprocess.DEVNULL, env=env)
        if not window:
            code, usage = reaped(child.pid, None)
            return time.monotonic() - start, usage.ru_maxrss / 1024.0, code, None
        while not window_shown(child.pid):
            code, usage = reaped(child.pid, 0.005)
            if code is not None:
                errors.seek(0)
                said = errors.read().decode(errors="replace").strip().splitlines()
                return (time.monotonic() - start, usage.ru_maxrss / 1024.0, code,
                        said[0] if said else "(nothing on standard error)")
    seconds = time.monotonic() - start
    child.terminate()
    code, usage = reaped(child.pid, 10)
    if code is None:
        child.kill()
        code, usage = reaped(child.pid, None)
    return seconds, usage.ru_maxrss / 1024.0, 0, None


def main():
    argv = sys.argv[1:]
    pairs, busy, window, mode = 7, False, False, ["--report"]
    programs = []
    while argv:
        arg = argv.pop(0)
        if arg == "--pairs":
            pairs = int(argv.pop(0))
        elif arg == "--busy":
            busy = True
        elif arg == "--window":
            window, mode = True, []
        elif arg == "--mode":
            mode = argv[:]
            argv = []
        else:
            programs.append(arg)
    if not programs or len(programs) > 2:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    if len(programs) == 1:
        programs.append(os.path.join(here, "..", "build", "release", "kestrovia"))
    base, new = programs

    home = tempfile.mkdtemp(prefix="report_pairs.")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"))
    if not window:
        env["QT_QPA_PLATFORM"] = "offscreen"
    spinner = None
    if busy:
        spinner = subprocess.Popen([sys.executable, "-c", "while True: pass"])
        time.sleep(0.5)
    what = "the window's first show" if window else " ".join(mode)
    print(f"{what}: {pairs} alternated pairs{', one core kept busy' if busy else ''}")
    print(f"  base {base}\n  new  {new}")
    print(f"{'pair':>4} {'first':>5} {'load':>6} {'base s':>8} {'base MiB':>9} "
          f"{'load':>6} {'new s':>8} {'new MiB':>9}")
    results = {"base": [], "new": []}
    without_window = {"base": 0, "new": 0}
    try:
        for pair in range(pairs):
            order = ["base", "new"] if pair % 2 == 0 else ["new", "base"]
            row = {}
            for which in order:
                load = load_average()
                seconds, mib, code, said = run_once(base if which == "base" else new, mode, env,
                                                    window)
                if said is not None:
                    print(f"  {which} ended by itself after {seconds:.2f} s with exit code {code} "
                          f"and no window seen, left out: {said}", file=sys.stderr, flush=True)
                    without_window[which] += 1
                else:
                    if code != 0:
                        print(f"  {which} exited with {code}", file=sys.stderr)
                    results[which].append((seconds, mib))
                row[which] = (load, seconds, mib)
            print(f"{pair + 1:>4} {order[0]:>5} {row['base'][0]:>6} {row['base'][1]:8.2f} "
                  f"{row['base'][2]:9.1f} {row['new'][0]:>6} {row['new'][1]:8.2f} "
                  f"{row['new'][2]:9.1f}", flush=True)
    finally:
        if spinner is not None:
            spinner.kill()
            spinner.wait()
        shutil.rmtree(home, ignore_errors=True)
    if window:
        print(f"left out (ended without a window seen): base {without_window['base']}, "
              f"new {without_window['new']}; medians over base {len(results['base'])}, "
              f"new {len(results['new'])}")
    if not results["base"] or not results["new"]:
        sys.exit("no figures to compare")
    wall = [statistics.median(s for s, _ in results[w]) for w in ("base", "new")]
    peak = [statistics.median(m for _, m in results[w]) for w in ("base", "new")]
    print(f"median wall time: base {wall[0]:.2f} s, new {wall[1]:.2f} s, new/base "
          f"{wall[1] / wall[0]:.3f}")
    print(f"median peak resident memory: base {peak[0]:.1f} MiB, new {peak[1]:.1f} MiB, new/base "
          f"{peak[1] / peak[0]:.3f}")
    print(f"load average at the end: {load_average()}")


if __name__ == "__main__":
    main()
