"""Asks the accessibility bus about the program as a screen reader would.

Run by accessibility.sh inside a private session bus, with DISPLAY set and the current
directory empty: starts the bus launcher and the program, then checks that every control has
a name in both languages (switched with Ctrl+Shift+E), that the fields are named by their
labels, that the status bar is one and reads its panels, that each new message of panel 4 is
announced, and that Tab from a first start reaches a game button, from which a game is
chosen. Last, a run opens the result viewer: a window named by its title, whose lines a
reader reads at the caret, the current line before and after Down, with a caret event for
the move.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# Controls that a user reaches, and so must hear named.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "text", "list",
}


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def pump(seconds):
    """Lets the bus deliver its events for a while."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        context.iteration(False)
        time.sleep(0.01)


def wait_for(what, seconds, check):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        pump(0.1)
    fail(what)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def dump(application):
    print("-- tree of " + application.name)
    def walk(node, depth):
        print("  " * depth + "[%s] %r" % (node.getRoleName(), node.name))
        for child in node:
            if child is not None:
                walk(child, depth + 1)
    walk(application, 0)


def find(application, role, name):
    for node in descendants(application):
        if node.getRoleName() == role and node.name == name:
            return node
    fail("no %s named %r" % (role, name))


def check_names(application, expected):
    dump(application)
    unnamed = [node.getRoleName() for node in descendants(application)
               if node.getRoleName() in CONTROL_ROLES and not node.name]
    if unnamed:
        fail("controls without a name: %s" % ", ".join(unnamed))
    for role, name in expected:
        find(application, role, name)


def focused(application):
    for node in descendants(application):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)
    pump(0.4)


def main():
    program = sys.argv[1]
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    app = subprocess.Popen([program], env=environment)
    try:
        run(app)
    finally:
        app.terminate()
        launcher.terminate()
        app.wait(10)
        launcher.wait(10)


def run(app):
    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for candidate in desktop:
            if candidate is not None and candidate.get_process_id() == app.pid:
                return candidate
        return None
    tarvelix = wait_for("the program never joined the accessibility bus", 30, application)
    wait_for("the window never appeared on the bus", 15,
             lambda: find_quietly(tarvelix, "push button"))

    print("== names in Russian")
    check_names(tarvelix, [
        ("text", "Поле ввода:"), ("list", "Введены числа:"),
        ("radio button", "5 из 36"), ("push button", "Добавить"),
        ("push button", "Начать процесс"),
    ])

    print("== the status bar")
    bar = find_quietly(tarvelix, "status bar") or fail("nothing has the status-bar role")
    panels = [child for child in bar if child is not None]
    if len(panels) != 5 or any(panel.getRoleName() != "label" for panel in panels):
        fail("the status bar does not hold five texts: %s"
             % [panel.getRoleName() for panel in panels])

    print("== Tab from a first start")
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(app.pid), "--name", "^Tarvelix$"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)
    pump(0.5)
    start = wait_for("nothing has the focus", 10, lambda: focused(tarvelix))
    path = [(start.getRoleName(), start.name)]
    for _ in range(3):
        key("Tab")
        now = focused(tarvelix)
        path.append((now.getRoleName(), now.name) if now else ("nothing", ""))
    print("focus: " + " -> ".join("%s %r" % step for step in path))
    if ("radio button", "5 из 36") not in path[1:]:
        fail("Tab never reached a game button")

    print("== a game and two numbers, each announced")
    announced = []
    def note(event):
        if event.source.parent is not None and event.source.parent.getRoleName() == "status bar":
            announced.append(event.source.name)
    pyatspi.Registry.registerEventListener(note, "object:property-change:accessible-name")
    while focused(tarvelix).getRoleName() != "radio button":
        key("Tab")
    key("space")
    if panels[0].name != "Тип игры : 5 из 36":
        fail("panel 0 reads %r" % panels[0].name)
    key("Tab")
    for number in ("7", "12"):
        subprocess.run(["xdotool", "type", number], check=True)
        key("Return")
    pump(1)
    news = [text for text in announced if text == "Число внесено в список..."]
    print("announced: %r" % announced)
    if len(news) != 2:
        fail("each number added should be announced once, heard %d" % len(news))
    pyatspi.Registry.deregisterEventListener(note, "object:property-change:accessible-name")

    print("== names in English")
    key("ctrl+shift+e")
    check_names(tarvelix, [
        ("text", "Input field:"), ("list", "Added digits:"),
        ("radio button", "5 of 36"), ("push button", "Add"),
        ("push button", "Start process"),
    ])
    check_viewer(tarvelix)
    print("PASS: every control is named in both languages, the status bar speaks, and the "
          "viewer's current line is read")


def line_at_caret(text):
    caret = text.caretOffset
    line = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
    return caret, line.rstrip("\n")


def check_viewer(tarvelix):
    print("== the result viewer after a run")
    # Five numbers for "5 of 36", then F5; the save dialog is cancelled, so the run writes
    # def_res.txt and shows it.
    for number in ("1", "2", "3"):
        subprocess.run(["xdotool", "type", number], check=True)
        key("Return")
    key("F5")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                    "^Созранение результатов...$"], check=True, capture_output=True)
    key("Escape")
    title = "def_res.txt - Tarvelix"
    window = wait_for("the viewer never appeared on the bus", 20,
                      lambda: find_named(tarvelix, title))
    print("viewer: [%s] %r" % (window.getRoleName(), window.name))
    if window.getRoleName() not in ("window", "frame"):
        fail("the viewer is a %r, not a window" % window.getRoleName())
    lines = wait_for("the viewer has no text of lines", 10,
                     lambda: find_quietly(window, "text"))
    text = lines.queryText()
    viewer = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "^" + title + "$"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", viewer], check=True, timeout=10)
    pump(0.5)
    caret, before = line_at_caret(text)
    print("current line: %r at %d" % (before, caret))
    if before != "Тип игры - 5 из 36":
        fail("the caret is not on the first line: %r" % before)

    moves = []
    def note(event):
        if event.source == lines:
            moves.append(event.detail1)
    pyatspi.Registry.registerEventListener(note, "object:text-caret-moved")
    key("Down")
    pump(1)
    caret, after = line_at_caret(text)
    print("after Down: %r at %d, caret events %r" % (after, caret, moves))
    if not after.startswith("Введены цифры: 7 12 1 2 3"):
        fail("after Down the caret is not on the second line: %r" % after)
    if caret not in moves:
        fail("no caret event told the reader of the move")


def find_named(application, name):
    for node in descendants(application):
        if node.name == name:
            return node
    return None


def find_quietly(application, role):
    for node in descendants(application):
        if node.getRoleName() == role:
            return node
    return None


if __name__ == "__main__":
    main()
