#!/usr/bin/python3
"""What a screen reader user hears: the real program with Orca itself speaking.

Starts its own X server (Xvfb) with a window manager, a private D-Bus session bus offering
org.a11y.Bus, a private accessibility bus with the AT-SPI registry, speech-dispatcher with a
generic output module that writes every utterance to a file, and Orca. The program runs on a
copy of the sample installation and is driven by real key presses (xdotool); after every key
the test waits for what Orca says in answer before the next one, as a listener would.
Every process it starts it ends by its process id. Exits 77 (skipped) with the reason only
where Orca or its services cannot start.
"""

import argparse
import os
import re
import sys
import threading
import time

# The shared modules are imported from the source tree, which is left without compiled copies.
sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from desktop_session import Desktop, Failed, require, skip  # noqa: E402
from atspi_smoke import REGISTRYD, announce_bus, copy_installation, start_bus  # noqa: E402

SPEECHD_CONF = """LogLevel 3
LogDir "{folder}"
DefaultModule recorder
AddModule "recorder" "sd_generic" "recorder.conf"
AudioOutputMethod "libao"
"""

# One line per utterance, in the order spoken; the shell quoting is the module's own.
RECORDER_CONF = """Debug 0
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {transcript}"
GenericMaxChunkLength 100000
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "recorder"
"""

# A plain Orca: speech through speech-dispatcher, keys echoed, descriptions spoken, no sounds.
ORCA_SETTINGS = """{
    "general": {
        "enableSpeech": true,
        "speechServerFactory": "speechdispatcherfactory",
        "speechServerInfo": null,
        "speechVerbosityLevel": 1,
        "enableKeyEcho": true,
        "enableAlphabeticKeys": true,
        "enableNumericKeys": true,
        "enablePunctuationKeys": true,
        "enableSpace": true,
        "enableModifierKeys": true,
        "enableFunctionKeys": true,
        "enableActionKeys": true,
        "enableNavigationKeys": false,
        "enableEchoByCharacter": false,
        "enableEchoByWord": false,
        "enableTutorialMessages": false,
        "enableMnemonicSpeaking": false,
        "enablePositionSpeaking": false,
        "enableBraille": false,
        "enableSound": false,
        "presentToolTips": false,
        "speakDescription": true,
        "verbalizePunctuationStyle": 1,
        "profile": ["Default", "default"],
        "activeProfile": ["Default", "default"],
        "startingProfile": ["Default", "default"]
    },
    "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                             "keybindings": {}}},
    "pronunciations": {},
    "keybindings": {}
}
"""


class Transcript:
    """What Orca has said, one utterance a line, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.seen = 0  # lines already answered to a key

    def lines(self):
        try:
            with open(self.path, errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except FileNotFoundError:
            return []

    def wait(self, what, found, timeout=20):
        """The lines spoken since the last wait, once `found` accepts them."""
        deadline = time.monotonic() + timeout
        while True:
            heard = self.lines()[self.seen:]
            if found(heard):
                self.seen += len(heard)
                return heard
            if time.monotonic() > deadline:
                raise Failed("Orca did not say %s within %d s; it said: %r" %
                             (what, timeout, heard))
            time.sleep(0.05)

    def wait_said(self, text, timeout=20):
        return self.wait(repr(text), lambda heard: any(text in line for line in heard), timeout)

    def settle(self, quiet=0.8, timeout=10):
        """Everything said until Orca has been quiet for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        count, since = len(self.lines()), time.monotonic()
        while time.monotonic() < deadline and time.monotonic() - since < quiet:
            time.sleep(0.05)
            now = len(self.lines())
            if now != count:
                count, since = now, time.monotonic()
        heard = self.lines()[self.seen:]
        self.seen += len(heard)
        return heard


def said_in_order(heard, *texts):
    """Whether the texts were said in this order, each in a later line than the last."""
    at = 0
    for text in texts:
        while at < len(heard) and text not in heard[at]:
            at += 1
        if at == len(heard):
            return False
        at += 1
    return True


class Listener:
    """The program, driven one key at a time, each answered by Orca before the next."""

    def __init__(self, desktop, transcript, program_env, argv):
        self.desktop, self.transcript = desktop, transcript
        self.program_env, self.argv = program_env, argv
        self.program = None
        self.log = []  # (key, what Orca said in answer) for the report

    def start(self, name, first="Add New Client push button"):
        self.transcript.settle()
        self.program = self.desktop.start("veltrane-" + name, self.argv, env=self.program_env)
        self.hear("start", self.transcript.wait_said(first, timeout=60))
        self.hear("", self.transcript.settle())

    def stop(self):
        self.desktop.stop(self.program)
        self.transcript.settle()

    def hear(self, key, heard):
        self.log.append((key, heard))
        return heard

    def press(self, key, expect=None, timeout=20):
        """Presses one key and returns what Orca said in answer: at least its echo (or
        `expect`, where given), then whatever follows until it is quiet."""
        if self.program.poll() is not None:
            raise Failed("the program ended (exit %s)" % self.program.returncode)
        self.desktop.key(key)
        heard = []
        if expect is not None:
            heard = self.transcript.wait_said(expect, timeout)
        return self.hear(key, heard + self.transcript.settle())

    def type(self, text):
        for letter in text:
            self.press(letter, expect=letter)

    def transcript_text(self):
        return "\n".join("  [%s] %s" % (key, " / ".join(heard)) for key, heard in self.log)


def expect(heard, text, where):
    if not any(text in line for line in heard):
        raise Failed("%s: Orca did not say %r; it said %r" % (where, text, heard))


def walk(listener, steps):
    """Presses each key and waits for what Orca says of where it leads."""
    for key, leads_to in steps:
        listener.press(key, leads_to)


def each_key_says_next(listener, where, steps):
    """Each key must be echoed and then followed by what it moves to."""
    for key, next_said in steps:
        heard = listener.press(key, next_said)
        if not said_in_order(heard, key, next_said):
            raise Failed("%s: after %s Orca said %r" % (where, key, heard))


def new_client(listener, method):
    listener.press("Return", "Administer Test to Client")
    if method == "answer sheet":
        listener.press("Tab", "Enter Test Data from Answer Sheet")
    heard = listener.press("Return", "Client Name")
    # Each box is said by its caption and kind, and its help line follows.
    expect(heard, "Client Name: text", "the client form")
    listener.type("Reader")
    expect(listener.press("Return", "Age"), "Age: text", "the client form")
    listener.type("34")
    expect(listener.press("Return", "Sex"), "Sex: editable combo box", "the client form")
    listener.press("Down")
    expect(listener.press("Return", "Ethnicity/Race"), "Ethnicity/Race: editable combo box",
           "the client form")
    listener.press("Down")
    expect(listener.press("Return", "Education"), "Education: editable combo box",
           "the client form")
    listener.press("Down")
    listener.press("Return", "Information OK")


def grid_answers(listener):
    new_client(listener, "answer sheet")
    expect(listener.press("Return", "Item 1, no answer"), "Edit Client Responses",
           "the grid opening")
    each_key_says_next(listener, "the grid",
                       (("1", "Item 2, no answer"), ("2", "Item 3, no answer")))


def test_screen(listener):
    new_client(listener, "on screen")
    listener.press("Return", "English")
    listener.press("Return", "Yes push button")  # no sound output: the supervisor is asked
    listener.press("Return", "OK push button")
    heard = listener.press("Return", "General Instructions")
    # A page that turns is said whole, to its last line.
    heard = listener.press("Return", "Press Enter to begin")
    if not said_in_order(heard, "Section 1", "answered TRUE or FALSE", "Press Enter to begin"):
        raise Failed("the test screen: the turned page was said as %r" % heard)
    heard = listener.press("Return", "Question read only text")
    # The question is said as its number and its statement.
    if "1." not in heard or heard.index("1.") + 1 >= len(heard):
        raise Failed("the test screen: the first question was said as %r" % heard)
    first = heard[heard.index("1.") + 1].strip()
    listener.press("Down", "True push button")
    heard = listener.press("Return", "2.")
    if first in " ".join(heard):
        raise Failed("the test screen: the second question was said as the first: %r" % heard)
    # Back a question: the question now shown is said.
    heard = listener.press("F10", first)
    if not said_in_order(heard, "F10", first):
        raise Failed("the test screen: after F10 Orca said %r" % heard)


def save_grid(listener):
    walk(listener, (("Tab", "Section 2"), ("Tab", "Section 3"), ("Tab", "Save push button"),
                    ("Return", "Add New Client push button")))


def secret_code_is_not_said(listener, then):
    heard = listener.press("v", "star")
    heard += listener.press("Return", then)
    for line in heard:
        if re.search(r"\b[vV]\b", line):
            raise Failed("the secret letter was said: %r" % heard)


def print_selected(listener):
    walk(listener, (("Tab", "Supervisor Options push button"),
                    ("Return", "Supervisor Options dialog"),
                    ("Tab", "Print above current client's report"),
                    ("Down", "Select and print multiple clients' reports"),
                    ("Tab", "One-page summary report"),
                    ("Tab", "Execute Selection push button"),
                    ("Return", "Secret Code")))
    secret_code_is_not_said(listener, "Print Selected Reports")
    # Space is heard with the line it selects and what the line now is.
    heard = listener.press("Down")
    line = heard[-1].rstrip(".").strip() if heard else ""
    if not line:
        raise Failed("Print Selected: Down said nothing")
    for state in ("selected", "not selected"):
        expect(listener.press("space", "%s, %s" % (line, state)), "%s, %s" % (line, state),
               "Print Selected")
    listener.press("Tab", "Print Selected push button")
    listener.press("Return", "No client is selected")
    # After the box the reader is back in the list, where Space selects one client.
    heard = listener.press("Return", "Client List")
    if any("Select All" in said for said in heard):
        raise Failed("Print Selected: after the box the focus went to %r" % heard)
    expect(listener.press("space", ", selected"), ", selected", "Print Selected")
    listener.press("Escape", "Supervisor Options push button")


def verification(listener):
    listener.press("Return", "Supervisor Options dialog")
    # Each tab is heard with the help and comment a sighted person reads under it.
    expect(listener.press("Right", "Verify Data page tab"),
           "Click Execute to perform data verification.", "Supervisor Options")
    listener.press("Tab", "Execute Selection push button")
    expect(listener.press("Return", "Test Data Input Verification"), "Question #1",
           "verification")
    # Each key moves to the next question, which is said as it is shown.
    each_key_says_next(listener, "verification", (("1", "Question #2"), ("2", "Question #3")))


def run(args, desktop):
    folder = desktop.folder
    display = desktop.up()
    session_bus = start_bus(desktop, "session")
    a11y_bus = start_bus(desktop, "accessibility")
    desktop.env.update(DBUS_SESSION_BUS_ADDRESS=session_bus)
    desktop.start("registryd", [REGISTRYD], env=dict(desktop.env, AT_SPI_BUS_ADDRESS=a11y_bus))
    # Orca and the program ask the session bus where the accessibility bus is and whether a
    # screen reader listens; the answers are served while the test runs.
    os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=session_bus)
    try:
        from gi.repository import GLib
    except ImportError as e:
        skip("python3-gi is not installed (%s)" % e)
    announcer = announce_bus(session_bus, a11y_bus)  # noqa: F841 (kept while the test runs)
    threading.Thread(target=GLib.MainLoop().run, daemon=True).start()

    transcript = Transcript(os.path.join(folder, "spoken.txt"))
    speechd = os.path.join(folder, "speechd")
    os.makedirs(os.path.join(speechd, "modules"))
    with open(os.path.join(speechd, "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF.format(folder=folder))
    with open(os.path.join(speechd, "modules", "recorder.conf"), "w") as f:
        f.write(RECORDER_CONF.format(transcript=transcript.path))
    socket = os.path.join(folder, "speechd.sock")
    dispatcher = desktop.start("speech-dispatcher", [
        "speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
        "unix_socket", "--socket-path", socket, "--config-dir", speechd, "--log-dir", folder])
    deadline = time.monotonic() + 20
    while not os.path.exists(socket):
        if dispatcher.poll() is not None or time.monotonic() > deadline:
            skip("speech-dispatcher did not start (exit %s)" % dispatcher.poll())
        time.sleep(0.1)

    prefs = os.path.join(folder, "orca")
    os.mkdir(prefs)
    with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
        f.write(ORCA_SETTINGS)
    orca = desktop.start("orca", ["orca", "--user-prefs", prefs, "--debug-file",
                                  os.path.join(folder, "orca-debug.out")],
                         env=dict(desktop.env, SPEECHD_ADDRESS="unix_socket:" + socket))
    try:
        transcript.wait_said("Screen reader on", timeout=60)
    except Failed:
        skip("Orca did not start speaking within 60 s (exit %s)" % orca.poll())

    installation = os.path.join(folder, "installation")
    os.mkdir(installation)
    copy_installation(args.installation, installation)
    program_env = dict(desktop.env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    listener = Listener(desktop, transcript, program_env,
                        [args.program, "--app-folder", installation])
    try:
        listener.start("test-screen")
        test_screen(listener)
        listener.stop()
        os.remove(os.path.join(installation, "data", "PROGRESS.VLT"))

        listener.start("grid")
        grid_answers(listener)
        listener.stop()
        # The answers typed were kept as a test in progress: the next start asks the
        # supervisor's code before it offers to resume.
        listener.start("secret", first="Secret Code")
        secret_code_is_not_said(listener, "Test in Progress")
        listener.press("Return", "Edit Client Responses")  # Resume
        save_grid(listener)
        print_selected(listener)
        verification(listener)
        listener.stop()
    finally:
        print("What Orca said, key by key:\n" + listener.transcript_text())
    print("PASSED")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--installation", required=True)
    args = parser.parse_args()

    require("Xvfb", "openbox", "dbus-daemon", "xdotool", "orca", "speech-dispatcher")
    if not os.access(REGISTRYD, os.X_OK):
        skip(REGISTRYD + " is not installed (at-spi2-core)")

    with Desktop("vlt-orca-", "orca_speech_failure.png", drop=("AT_SPI_", "SPEECHD_")) as desktop:
        run(args, desktop)
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
