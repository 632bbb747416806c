#!/usr/bin/python3
"""The main window read through the accessibility bus (AT-SPI) the way a screen reader reads it.

Run inside a private X display and session bus (xvfb-run dbus-run-session, as CTest does), with
the window host as the argument. It reads the captions of "CPU Name" and "Cache L1 D" and the
figures of "Ram Info" while that page refreshes, runs the benchmark (stand-in workloads) and one
diagnostic test through the controls' actions and reads their figures, then walks the window
with Tab and checks that the figures are reached as read-only fields. Waits are counted in passes
of the event loop, never timed.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "Kestrovia M. C."
TAB = 0xFF09  # the Tab keysym

failures = []
events = []  # (kind, source, text) as they arrive


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def pump(passes=1):
    context = GLib.MainContext.default()
    for _ in range(passes):
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)


def until(condition, passes):
    """The condition's value once it holds, pumping events in between; None after `passes`."""
    for _ in range(passes):
        value = condition()
        if value:
            return value
        pump()
    return None


def within(condition, seconds):
    """The condition's value once it holds, pumping events in between; None past the deadline.
    For waits that a loaded machine may stretch: the deadline is generous, the wait ends early."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value or None
        pump()


def children(node):
    """The node's children; a child gone while it was asked for (a closed popup) is left out."""
    return [child for child in (node.getChildAtIndex(i) for i in range(node.childCount)) if child is not None]


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(reversed(children(node)))


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def spoken(node):
    """What a screen reader says for a node: its label (or name), then its text if it has one."""
    label = " ".join(labels_of(node)) or node.name
    text = text_of(node)
    return label if text is None else "%s: %s" % (label, text)


def field(app, label):
    """The read-only text field that `label` names, or None."""
    for node in nodes(app):
        if node.getRole() == pyatspi.ROLE_TEXT and labels_of(node) == [label]:
            return node
    return None


def named(app, role, name):
    for node in nodes(app):
        if node.getRole() == role and node.name == name:
            return node
    return None


def act(node):
    node.queryAction().doAction(0)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APP_NAME:
            return app
    return None


def caption(app, label):
    node = field(app, label)
    check(node is not None, "no read-only field labelled %r" % label)
    return text_of(node) if node is not None else None


def check_tree(app):
    """Every figure is named by a label or by itself; names are tidy and tell siblings apart."""
    for node in nodes(app):
        names = [child.name for child in children(node) if child.name]
        for name in set(names):
            check(names.count(name) == 1, "siblings share the name %r under %r" % (name, node.name))
        check(node.name == node.name.strip(), "name with padding blanks: %r" % node.name)
        if node.getRole() == pyatspi.ROLE_TEXT:
            check(bool(labels_of(node) or node.name), "a field without a name or label: %r" % text_of(node))
        check(node.getRole() != pyatspi.ROLE_IMAGE or bool(node.name), "an unnamed picture")


def tab_until(app, wanted, presses):
    """Presses Tab until every figure labelled in `wanted` had the focus; the fields reached."""
    focused = []
    reached = {}
    for _ in range(presses):
        count = len(focused_events())
        pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_SYM)
        if not within(lambda: len(focused_events()) > count, 30):
            failures.append("Tab moved the focus nowhere")
            break
        node = focused_events()[-1][1]
        focused.append(spoken(node))
        if node.getRole() == pyatspi.ROLE_TEXT:
            for label in labels_of(node):
                if label in wanted:
                    state = node.getState()
                    check(state.contains(pyatspi.STATE_READ_ONLY), "%r is not read-only" % label)
                    check(not state.contains(pyatspi.STATE_EDITABLE), "%r is editable" % label)
                    reached[label] = spoken(node)
        if set(reached) == set(wanted):
            break
    for label in wanted:
        check(label in reached, "Tab never reached %r; it went: %s" % (label, focused))
    order = [label for label in wanted if label in reached]
    check(order == sorted(order, key=lambda l: list(reached).index(l)),
          "Tab reached %s out of reading order" % list(reached))
    return reached


RAM_INFO_FIGURES = {
    "Virtual memory": r"\d+ Kbyte",
    "Virtual mem. in use": r"\d+ Kbyte",
    "Size of pagefile": r"\d+ Kbyte",
    "Pagefile in use": r"\d+ Kbyte",
    "Physical memory": r"\d+ Kbyte",
    "Physical mem. in use": r"\d+ Kbyte",
    "Core realtime clock": r"\d+([.,]\d+)? Mhz",
}


def check_ram_info(app):
    """Ram Info while it is shown and refreshing: each figure's text read by its label, and the
    load by its name. The page's clock is measured twice a second; the window answers meanwhile."""
    act(named(app, pyatspi.ROLE_PAGE_TAB, "Ram Info"))
    until(lambda: caption(app, "Physical memory") not in (None, "N/D")
          and caption(app, "Core realtime clock") not in (None, "N/D"), 400)
    failures_before = len(failures)
    for _ in range(3):  # three refreshes apart: the texts stay readable while the page refreshes
        for label, pattern in RAM_INFO_FIGURES.items():
            text = caption(app, label)
            check(text is not None and re.fullmatch(pattern, text), "%s reads %r" % (label, text))
        load = named(app, pyatspi.ROLE_TEXT, "Memory load")
        load_text = text_of(load) if load else None
        check(load_text is not None and re.fullmatch(r"\d+%", load_text), "Memory load reads %r" % load_text)
        if len(failures) > failures_before:
            break
        pump(10)
    for label in RAM_INFO_FIGURES:
        print("%s: %r" % (label, caption(app, label)))
    print("Memory load: %r" % text_of(named(app, pyatspi.ROLE_TEXT, "Memory load")))
    act(named(app, pyatspi.ROLE_PAGE_TAB, "CPU Info"))


def focused_events():
    return [e for e in events if e[0] == "focus"]


def window_manager_runs():
    found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
    return "window id" in found.stdout


def on_event(event):
    if event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            events.append(("focus", event.source, None))
    elif event.type.startswith("object:text-changed:insert"):
        events.append(("insert", event.source, str(event.any_data)))


def told_by(node):
    """The texts told as inserted into `node`, oldest first. Sources are matched by their object
    path: a proxy made for an event can be a different object than one reached through the tree."""
    path = getattr(node, "path", None)
    return [e[2] for e in events if e[0] == "insert" and getattr(e[1], "path", None) == path]


def last_told(count=8):
    """The last insertions told by any object, for a failure message."""
    return [(getattr(e[1], "path", "?").rsplit("/", 1)[-1], e[2]) for e in events if e[0] == "insert"][-count:]


def start_host(host):
    """A window manager (so that the window is activated and takes the keyboard focus), then the
    window host; both processes, the host first."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    # Listening before the host starts: an application asks the registry once at start which
    # events anyone listens to; a listener added while it starts may be missed for good.
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused",
                                           "object:text-changed:insert")
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    within(window_manager_runs, 90)
    return subprocess.Popen([host], env=env), [manager]


def hosted(host, read):
    """Starts the window host, reads it with `read`, which gives the node holding the CLOSE button
    (None to stop early), closes the window by that button as a user would, and ends whatever is
    left however the reading ended; the exit code of the checks."""
    window, helpers = start_host(host)
    try:
        root = read()
        if root is not None:
            act(named(root, pyatspi.ROLE_PUSH_BUTTON, "CLOSE"))
            check(within(lambda: window.poll() is not None, 90) and window.returncode == 0,
                  "CLOSE did not end the program")
    finally:
        for process in [window] + helpers:
            if process.poll() is None:
                process.kill()
                process.wait()
    return report()


def read_main_window():
    app = until(find_app, 400)
    if not check(app, "the window never appeared on the accessibility bus"):
        return None
    # The start-up measurements and the first activation fill the processor's panels.
    until(lambda: field(app, "Cache L1 D") and caption(app, "Cache L1 D") != "N/A"
          and caption(app, "CPU Name") != "N/A", 1200)
    failures.clear()  # what was missing while waiting is checked below
    check_tree(app)
    cpu = caption(app, "CPU Name")
    l1 = caption(app, "Cache L1 D")
    print("CPU Name:", repr(cpu))
    print("Cache L1 D:", repr(l1))
    check(cpu not in (None, "", "N/A"), "CPU Name reads %r" % cpu)
    check(l1 is not None and re.fullmatch(r"(\d+x)?\d+ Kbyte", l1), "Cache L1 D reads %r" % l1)
    if cpu is None or l1 is None:
        return None  # no figure can be read: nothing further to find
    check_ram_info(app)

    # The benchmark, started with the button's action as a screen reader's user would.
    act(named(app, pyatspi.ROLE_PUSH_BUTTON, "RUN"))
    status_field = named(app, pyatspi.ROLE_TEXT, "Status")
    check(status_field is not None, "no read-only field named 'Status'")
    until(lambda: status_field and text_of(status_field).startswith("Yor system score:"), 1200)
    result = caption(app, "Fibonachi digits")
    total = caption(app, "Total Score:")
    final = text_of(status_field) if status_field else None
    print("Fibonachi digits:", repr(result))
    print("Total Score:", repr(total))
    print("Status:", repr(final))
    check(result == "100", "Fibonachi digits reads %r after the run" % result)
    check(final == "Yor system score: %s Mark" % total, "status %r, total score %r" % (final, total))
    # A caption that changed twice within a second is told once more when the second is over.
    told = lambda: told_by(status_field)
    check(until(lambda: told() and told()[-1] == final, 100),
          "the status line's last change was never told: %s (last told: %s)" % (told(), last_told()))

    # One diagnostic test: the others switched off through their check boxes.
    for node in nodes(app):
        if node.getRole() == pyatspi.ROLE_CHECK_BOX and node.name.endswith(" On"):
            on = node.getState().contains(pyatspi.STATE_CHECKED)
            if on != (node.name == "Cache L1 Data write On"):
                act(node)
    act(named(app, pyatspi.ROLE_PUSH_BUTTON, "Test it"))
    verdict = until(lambda: (caption(app, "Cache L1 Data write") or "").startswith("done")
                    and caption(app, "Cache L1 Data write"), 1200)
    print("Cache L1 Data write:", repr(verdict))
    print("Diagnostic status:", repr(text_of(named(app, pyatspi.ROLE_TEXT, "Diagnostic status"))))
    check(verdict == "done: Ok", "the verdict reads %r" % verdict)

    # Tab through the window: the figures are fields in reading order.
    reached = tab_until(app, ["CPU Name", "Cache L1 D", "Fibonachi digits"], 80)
    act(named(app, pyatspi.ROLE_PAGE_TAB, "Diagnostic"))
    reached.update(tab_until(app, ["Cache L1 Data write"], 80))
    for label, words in reached.items():
        print("Tab reached:", words)
    return app


def main():
    return hosted(sys.argv[1], read_main_window)


def report():
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
