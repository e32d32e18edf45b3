"""Presses keys on mutter as a remote desktop user would, through its RemoteDesktop interface
on the session bus: a headless mutter has no keyboard of its own.

Each argument is a chord such as "super+Up", "ctrl+shift+Delete", "F5" or "3": the keys are
pressed in order and released in the opposite order, one chord after the other. A remote
desktop session lasts as long as the bus connection that made it, so one run of this script
is one session.
"""

import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAMED_KEYS = {
    "super": 0xFFEB,
    "ctrl": 0xFFE3,
    "shift": 0xFFE1,
    "alt": 0xFFE9,
    "space": 0x20,
    "Return": 0xFF0D,
    "Escape": 0xFF1B,
    "Tab": 0xFF09,
    "Delete": 0xFFFF,
    "Insert": 0xFF63,
    "Up": 0xFF52,
    "Down": 0xFF54,
    "F5": 0xFFC2,
    "F10": 0xFFC7,
}

SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"


def keysym(name):
    return NAMED_KEYS[name] if name in NAMED_KEYS else ord(name)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def call(path, interface, method, arguments=None, answer=None):
        return bus.call_sync(SERVICE, path, interface, method, arguments,
                             answer and GLib.VariantType(answer),
                             Gio.DBusCallFlags.NONE, -1, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession",
                   answer="(o)").unpack()[0]
    call(session, SESSION, "Start")
    # mutter makes the session's keyboard on its first key, and the program hears only of
    # the keys pressed after it has taken the keyboard up: a Shift alone comes first.
    for pressed in (True, False):
        call(session, SESSION, "NotifyKeyboardKeysym",
             GLib.Variant("(ub)", (NAMED_KEYS["shift"], pressed)))
    time.sleep(0.3)
    for chord in sys.argv[1:]:
        keys = [keysym(name) for name in chord.split("+")]
        for key in keys:
            call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (key, True)))
        for key in reversed(keys):
            call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (key, False)))
        time.sleep(0.2)
    call(session, SESSION, "Stop")


if __name__ == "__main__":
    main()
