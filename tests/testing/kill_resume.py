#!/usr/bin/python3
"""A test in progress survives the program being killed: the real program, real keys.

Starts its own X server (Xvfb) and window manager, then the program on a copy of the sample
installation. A new client's test is taken with key presses (xdotool) and the program is killed
(SIGKILL) at random moments: between an answer and the next item, on an instruction page, in a
note. Each time it is started again, the supervisor gives the secret code, resumes, and the test
goes on where the progress file says it stopped; at the end the stored record must be the bytes
an uninterrupted run with the same answers stores. The same for an answer sheet typed into the
grid. Every process it starts it ends by its process id. Exits 77 (skipped) with the reason
where Xvfb, the window manager or xdotool are missing.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import time

# The shared module is imported from the source tree, which is left without compiled copies.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_session import Desktop, Failed, program_ended, require  # noqa: E402

RECORD_SIZE = 196
ITEMS = 153
RESPONSES_AT = 41  # the answers' place in a record
SECRET_CODE = "Q"
# The last item of each section: a note follows it, then the next section's instructions.
SECTION_ENDS = (102, 142)


def answer_of(item):
    """The answer given to each item, on screen (1 or 2 of its choices) and on the sheet."""
    return 1 + (item * 7 + item // 5) % 2


class Program:
    def __init__(self, desktop, argv, installation):
        self.desktop, self.argv, self.installation = desktop, argv, installation
        self.proc = None
        self.data = os.path.join(installation, "data")

    def start(self):
        self.proc = self.desktop.start("veltrane", self.argv)

    def kill(self):
        self.desktop.kill(self.proc)

    def alive(self):
        program_ended(self.proc)

    def active(self):
        return self.desktop.active()

    def wait_active(self, title, other_than=None, timeout=30):
        return self.desktop.wait_active(title, other_than, timeout, alive=self.proc)

    def keys(self, *keys):
        self.alive()
        self.desktop.key(*keys)

    def type(self, text):
        self.desktop.type(text)

    def progress(self):
        """The answers of the test in progress (a list of 153 digits), or None."""
        try:
            with open(os.path.join(self.data, "PROGRESS.VLT"), "rb") as f:
                text = f.read().decode("latin-1")
        except FileNotFoundError:
            return None
        for line in text.split("\n"):
            if line.startswith("record "):
                record = bytes.fromhex(line[7:])
                return [c - 48 for c in record[RESPONSES_AT:RESPONSES_AT + ITEMS]]
        raise Failed("a progress file without its record:\n" + text)

    def answered(self):
        p = self.progress()
        return 0 if p is None else next((i for i, a in enumerate(p) if a == 0), ITEMS)

    def wait_answered(self, count, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.alive()
            if self.answered() >= count:
                return
            time.sleep(0.01)
        raise Failed("item %d's answer never reached the disk" % count)

    def records(self):
        with open(os.path.join(self.data, "DATA201.VLT"), "rb") as f:
            data = f.read()
        return [data[i:i + RECORD_SIZE] for i in range(0, len(data), RECORD_SIZE)]

    # -- the ways through the windows --

    def main_menu(self):
        return self.wait_active("Veltrane")

    def secret_code(self):
        self.wait_active("Secret Code")
        self.type(SECRET_CODE)
        self.keys("Return")

    def new_client(self, sheet):
        self.main_menu()
        self.keys("Return")  # Add New Client
        self.wait_active("Entry Method")
        if sheet:
            self.keys("Tab")
        self.keys("Return")
        self.wait_active("Client Information")
        self.type("Kill Test")
        self.keys("Return")
        self.type("34")
        self.keys("Return")
        for _ in range(3):  # sex, ethnicity, education: the first value of each
            self.keys("Down", "Return")
        self.keys("Return")  # Information OK
        if not sheet:
            self.wait_active("Select Presentation Language")
            self.keys("Return")  # English
            self.start_box()

    def start_box(self):
        # Without sound output the supervisor is asked first (Yes is the default); then the
        # client's start box. Both carry the same title.
        first = self.wait_active("On Screen Presentation")
        self.keys("Return")
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            wid, name = self.active()
            if name == "On Screen Presentation" and wid != first:
                self.keys("Return")
                break
            if name == "Question Presentation":
                break
            time.sleep(0.03)
        self.wait_active("Question Presentation")

    def resume(self):
        """Start again after a kill: the code, the offer, and back into the test."""
        self.start()
        self.secret_code()
        self.wait_active("Test in Progress")
        self.keys("Return")  # Resume, the default


def answer_on_screen(program, rng, kill_at):
    """Answers from the first unanswered item on; kills the program at item `kill_at` (None: to
    the end). Returns True when it was killed."""
    first = program.answered() + 1
    # A resumed test (and a new one) begins with instruction pages that Enter passes.
    pages = 2 if first == 1 else 1
    for _ in range(pages):
        program.keys("Return")
    for item in range(first, ITEMS + 1):
        program.keys(*(["Down"] * answer_of(item) + ["Return"]))
        if kill_at == item:
            # Anywhere from before the answer is handled to well after the next item shows.
            time.sleep(rng.uniform(0, 0.06))
            program.kill()
            return True
        program.wait_answered(item)
        if item in SECTION_ENDS:
            program.wait_active("Presentation Note")
            if kill_at == item + 0.5:
                program.kill()
                return True
            program.keys("Return")
            program.wait_active("Question Presentation")
            program.keys("Return")  # the next section's instructions
    if kill_at is not None:
        raise Failed("the kill planned at %s was never reached (the test went on at %d)" %
                     (kill_at, first))
    program.wait_active("Presentation Note")
    program.keys("Return")
    program.secret_code()
    program.main_menu()
    return False


def type_sheet(program, rng, kill_at):
    """Types the answer sheet into the grid from where it stopped, kills at item `kill_at`;
    saves at the end."""
    program.wait_active("Edit Client Responses")
    # The grids are built once the window is active; a key before that would reach none.
    time.sleep(0.8)
    # The grid reopens with its cursor after the last answer kept.
    start = program.answered() + 1
    for item in range(start, ITEMS + 1):
        program.keys(str(answer_of(item)))
        if kill_at == item:
            time.sleep(rng.uniform(0, 0.04))
            program.kill()
            return True
        program.wait_answered(item)
    if kill_at is not None:
        raise Failed("the kill planned at %s was never reached (the grid went on at %d)" %
                     (kill_at, start))
    program.keys("Tab", "Return")  # Save
    program.main_menu()
    return False


def kill_plan(rng, kills, sheet):
    """Where the kills fall: items (killed right after their answer key) and, on screen, one
    section-end note (item + 0.5)."""
    if sheet:
        return sorted(rng.sample(range(2, ITEMS), kills))
    # The note after item k shows only when k is answered in the same run. A kill at k itself
    # often lands after k's answer is kept, and the resumed test goes on at k + 1, past the note:
    # so no item kill where the note kill is.
    note = rng.choice(SECTION_ENDS)
    items = rng.sample([i for i in range(2, ITEMS) if i != note], kills - 1)
    return sorted(items + [note + 0.5])


def run_interrupted(program, rng, kills, sheet):
    """One client's test with `kills` kills at random items; returns the items killed at."""
    spots = kill_plan(rng, kills, sheet)
    print("%s: kills planned at %s" % ("answer sheet" if sheet else "on screen", spots))
    program.start()
    program.new_client(sheet)
    killed = []
    for spot in spots + [None]:
        if killed:
            program.resume()
            if not sheet:
                program.start_box()
        if sheet:
            was_killed = type_sheet(program, rng, spot)
        else:
            was_killed = answer_on_screen(program, rng, spot)
        if was_killed:
            killed.append(spot)
            left = program.progress()
            if left is None:
                raise Failed("no test in progress after a kill at %s" % spot)
    return killed


def run_whole(program, sheet):
    program.start()
    program.new_client(sheet)
    if sheet:
        type_sheet(program, random.Random(0), None)
    else:
        answer_on_screen(program, random.Random(0), None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--report-tool", required=True)
    parser.add_argument("--installation", required=True)
    parser.add_argument("--screen-kills", type=int, default=20)
    parser.add_argument("--sheet-kills", type=int, default=5)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    require("Xvfb", "openbox", "xdotool")
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    return run(args, seed)


def run(args, seed):
    print("seed %d" % seed)
    rng = random.Random(seed)
    started = time.monotonic()
    with Desktop("vlt-kill-", "kill_resume_failure.png", drop=("PULSE_",),
                 LC_ALL="C.UTF-8") as desktop:
        desktop.env["PULSE_SERVER"] = "unix:" + os.path.join(desktop.folder, "no-sound")
        desktop.up()
        results = []
        for sheet, kills in ((False, args.screen_kills), (True, args.sheet_kills)):
            if kills > 0:
                results.append(compare(args, desktop, rng, sheet, kills))
        print("; ".join(results))
        print("PASSED in %.0f s" % (time.monotonic() - started))
        return 0
    return 1


def compare(args, desktop, rng, sheet, kills):
    """The record of a test killed `kills` times against that of the same answers given
    without interruption."""
    kind = "answer sheet" if sheet else "on screen"
    stored = []
    for interrupted in (False, True):
        installation = os.path.join(desktop.folder, "%s-%s" % (
            "sheet" if sheet else "screen", "killed" if interrupted else "whole"))
        shutil.copytree(args.installation, installation,
                        ignore=shutil.ignore_patterns("REPORT.PRN", "*.pdf"))
        code = subprocess.run(
            [args.report_tool, "--app-folder", installation, "--set-secret-code"],
            input=SECRET_CODE + "\n", text=True, capture_output=True)
        if code.returncode != 0:
            raise Failed("the secret code could not be set: " + code.stderr)
        program = Program(desktop, [args.program, "--app-folder", installation], installation)
        before = program.records()
        if interrupted:
            killed = run_interrupted(program, rng, kills, sheet)
            if len(killed) != kills:
                raise Failed("%d kills of %d" % (len(killed), kills))
            print("%s: killed at %s" % (kind, killed))
        else:
            run_whole(program, sheet)
        after = program.records()
        if after[:len(before)] != before or len(after) != len(before) + 1:
            raise Failed("%s: %d records before, %d after" % (kind, len(before), len(after)))
        if program.progress() is not None:
            raise Failed("%s: a test in progress was left after the save" % kind)
        stored.append(after[-1])
        desktop.kill(program.proc)
    if stored[0] != stored[1]:
        raise Failed("%s: the resumed record differs:\n%r\n%r" % (kind, stored[0], stored[1]))
    answers = bytes(48 + answer_of(i) for i in range(1, ITEMS + 1))
    if stored[1][RESPONSES_AT:RESPONSES_AT + ITEMS] != answers:
        raise Failed("%s: the answers stored are not those given" % kind)
    return "%s: %d kills, record equal" % (kind, kills)


if __name__ == "__main__":
    sys.exit(main())
