#!/usr/bin/python3
"""The real program as a screen reader meets it, through the real AT-SPI bus.

Starts its own X server (Xvfb) with a window manager, a private D-Bus session bus, a private
accessibility bus and the AT-SPI registry, then the program on a copy of the sample
installation. It drives the program with real key presses (xdotool) and checks what the
registry reports: a typed answer in the response grid is said and moves the reader on, and the
test screen's answer choices carry their answers as names. Every process it starts it ends by
its process id. Exits 77 (skipped) with the reason where the services cannot start.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

# The shared module is imported from the source tree, which is left without compiled copies.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_session import Desktop, Failed, program_ended, require, skip  # noqa: E402

REGISTRYD = "/usr/libexec/at-spi2-registryd"

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# What a desktop session's bus launcher offers on the session bus: where the accessibility bus
# is, and that a screen reader listens.
A11Y_BUS_XML = """<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>"""


def start_bus(desktop, kind):
    """A private D-Bus bus of `kind` ("session" or another name); returns its address."""
    sockets = os.path.join(desktop.folder, kind)
    os.mkdir(sockets)
    conf = sockets + ".conf"
    with open(conf, "w") as f:
        f.write(BUS_CONFIG.format(kind=kind, dir=sockets))
    proc = desktop.start(kind + "-bus", ["dbus-daemon", "--config-file=" + conf, "--nofork",
                                         "--print-address=1"], stdout=subprocess.PIPE)
    return desktop.first_line(proc, "dbus-daemon (%s)" % kind)


def copy_installation(source, to):
    """The sample installation's settings, tables, question store and clients."""
    for name in os.listdir(source):
        path = os.path.join(source, name)
        if os.path.isfile(path) and "." in name and name != "REPORT.PRN":
            shutil.copy(path, to)
    os.mkdir(os.path.join(to, "data"))
    shutil.copy(os.path.join(source, "data", "DATA201.VLT"), os.path.join(to, "data"))


def announce_bus(session_bus, a11y_bus):
    from gi.repository import Gio, GLib
    connection = Gio.DBusConnection.new_for_address_sync(
        session_bus, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    node = Gio.DBusNodeInfo.new_for_xml(A11Y_BUS_XML)

    def call(conn, sender, path, interface, method, params, invocation):
        invocation.return_value(GLib.Variant("(s)", (a11y_bus,)))

    def get(conn, sender, path, interface, prop):
        return GLib.Variant("b", True)

    for interface in node.interfaces:
        connection.register_object("/org/a11y/bus", interface, call, get, None)
    reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "RequestName",
                                 GLib.Variant("(su)", ("org.a11y.Bus", 4)), None,
                                 Gio.DBusCallFlags.NONE, 5000, None)
    if reply.unpack()[0] != 1:
        skip("could not own org.a11y.Bus on the private session bus")
    return connection


class Reader:
    """What a screen reader hears: every focus, name and description change reported."""

    def __init__(self, pyatspi):
        self.events = []
        for kind in ("object:state-changed:focused", "object:property-change:accessible-name",
                     "object:property-change:accessible-description"):
            pyatspi.Registry.registerEventListener(self.heard, kind)

    def heard(self, event):
        if event.type.startswith("object:state-changed:focused") and not event.detail1:
            return
        try:
            name, role = event.source.name, event.source.getRoleName()
        except Exception:  # the object is gone already
            name, role = "", ""
        kind = "focus" if "focused" in event.type else event.type.split(":")[2]
        self.events.append((kind, name, role))

    def pump(self, seconds=0.0):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= deadline:
                return
            time.sleep(0.02)

    def wait_for(self, what, check, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.pump(0.1)
            result = check()
            if result:
                return result
        raise Failed("not within %d s: %s\nlast heard: %s" % (timeout, what, self.events[-12:]))

    def wait_heard(self, kind, name):
        return self.wait_for("%s %r heard" % (kind, name),
                             lambda: (kind, name) in [e[:2] for e in self.events])


def find_app(pyatspi, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(root, descend):
    """The objects under `root` in the tree's order, entering those `descend` accepts."""
    stack = [root]
    while stack:
        o = stack.pop()
        try:
            children = [o.getChildAtIndex(i) for i in range(o.childCount)] if descend(o) else []
        except Exception:  # gone while we looked
            continue
        yield o
        stack.extend(reversed([c for c in children if c is not None]))


class Session:
    """One run of the program, driven by real key presses."""

    def __init__(self, pyatspi, reader, desktop, program_env, argv):
        self.pyatspi, self.reader, self.desktop = pyatspi, reader, desktop
        self.program_env, self.argv = program_env, argv
        self.program = self.app = None

    def start(self, name):
        self.reader.events.clear()
        self.program = self.desktop.start("veltrane-" + name, self.argv, env=self.program_env)
        self.app = self.reader.wait_for("the program on the bus",
                                        lambda: find_app(self.pyatspi, "veltrane"))
        self.wait_focus("Add New Client", "push button")
        self.reader.wait_for("the start-up splash gone from the tree", self.splash_gone)

    def splash_gone(self):
        """No "Initializing..." window is left under the program once the menu is up: a
        closed splash that stayed in the tree would be read to a screen reader all session."""
        windows = [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]
        return not any(w is not None and w.name == "Initializing..." for w in windows)

    def stop(self):
        self.desktop.stop(self.program)
        self.reader.wait_for("the program gone from the bus",
                             lambda: find_app(self.pyatspi, "veltrane") is None)

    def key(self, *keys):
        program_ended(self.program)
        self.desktop.key(*keys, delay=80)
        self.reader.pump(0.2)

    def type(self, text):
        self.desktop.type(text, delay=80)
        self.reader.pump(0.2)

    def showing(self, o):
        return o is self.app or o.getState().contains(self.pyatspi.STATE_SHOWING)

    def focused(self):
        """The control with the keyboard focus as the tree shows it: the innermost focused
        object (Qt marks a button box with its button, and a text's viewport with its text,
        which is the one named), and a table rather than the cell the reader is on (the focus
        events tell that one)."""
        found = None
        for o in walk(self.app, lambda o: self.showing(o) and
                      o.getRoleName() not in ("table", "list")):
            try:
                state = o.getState()
                viewport = o.getRoleName() == "filler" and not o.name
                if state.contains(self.pyatspi.STATE_FOCUSED) and \
                        state.contains(self.pyatspi.STATE_SHOWING) and not viewport:
                    found = o
            except Exception:
                continue
        return found

    def wait_focus(self, name, role):
        def check():
            o = self.focused()
            return o if o is not None and (o.name, o.getRoleName()) == (name, role) else None
        try:
            return self.reader.wait_for("the focus on %r" % name, check)
        except Failed:
            o = self.focused()
            raise Failed("the focus is on %r (%s), not on %r (%s)" % (
                o and o.name, o and o.getRoleName(), name, role))


def new_client(session, method):
    session.key("Return")  # Add New Client
    session.wait_focus("Administer Test to Client", "push button")
    if method == "answer sheet":
        session.key("Tab")
        session.wait_focus("Enter Test Data from Answer Sheet", "push button")
    session.key("Return")
    session.wait_focus("Client Name", "text")
    session.type("Reader")
    session.key("Return")
    session.wait_focus("Age", "text")
    session.type("34")
    session.key("Return")
    for _ in range(3):  # sex, ethnicity, education: the first value of each
        session.key("Down", "Return")
    session.wait_focus("Information OK", "push button")
    session.key("Return")


def grid_answer_is_heard(session):
    new_client(session, "answer sheet")
    session.wait_focus("Section 1", "table")
    session.reader.wait_heard("focus", "Item 1, no answer")
    session.reader.events.clear()
    session.key("1")
    # The answer is said on its row, then the reader is on the next row.
    session.reader.wait_heard("accessible-name", "Item 1, True")
    session.reader.wait_heard("focus", "Item 2, no answer")
    heard = [e[:2] for e in session.reader.events]
    if heard.index(("accessible-name", "Item 1, True")) > heard.index(("focus",
                                                                        "Item 2, no answer")):
        raise Failed("the next row was said before the answer: %s" % heard)
    print("grid: typing 1 on item 1 is heard as %s" % heard)


def answer_choices_are_named(session):
    new_client(session, "on screen")
    session.wait_focus("English", "push button")
    session.key("Return")
    # Without sound output the supervisor is asked first; Yes is the default.
    session.wait_focus("Yes", "push button")
    session.key("Return")
    session.wait_focus("OK", "push button")
    session.key("Return")  # the test begins with its instructions
    session.key("Return", "Return")  # past the instructions, to the first item
    session.wait_focus("Question", "text")
    frames = [o for o in walk(session.app, session.showing)
              if o.getRoleName() == "panel" and o.name == "Choose Answer"]
    if len(frames) != 1:
        raise Failed("%d answer frames named 'Choose Answer' in the tree" % len(frames))
    choices = [frames[0].getChildAtIndex(i) for i in range(frames[0].childCount)]
    heard = [(c.name, c.getRoleName(), c.description) for c in choices]
    expected = [("True", "push button", "1 of 2. Press Enter to select this answer."),
                ("False", "push button", "2 of 2. Press Enter to select this answer.")]
    if [h[:2] for h in heard] != [e[:2] for e in expected]:
        raise Failed("the answer frame lists %s, not %s" % (heard, expected))
    session.reader.events.clear()
    session.key("Down")
    choice = session.wait_focus("True", "push button")
    session.reader.wait_heard("focus", "True")
    # The focused choice is described by its place and by what the help line says.
    if choice.description != expected[0][2]:
        raise Failed("the focused choice is described as %r, not %r" %
                     (choice.description, expected[0][2]))
    print("test screen: the answer frame lists %s; Down is heard as %s" %
          (heard, session.reader.events))


def run(args, desktop):
    display = desktop.up(screen="1280x1024x24")
    session_bus = start_bus(desktop, "session")
    a11y_bus = start_bus(desktop, "accessibility")
    desktop.env.update(DBUS_SESSION_BUS_ADDRESS=session_bus)
    desktop.start("registryd", [REGISTRYD], env=dict(desktop.env, AT_SPI_BUS_ADDRESS=a11y_bus))

    # The reader's side of the same private buses.
    os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=session_bus,
                      AT_SPI_BUS_ADDRESS=a11y_bus)
    try:
        import pyatspi
    except ImportError as e:
        skip("python3-pyatspi is not installed (%s)" % e)
    deadline = time.monotonic() + 20
    while True:
        try:
            pyatspi.Registry.getDesktop(0).childCount
            break
        except Exception as e:
            if time.monotonic() > deadline:
                skip("the AT-SPI registry did not answer: %s" % e)
            time.sleep(0.2)
    reader = Reader(pyatspi)
    announcer = announce_bus(session_bus, a11y_bus)  # noqa: F841 (kept while the test runs)

    installation = os.path.join(desktop.folder, "installation")
    os.mkdir(installation)
    copy_installation(args.installation, installation)
    # The program finds the accessibility bus as on a desktop, through org.a11y.Bus.
    program_env = dict(desktop.env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    session = Session(pyatspi, reader, desktop, program_env,
                      [args.program, "--app-folder", installation])

    session.start("grid")
    grid_answer_is_heard(session)
    session.stop()
    # The answer typed was kept as a test in progress, which the next start would offer.
    os.remove(os.path.join(installation, "data", "PROGRESS.VLT"))

    session.start("test-screen")
    answer_choices_are_named(session)
    session.stop()
    print("PASSED")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--installation", required=True)
    args = parser.parse_args()

    require("Xvfb", "openbox", "dbus-daemon", "xdotool")
    if not os.access(REGISTRYD, os.X_OK):
        skip(REGISTRYD + " is not installed (at-spi2-core)")

    with Desktop("vlt-atspi-", "atspi_smoke_failure.png", drop=("AT_SPI_",)) as desktop:
        run(args, desktop)
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
