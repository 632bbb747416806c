#!/usr/bin/python3
"""The tool windows read through the accessibility bus (AT-SPI) the way a screen reader reads them.

Run as read_window.py is (a private X display and session bus, the window host as the argument).
Opens the memory window from the CPU Info page's menu key and reads its table of points and its
status; opens the stress window from the Diagnostic page's menu key, runs a two-second run through
its controls and reads each figure by its label and the verdict, then reaches each by Tab; closes
each by Escape. Every wait ends when the bus shows what it waits for, within a deadline generous
enough for a loaded machine.
"""
import re
import sys
import time

import pyatspi

from read_window import (act, check, events, field, find_app, hosted, labels_of, last_told, named, nodes,
                         tab_until, text_of, told_by, within)

MENU = 0xFF67  # the Menu keysym
ESCAPE = 0xFF1B
DOWN = 0xFF54
RETURN = 0xFF0D
DEADLINE = 90  # seconds; a wait ends as soon as the bus shows what it waits for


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


def has(node, state):
    return node.getState().contains(state)


def state_names(node):
    return sorted(pyatspi.stateToString(s) for s in node.getState().getStates())


def focus_on(window, node):
    """Puts the keyboard focus on the node through the bus's own focus action, asked again while
    the node does not hold it; None once it does, else why not. A window takes no focus until the
    window manager has activated it: one that is not active within moments is clicked, as a user
    would."""
    if node is None:
        return "it is not on the bus"
    active = lambda: has(window, pyatspi.STATE_ACTIVE)
    if not within(active, 15):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, pyatspi.MOUSE_B1C)
        if not within(active, DEADLINE):
            return "its window was never activated, even by a click (window %s)" % state_names(window)
    deadline = time.monotonic() + DEADLINE
    while time.monotonic() < deadline:
        node.queryComponent().grabFocus()
        if within(lambda: has(node, pyatspi.STATE_FOCUSED), 5):
            return None
    return "asked, it never held the focus (it %s, window %s)" % (state_names(node), state_names(window))


def took_focus(window, node, what):
    why = focus_on(window, node)
    return check(why is None, "%s does not take the focus: %s" % (what, why))


def focused_menu_item(since):
    return next((e[1] for e in reversed(events[since:]) if e[0] == "focus"
                 and e[1].getRole() == pyatspi.ROLE_MENU_ITEM), None)


def choose_from_menu(name):
    """The menu key, Down until the entry has the focus, then Return. A popup menu is not among
    the application's windows on the bus, so an entry is known by the focus moving onto it; a Down
    pressed before the menu is up is lost, so Down is pressed again while no entry takes the focus."""
    start = len(events)
    press(MENU)
    went = []
    for _ in range(12):
        before = len(events)
        press(DOWN)
        if not within(lambda: focused_menu_item(before), 10):
            continue
        entry = focused_menu_item(start)
        went.append(entry.name)
        if entry.name == name:
            press(RETURN)
            return True
    return check(False, "the menu key's menu never offered %r; the focus went: %s" % (name, went))


def read_memory_window(app, main):
    # The CPU Info page's menu, by the menu key with the focus on one of its figures.
    if not took_focus(main, field(main, "CPU Name"), "'CPU Name'"):
        return
    if not choose_from_menu("Memory latency and bandwidth..."):
        return
    window = within(lambda: frame(app, "Memory latency and bandwidth"), DEADLINE)
    if not check(window is not None, "the menu entry opened no memory window"):
        return
    table = named(window, pyatspi.ROLE_TABLE, "Measured points")
    if not check(table is not None, "no table named 'Measured points'"):
        return
    check(within(lambda: has(table, pyatspi.STATE_FOCUSED), DEADLINE), "the table does not take the focus")
    columns = [table.queryTable().getColumnDescription(c) for c in range(table.queryTable().nColumns)]
    print("Memory window columns:", columns)
    check(columns == ["Block size", "Latency", "Read", "Write", "Copy"], "the columns read %s" % columns)
    # The first point comes in within moments; its row fills while the rest stay in place. Each
    # cell is read with its column, one not measured yet as such.
    first = within(lambda: not cells(table, 0)[1].endswith(", not measured") and cells(table, 0), DEADLINE)
    print("Memory window first row:", first)
    check(bool(first) and first[0] == "Block size 4 KiB" and re.fullmatch(r"Latency \d+\.\d ns", first[1])
          and all(cell.startswith(column) for column, cell in zip(columns, first)),
          "the first row reads %s" % first)
    status = named(window, pyatspi.ROLE_TEXT, "Status")
    if check(status is not None, "no read-only field named 'Status' in the memory window"):
        print("Memory window status:", repr(text_of(status)))
        check(text_of(status).startswith(("Measuring latency: ", "Measuring bandwidth: ", "Measured: ")),
              "the status reads %r" % text_of(status))
        check(has(status, pyatspi.STATE_READ_ONLY) and has(status, pyatspi.STATE_FOCUSABLE),
              "the status is not a focusable read-only field")
    press(ESCAPE)
    check(within(lambda: frame(app, "Memory latency and bandwidth") is None, DEADLINE),
          "Escape left the memory window open")


STRESS_FIGURES = ["Elapsed:", "Verified:", "Slowest clock:", "Hottest:", "Errors:", "Verdict:"]


def read_stress_window(app, main):
    act(named(main, pyatspi.ROLE_PAGE_TAB, "Diagnostic"))
    # The menu key asks the page holding the focus for its menu.
    box = next((n for n in nodes(main) if n.getRole() == pyatspi.ROLE_CHECK_BOX and n.name.endswith(" On")), None)
    if not took_focus(main, box, "a check box on the Diagnostic page"):
        return
    if not choose_from_menu("Stress run with watch..."):
        return
    window = within(lambda: frame(app, "Stress run with watch"), DEADLINE)
    if not check(window is not None, "the menu entry opened no stress window"):
        return
    # A spin box and its label read the same words, so that a screen reader says them once.
    for name, value in (("Duration", 2), ("Threads", 1), ("Memory", 4)):
        spin = named(window, pyatspi.ROLE_SPIN_BUTTON, name)
        if not check(spin is not None, "no spin button named %r" % name):
            return
        check(labels_of(spin) in ([], [name]), "spin button %r labelled %s" % (name, labels_of(spin)))
        spin.queryValue().currentValue = value
    act(named(window, pyatspi.ROLE_PUSH_BUTTON, "Start"))
    verdict = field(window, "Verdict:")
    if not check(verdict is not None, "no field labelled 'Verdict:'"):
        return
    check(within(lambda: text_of(verdict) not in ("Running...", "Not run yet"), DEADLINE), "the run never ended")
    figures = {}
    for label in STRESS_FIGURES:
        node = field(window, label)
        if check(node is not None, "no read-only field labelled %r" % label):
            figures[label] = text_of(node)
            print("Stress window %s %r" % (label, figures[label]))
    # The workers finish the pass they are in, so a loaded machine may end the run a little late.
    elapsed = re.fullmatch(r"(\d+) s of 2 s", figures.get("Elapsed:") or "")
    check(elapsed and int(elapsed.group(1)) >= 2, "Elapsed reads %r" % figures.get("Elapsed:"))
    check(figures.get("Errors:") == "0", "Errors reads %r" % figures.get("Errors:"))
    check((figures.get("Verified:") or "").endswith(" GiB"), "Verified reads %r" % figures.get("Verified:"))
    check(figures.get("Slowest clock:", "").endswith(" MHz") or figures.get("Slowest clock:") == "N/A",
          "Slowest clock reads %r" % figures.get("Slowest clock:"))
    check(figures.get("Hottest:", "").endswith(" \u00b0C") or figures.get("Hottest:") == "N/A",
          "Hottest reads %r" % figures.get("Hottest:"))
    check((figures.get("Verdict:") or "").startswith("PASS - "), "the verdict reads %r" % figures.get("Verdict:"))
    # The verdict's change was told as the main window's figures are.
    told = lambda: told_by(verdict)
    check(within(lambda: told()[-1:] == [figures.get("Verdict:")], DEADLINE),
          "the verdict was never told: %s (last told: %s)" % (told(), last_told()))
    # Tab reaches each figure as a read-only field, spoken as its label and its text, in reading
    # order from the first control.
    took_focus(window, named(window, pyatspi.ROLE_SPIN_BUTTON, "Duration"), "'Duration'")
    for label, words in tab_until(window, STRESS_FIGURES, 40).items():
        print("Tab reached:", words)
    press(ESCAPE)
    check(within(lambda: frame(app, "Stress run with watch") is None, DEADLINE), "Escape left the stress window open")


def read_tool_windows():
    app = within(find_app, DEADLINE)
    if not check(app, "the window never appeared on the accessibility bus"):
        return None
    main = within(lambda: next((w for w in app if w is not None and named(w, pyatspi.ROLE_PAGE_TAB, "CPU Info")),
                               None), DEADLINE)
    within(lambda: field(main, "CPU Name") and text_of(field(main, "CPU Name")) != "N/A", DEADLINE)
    read_memory_window(app, main)
    read_stress_window(app, main)
    return main


def main():
    return hosted(sys.argv[1], read_tool_windows)


if __name__ == "__main__":
    sys.exit(main())
