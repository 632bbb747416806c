#!/usr/bin/python3
"""Walks the program by keyboard (xdotool) while Orca listens, and prints what Orca spoke, part by part.

Started by screen-reader-check.sh with Orca's debug file and the program's process id. The
accessibility bus is only looked at, to know where the focus is and when a run has ended; every
move is a key press.
"""
import re
import subprocess
import sys
import time

import os

import pyatspi
from gi.repository import GLib

# The tree as the accessibility-bus test reads it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "accessibility_bus"))
from read_window import children, find_app, labels_of, nodes, text_of  # noqa: E402
debug_file = sys.argv[1]
program = int(sys.argv[2])
focus = []  # the focused nodes, in order


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)


def until(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = condition()
        except GLib.Error:  # the program is busy (a benchmark run): asked again
            value = None
        if value:
            return value
        pump(0.2)
    return None


def key(*names, settle=0.8):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)
    pump(settle)  # what the key changed is spoken before the next


def on_focus(event):
    if event.detail1:
        focus.append(event.source)


def focused():
    return focus[-1] if focus else None


def describe(node):
    try:
        return "%s %r" % (node.getRoleName(), node.name)
    except Exception:  # gone
        return "(gone)"


def field(root, label):
    for node in nodes(root):
        if node.getRole() == pyatspi.ROLE_TEXT and (labels_of(node) == [label] or node.name == label):
            return node
    return None


def frame(app, title):
    # A tool window is not a frame on the bus (nor is the main window): known by its title.
    return next((n for n in children(app) if n.name == title), None)


class Part:
    """What Orca spoke from here until the next part."""

    def __init__(self, title):
        self.title = title
        self.offset = spoken_count()


parts = []


def spoken_lines():
    try:
        with open(debug_file, encoding="utf-8", errors="replace") as log:
            text = log.read()
    except FileNotFoundError:
        return []
    # "... SPEECH OUTPUT: 'Cache L1 D read only text.'{'established': False}": the quoted words.
    return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*)' ?(?:\{[^\n]*\})?$", text, re.MULTILINE)]


def spoken_count():
    return len(spoken_lines())


def part(title):
    parts.append(Part(title))


def holds(predicate, node):
    """Whether the predicate holds for the node; not while the program does not answer (a starved
    window), nor for a node that is gone."""
    try:
        return node is not None and predicate(node)
    except GLib.Error:
        return False


def tab_to(predicate, presses, keys=("Tab",)):
    for _ in range(presses):
        if holds(predicate, focused()):
            return focused()
        key(*keys)
    return focused() if holds(predicate, focused()) else None


def tab_round(presses):
    """Tab until the focus comes back to where the round began."""
    start = focused()
    seen = 0
    for _ in range(presses):
        key("Tab")
        seen += 1
        if focused() == start:
            break
    return seen


def in_page_tabs(names):
    return lambda n: n.getRole() in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST) and (
        n.name in names or any(n.getChildAtIndex(i).name in names for i in range(n.childCount)))


def walk():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    app = until(find_app, 60)
    if app is None:
        print("The program never appeared on the accessibility bus")
        return 1
    until(lambda: spoken_count() > 0, 60)  # Orca is talking
    cpu = until(lambda: field(app, "CPU Name"), 60)
    until(lambda: cpu and text_of(cpu) not in ("", "N/A"), 120)
    main_window = next(w for w in children(app) if any(n.name == "CPU Info" for n in nodes(w)))
    subprocess.run(["xdotool", "search", "--sync", "--name", "Kestrovia Multi Core", "windowactivate"], capture_output=True)
    pump(3)

    part("CPU Info: a round of Tab through the window")
    tab_round(120)

    part("Ram Info: the upper tab row, Right, then a round of Tab")
    if tab_to(in_page_tabs(["CPU Info", "Ram Info", "About"]), 120):
        key("Right", settle=3)  # the page shows its figures within a second
        tab_round(120)
    else:
        print("(the upper tab row never took the focus)")

    part("CPU Benchmark: RUN by Space, then a round of Tab over the scores")
    if tab_to(lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "RUN", 120):
        status = field(main_window, "Status")  # found before the run, while the window answers at once
        key("space")
        until(lambda: (text_of(status) or "").startswith("Yor system score:"), 1800)
        pump(2)
        tab_round(120)
    else:
        print("(RUN never took the focus)")

    part("Memory window: Ctrl+L, Down through the table, Tab to the status, Escape")
    key("ctrl+l", settle=2)
    memory = until(lambda: frame(app, "Memory latency and bandwidth"), 30)
    if memory is not None:
        pump(8)  # the first points come in
        for _ in range(6):
            key("Down")
        key("Tab")
        key("Escape", settle=2)
    else:
        print("(Ctrl+L opened no window)")

    part("Stress window: the lower tab row, Right to Diagnostic, Tab onto a check box, Menu, Down, Return")
    if tab_to(in_page_tabs(["CPU Benchmark", "Diagnostic"]), 120):
        key("Right", settle=1)
        tab_to(lambda n: n.getRole() == pyatspi.ROLE_CHECK_BOX, 40)  # the menu key asks the focused page
        key("Menu", settle=1)
        key("Down")
        key("Return", settle=2)
        stress = until(lambda: frame(app, "Stress run with watch"), 30)
        if stress is not None:
            # Duration 5 s, one thread, 64 MiB; Tab to Start and Space; Tab to the figures as it runs.
            tab_to(lambda n: n.getRole() == pyatspi.ROLE_SPIN_BUTTON and n.name == "Duration", 10)
            key("ctrl+a")
            key("5", "Tab")
            key("ctrl+a")
            key("1", "Tab")
            key("ctrl+a")
            key("6", "4")
            tab_to(lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Start", 10)
            key("space")
            tab_to(lambda n: labels_of(n) == ["Elapsed:"], 10)
            verdict = field(stress, "Verdict:")
            until(lambda: text_of(verdict) not in ("Running...", "Not run yet"), 120)
            pump(2)
            part("Stress window: its figures and verdict by Tab after the run, Ctrl+W")
            tab_round(20)
            key("ctrl+w", settle=2)
        else:
            print("(the menu opened no stress window)")
    else:
        print("(the lower tab row never took the focus)")

    part("Closing: Tab to CLOSE and Space")
    if tab_to(lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "CLOSE", 120):
        key("space", settle=2)
    pump(2)
    return 0


def main():
    try:
        code = walk()
    except Exception as error:  # the program stopped answering, or a node went: what was spoken so far
        print("(the walk stopped: %r)" % error)
        code = 1
    lines = spoken_lines()
    for i, p in enumerate(parts):
        end = parts[i + 1].offset if i + 1 < len(parts) else len(lines)
        print("== %s" % p.title)
        for line in lines[p.offset:end]:
            print("  " + line)
    return code


if __name__ == "__main__":
    sys.exit(main())
