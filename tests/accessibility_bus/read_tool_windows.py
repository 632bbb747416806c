#!/usr/bin/python3
"""The tool windows read through the accessibility bus (AT-SPI) the way a screen reader reads them.

Run as read_window.py is (a private X display and session bus, the window host as the argument).
Opens the memory window from the CPU Info page's menu key and reads its table of points and its
status; opens the stress window from the Diagnostic page's menu key, runs a one-second run through
its controls and reads each figure by its label and the verdict; closes each by Escape. Waits are
counted in passes of the event loop, never timed.
"""
import sys

import pyatspi

from read_window import (act, check, events, field, find_app, labels_of, named, nodes, on_event, report,
                         start_host, text_of, until)

MENU = 0xFF67  # the Menu keysym
ESCAPE = 0xFF1B
DOWN = 0xFF54
RETURN = 0xFF0D


def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def frame(app, title):
    for node in app:
        if node is not None and node.name == title:
            return node
    return None


def cells(table, row):
    t = table.queryTable()
    return [t.getAccessibleAt(row, c).name for c in range(t.nColumns)]


def choose_from_menu(name):
    """Down to the menu's entry and Return: a popup menu is not among the application's windows on
    the bus, so the entry is known by the focus moving onto it."""
    start = len(events)
    press(DOWN)
    entry = until(lambda: next((e[1] for e in events[start:] if e[0] == "focus"
                                and e[1].getRole() == pyatspi.ROLE_MENU_ITEM), None), 200)
    if not check(entry is not None and entry.name == name,
                 "the menu key's menu offered %r, not %r" % (entry.name if entry else None, name)):
        return False
    press(RETURN)
    return True


def focus_on(node):
    """Puts the keyboard focus on the node, as a click or Tab would."""
    return node is not None and node.queryComponent().grabFocus() and until(
        lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 100)


def read_memory_window(app):
    # The CPU Info page's menu, by the menu key with the focus on one of its figures.
    check(focus_on(field(app, "CPU Name")), "'CPU Name' does not take the focus")
    press(MENU)
    if not choose_from_menu("Memory latency and bandwidth..."):
        return
    window = until(lambda: frame(app, "Memory latency and bandwidth"), 400)
    if not check(window is not None, "Ctrl+L opened no memory window"):
        return
    table = named(window, pyatspi.ROLE_TABLE, "Measured points")
    if not check(table is not None, "no table named 'Measured points'"):
        return
    check(until(lambda: table.getState().contains(pyatspi.STATE_FOCUSED), 200), "the table does not take the focus")
    columns = [table.queryTable().getColumnDescription(c) for c in range(table.queryTable().nColumns)]
    print("Memory window columns:", columns)
    check(columns == ["Block size", "Latency", "Read", "Write", "Copy"], "the columns read %s" % columns)
    # The first point comes in within moments; its row fills while the rest stay in place.
    first = until(lambda: cells(table, 0)[1] and cells(table, 0), 1200)
    print("Memory window first row:", first)
    check(bool(first) and first[0] == "4 KiB" and first[1].endswith(" ns"), "the first row reads %s" % first)
    status = named(window, pyatspi.ROLE_TEXT, "Status")
    check(status is not None, "no read-only field named 'Status' in the memory window")
    if status is not None:
        print("Memory window status:", repr(text_of(status)))
        check(text_of(status).startswith(("Measuring latency: ", "Measuring bandwidth: ", "Measured: ")),
              "the status reads %r" % text_of(status))
    press(ESCAPE)
    check(until(lambda: frame(app, "Memory latency and bandwidth") is None, 600), "Escape left the memory window open")


STRESS_FIGURES = ["Elapsed:", "Verified:", "Slowest clock:", "Hottest:", "Errors:", "Verdict:"]


def read_stress_window(app):
    main = frame(app, app.name) or app[0]
    act(named(main, pyatspi.ROLE_PAGE_TAB, "Diagnostic"))
    # The menu key asks the page holding the focus for its menu.
    box = next((n for n in nodes(main) if n.getRole() == pyatspi.ROLE_CHECK_BOX and n.name.endswith(" On")), None)
    check(focus_on(box), "no check box on the Diagnostic page takes the focus")
    press(MENU)
    if not choose_from_menu("Stress run with watch..."):
        return
    window = until(lambda: frame(app, "Stress run with watch"), 400)
    if not check(window is not None, "the menu entry opened no stress window"):
        return
    # A spin box and its label read the same words, so that a screen reader says them once.
    for name, value in (("Duration", 1), ("Threads", 1), ("Memory", 4)):
        spin = named(window, pyatspi.ROLE_SPIN_BUTTON, name)
        if not check(spin is not None, "no spin button named %r" % name):
            return
        check(labels_of(spin) in ([], [name]), "spin button %r labelled %s" % (name, labels_of(spin)))
        spin.queryValue().currentValue = value
    act(named(window, pyatspi.ROLE_PUSH_BUTTON, "Start"))
    verdict = field(window, "Verdict:")
    if not check(verdict is not None, "no field labelled 'Verdict:'"):
        return
    check(until(lambda: text_of(verdict) not in ("Running...", "Not run yet"), 1200), "the run never ended")
    figures = {}
    for label in STRESS_FIGURES:
        node = field(window, label)
        if check(node is not None, "no read-only field labelled %r" % label):
            state = node.getState()
            check(state.contains(pyatspi.STATE_READ_ONLY) and state.contains(pyatspi.STATE_FOCUSABLE),
                  "%r is not a focusable read-only field" % label)
            figures[label] = text_of(node)
            print("Stress window %s %r" % (label, figures[label]))
    check(figures.get("Elapsed:") == "1 s of 1 s", "Elapsed reads %r" % figures.get("Elapsed:"))
    check(figures.get("Errors:") == "0", "Errors reads %r" % figures.get("Errors:"))
    check((figures.get("Verified:") or "").endswith(" GiB"), "Verified reads %r" % figures.get("Verified:"))
    check((figures.get("Verdict:") or "").startswith("PASS - "), "the verdict reads %r" % figures.get("Verdict:"))
    # The verdict's change was told as the main window's figures are.
    told = lambda: [e[2] for e in events if e[0] == "insert" and e[1] == verdict]
    check(until(lambda: told()[-1:] == [figures.get("Verdict:")], 100), "the verdict was never told: %s" % told())
    press(ESCAPE)
    check(until(lambda: frame(app, "Stress run with watch") is None, 600), "Escape left the stress window open")


def main():
    window, helpers = start_host(sys.argv[1])
    try:
        pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused",
                                               "object:text-changed:insert")
        app = until(find_app, 400)
        if not app:
            print("FAIL: the window never appeared on the accessibility bus")
            return 1
        until(lambda: field(app, "CPU Name") and text_of(field(app, "CPU Name")) != "N/A", 1200)
        read_memory_window(app)
        read_stress_window(app)
        act(named(app, pyatspi.ROLE_PUSH_BUTTON, "CLOSE"))
        check(until(lambda: window.poll() is not None, 200) and window.returncode == 0,
              "CLOSE did not end the program")
    finally:
        for process in [window] + helpers:
            if process.poll() is None:
                process.kill()
                process.wait()
    return report()


if __name__ == "__main__":
    sys.exit(main())
