#!/usr/bin/python3
"""Figures for the window while "Ram Info" is shown (run through ram_info_window.sh).

The window thread is sampled every 10 ms through /proc: the share of samples in which it sleeps in
clock_nanosleep is the share of its time spent asleep in the clock measurement (its event loop
waits in poll, never in a sleep). Beside that, once a second, an accessibility query (the text of
"Physical mem. in use": one round trip to the window thread) and a key press (Tab, timed until the
focus event arrives) are timed. At the end the window is asked to close (Alt+F4 through the window manager)
and the time until the process has ended is printed.
"""
import os
import statistics
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "Kestrovia M. C."
TAB = 0xFF09
NANOSLEEP = {"35", "230"}  # nanosleep, clock_nanosleep on x86-64

focus_events = []


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.01)
    return None


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP_NAME:
            return app
    return None


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))


def labelled(app, label):
    for node in nodes(app):
        if node.getRole() != pyatspi.ROLE_TEXT:
            continue
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and \
                    relation.getTarget(0).name == label:
                return node
    return None


def text_of(node):
    return node.queryText().getText(0, -1)


def on_focus(event):
    if event.detail1:
        focus_events.append(time.monotonic())


class Sampler(threading.Thread):
    """Reads the window thread's current system call every 10 ms."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.path = "/proc/%d/task/%d/syscall" % (pid, pid)
        self.samples = 0
        self.asleep = 0
        self.stop = threading.Event()

    def run(self):
        while not self.stop.wait(0.01):
            try:
                with open(self.path) as f:
                    call = f.read().split(" ", 1)[0]
            except OSError:
                return
            self.samples += 1
            self.asleep += call in NANOSLEEP


def milliseconds(values):
    if not values:
        return "none"
    values = sorted(values)
    return "median %.1f ms, 95th percentile %.1f ms, longest %.1f ms (%d)" % (
        statistics.median(values), values[int(0.95 * (len(values) - 1))], values[-1], len(values))


def main():
    program, seconds = sys.argv[1], float(sys.argv[2])
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               KESTROVIA_PAGE="raminfo")
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    window = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL)
    try:
        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        app = wait_for(find_app, 120)
        if not app:
            print("the window never appeared on the accessibility bus")
            return 1
        field = wait_for(lambda: labelled(app, "Physical memory"), 120)
        if not field or not wait_for(lambda: text_of(field) != "N/D", 120):
            print("Ram Info never showed its figures")
            return 1
        sampler = Sampler(window.pid)
        sampler.start()
        queries, keys, missed = [], [], 0
        end = time.monotonic() + seconds
        node = labelled(app, "Physical mem. in use")
        while time.monotonic() < end:
            start = time.monotonic()
            if text_of(node):
                queries.append((time.monotonic() - start) * 1000)
            count = len(focus_events)
            start = time.monotonic()
            pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_SYM)
            if wait_for(lambda: len(focus_events) > count, 10):
                keys.append((focus_events[count] - start) * 1000)
            else:
                missed += 1
            wait_for(lambda: False, max(0, 1 - (time.monotonic() - start)))
        sampler.stop.set()
        sampler.join()

        print("Ram Info shown for %.0f s" % seconds)
        print("window thread asleep in the clock measurement: %.1f%% of %d samples" % (
            100.0 * sampler.asleep / max(1, sampler.samples), sampler.samples))
        print("accessibility query (the text of \"Physical mem. in use\"):", milliseconds(queries))
        print("key press (Tab) until the focus moved:", milliseconds(keys),
              "; no answer within 10 s: %d" % missed if missed else "")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(window.pid), "--name",
                                "Kestrovia Multi Core"], capture_output=True, text=True).stdout.split()
        if not found:
            print("close request: the window was not found")
            return 1
        subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=10)
        start = time.monotonic()
        subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=10)
        try:
            window.wait(timeout=120)
            print("close request (Alt+F4) until the process ended: %.0f ms, exit code %d" % (
                (time.monotonic() - start) * 1000, window.returncode))
        except subprocess.TimeoutExpired:
            print("close request: the process still runs after 120 s")
    finally:
        for process in (window, wm):
            if process.poll() is None:
                process.kill()
                process.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
