#!/usr/bin/python3
"""Reads KVORDOSE's windows as a screen reader does, through the desktop's
accessibility bus (AT-SPI), and prints what it hears: one line per object,
its role, name and description, indented by depth.

It finds the running program, closes the start-up instructions, prints the
main window, then composes a request as a keyboard user would (types the
nuclide, ticks the worker, presses Add and Run, all through AT-SPI), waits
for the viewer and prints it. It ends with status 1 when a control that takes
the keyboard has no name, when an expected name (--expect) is not heard, or
when a window does not come within --seconds.

Run it inside scripts/a11y-session.sh, with the program started there.
"""
import argparse
import sys
import time

import pyatspi

LONG_LISTS = {"list", "table", "tree table", "tree", "list box"}
SHOWN_ROWS = 3


def line(acc, depth):
    role = acc.getRoleName()
    name = acc.name or ""
    text = f'{"  " * depth}{role} "{name}"'
    if acc.description:
        text += f' ({acc.description})'
    return text


def walk(acc, depth, out, unnamed):
    try:
        role = acc.getRoleName()
        states = acc.getState()
    except Exception:  # an object gone while being read
        return
    out.append(line(acc, depth))
    if (states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)
            and not (acc.name or "").strip()
            and role not in ("table cell", "list item", "tree item", "table column header",
                             "table row header", "page tab", "menu item", "scroll bar")):
        unnamed.append(line(acc, 0))
    count = acc.childCount
    shown = min(count, SHOWN_ROWS) if role in LONG_LISTS else count
    for i in range(shown):
        child = acc.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out, unnamed)
    if shown < count:
        out.append(f'{"  " * (depth + 1)}... {count - shown} more')


def find(acc, test, depth=0, limit=40):
    if acc is None or depth > limit:
        return None
    try:
        if test(acc):
            return acc
        role = acc.getRoleName()
        if role in LONG_LISTS:
            return None
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), test, depth + 1, limit)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def wait_for(what, get, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = get()
        if found is not None:
            return found
        time.sleep(0.2)
    sys.exit(f"atspi-read: no {what} within {seconds} s")


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def window(app, test):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and test(w):
            return w
    return None


def press(acc):
    actions = acc.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "Toggle", "press", "click"):
            actions.doAction(i)
            return
    actions.doAction(0)


def has_role(role, name=None):
    return lambda a: a.getRoleName() == role and (name is None or a.name == name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default="KVORDOSE2")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--expect", action="append", default=[],
                        help="a line (without indentation) that must be heard")
    parser.add_argument("--main-only", action="store_true", help="read the main window only")
    args = parser.parse_args()

    app = wait_for("program", lambda: application(args.app), args.seconds)
    heard, unnamed = [], []

    # The start-up instructions come first, modal; a screen reader user closes them with OK.
    def main_window():
        return window(app, lambda w: w.getRoleName() == "frame" and find(w, has_role("push button"), limit=8))
    tip = window(app, has_role("dialog"))
    end = time.monotonic() + args.seconds
    while tip is None and time.monotonic() < end and main_window() is None:
        time.sleep(0.2)
        tip = window(app, has_role("dialog"))
    if tip is not None:
        ok = find(tip, lambda a: a.getRoleName() == "push button" and a.name in ("OK",))
        if ok is not None:
            press(ok)
    main = wait_for("main window", main_window, args.seconds)
    walk(main, 0, heard, unnamed)

    if not args.main_only:
        name = find(main, lambda a: a.getRoleName() == "text" and a.name.startswith("Radionukl"))
        name = name or find(main, lambda a: a.getRoleName() == "text" and a.name.startswith("Radionuclide"))
        name.queryEditableText().setTextContents("Co-60")
        worker = find(main, lambda a: a.getRoleName() == "check box" and a.getIndexInParent() >= 0
                      and a.name in ("Adult Worker", "Erwachsene beruflich exponierte Person"))
        if not worker.getState().contains(pyatspi.STATE_CHECKED):
            press(worker)
        buttons = [b for b in (find(main, has_role("push button", n)) for n in ("Add", "Hinzufügen")) if b]
        press(buttons[0])
        runs = [b for b in (find(main, has_role("push button", n)) for n in ("Run", "Ausführen")) if b]
        wait_for("Run enabled", lambda: runs[0] if runs[0].getState().contains(pyatspi.STATE_ENABLED) else None,
                 args.seconds)
        press(runs[0])
        viewer = wait_for("viewer", lambda: window(app, lambda w: w.getRoleName() == "frame"
                                                   and ("Viewer" in w.name or "Betrachter" in w.name)),
                          args.seconds)
        # The first set is shown once its numbers are there.
        wait_for("set shown", lambda: find(viewer, lambda a: a.getRoleName() == "label"
                                           and a.name.split(" ")[0] in ("Result", "Ergebnis")
                                           and "x" not in a.name.split(" ")), args.seconds)
        heard.append("")
        walk(viewer, 0, heard, unnamed)

    for text in heard:
        print(text)
    status = 0
    for text in unnamed:
        print("UNNAMED: " + text.strip())
        status = 1
    stripped = {text.strip() for text in heard}
    for expected in args.expect:
        if expected not in stripped:
            print("NOT HEARD: " + expected)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
