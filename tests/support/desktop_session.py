"""A private X desktop for the tests that drive the real program with real key presses.

`Desktop` starts Xvfb (and, when asked, openbox) in a folder of its own, starts the program
and any other service there with their output in `<name>.log`, presses keys and waits for
windows with xdotool, takes a screenshot, and ends every process it started by its process id,
the last started first. Nothing is looked up or ended by name.

    with desktop_session.Desktop("vlt-mytest-", shot="mytest_failure.png") as desktop:
        desktop.up()
        program = desktop.start("veltrane", [...])
        desktop.wait_active("Veltrane", alive=program)

Leaving the `with` block through `Failed` prints the failure, saves a screenshot beside the
test's working folder and prints the logs; `failed` then holds the message. Other exceptions
pass through after the processes are ended.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

# What a user's own session sets and a private desktop must not inherit.
SESSION_VARIABLES = ("DBUS_", "QT_", "WAYLAND_", "XDG_")


def skip(reason):
    """Ends the test as skipped (ctest's SKIP_RETURN_CODE) with the reason."""
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


class Failed(Exception):
    pass


def require(*tools):
    """Skips the test when a tool it needs is not installed."""
    for tool in tools:
        if not shutil.which(tool):
            skip(tool + " is not installed")


def program_ended(proc):
    """Raises Failed when `proc` has ended; the message begins "the program ended"."""
    if proc is not None and proc.poll() is not None:
        raise Failed("the program ended (exit %s, pid %d)" % (proc.returncode, proc.pid))


class Desktop:
    def __init__(self, prefix, shot, drop=(), **env):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.shot = shot
        self.procs = []
        self.failed = None
        dropped = SESSION_VARIABLES + tuple(drop)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(dropped)}
        self.env.pop("DISPLAY", None)
        self.env.update(HOME=self.folder, XDG_RUNTIME_DIR=self.folder)
        self.env.update(env)

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        try:
            if isinstance(error, Failed):
                self.failed = str(error)
                print("FAILED: %s" % error)
                self.screenshot()
                self.print_windows()
                self.print_logs()
        finally:
            self.stop_all()
            shutil.rmtree(self.folder, ignore_errors=True)
        return isinstance(error, Failed)

    # -- processes --

    def start(self, name, argv, env=None, stdout=None):
        """Starts a process in a session of its own; its output goes to `<name>.log`."""
        with open(os.path.join(self.folder, name + ".log"), "ab") as log:
            proc = subprocess.Popen(argv, env=env or self.env, stdout=stdout or log, stderr=log,
                                    stdin=subprocess.DEVNULL, start_new_session=True)
        self.procs.append(proc)
        with open(os.path.join(self.folder, "started.log"), "a") as log:
            log.write("%.3f %s pid %d\n" % (time.monotonic(), name, proc.pid))
        return proc

    def kill(self, proc):
        """SIGKILL, as a crash or a power cut would end it."""
        if proc.poll() is None:
            os.kill(proc.pid, signal.SIGKILL)
        proc.wait()
        self.forget(proc)

    def stop(self, proc, timeout=10):
        """SIGTERM, then SIGKILL when it has not ended within `timeout` seconds."""
        if proc.poll() is None:
            os.kill(proc.pid, signal.SIGTERM)
            try:
                proc.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                os.kill(proc.pid, signal.SIGKILL)
                proc.wait()
        self.forget(proc)

    def forget(self, proc):
        if proc in self.procs:
            self.procs.remove(proc)

    def stop_all(self):
        for proc in reversed(list(self.procs)):
            self.stop(proc)

    def first_line(self, proc, name, timeout=20):
        """The first line a process prints (an address, a display number); skips the test when
        none comes."""
        deadline = time.monotonic() + timeout
        line = b""
        while time.monotonic() < deadline and not line.endswith(b"\n"):
            if select.select([proc.stdout], [], [], 0.1)[0]:
                chunk = os.read(proc.stdout.fileno(), 256)
                line += chunk
                if chunk:
                    continue
            if proc.poll() is not None:
                skip("%s ended at start (exit %s)" % (name, proc.returncode))
        if not line.strip():
            skip("%s gave no address within %d s" % (name, timeout))
        return line.decode().strip()

    def up(self, screen="1366x768x24", window_manager=True):
        """Xvfb on a display number it chooses itself; openbox activates the windows as on a
        desktop."""
        xvfb = self.start("xvfb", ["Xvfb", "-displayfd", "1", "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset"], stdout=subprocess.PIPE)
        self.env["DISPLAY"] = ":" + self.first_line(xvfb, "Xvfb")
        if window_manager:
            self.start("openbox", ["openbox", "--sm-disable"])
        return self.env["DISPLAY"]

    # -- keys and windows --

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def key(self, *keys, delay=15):
        subprocess.run(["xdotool", "key", "--delay", str(delay)] + list(keys), env=self.env,
                       check=True)

    def type(self, text, delay=30):
        subprocess.run(["xdotool", "type", "--delay", str(delay), text], env=self.env,
                       check=True)

    def active(self):
        """The id and title of the active window, or (None, None)."""
        wid = self.xdotool("getactivewindow")
        if not wid:
            return None, None
        return wid, self.xdotool("getwindowname", wid)

    def wait_active(self, title, other_than=None, timeout=30, alive=None):
        """Waits until a window titled `title` (and not the window `other_than`) is active;
        fails at once when the process `alive` ends."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            program_ended(alive)
            wid, name = self.active()
            if name == title and wid != other_than:
                return wid
            time.sleep(0.03)
        raise Failed("%r never became the active window (active: %r)" % (title, self.active()[1]))

    # -- what is left to look at after a failure --

    def screenshot(self):
        if self.shot and shutil.which("import") and "DISPLAY" in self.env:
            path = os.path.abspath(self.shot)
            subprocess.run(["import", "-window", "root", path], env=self.env)
            print("the screen at the failure: " + path)

    def print_windows(self):
        """Who owns what is on the screen: each window shown, with its process id."""
        if "DISPLAY" not in self.env:
            return
        print("--- windows shown (id, process, title) ---")
        for wid in self.xdotool("search", "--onlyvisible", "--name", "").split():
            print("%s %s %r" % (wid, self.xdotool("getwindowpid", wid) or "?",
                                self.xdotool("getwindowname", wid)))
        print("--- processes started and running ---")
        for proc in self.procs:
            if proc.poll() is None:
                print("%d %s" % (proc.pid, " ".join(proc.args)))

    def print_logs(self):
        for name in sorted(os.listdir(self.folder)):
            if name.endswith(".log"):
                with open(os.path.join(self.folder, name), errors="replace") as f:
                    text = f.read().strip()
                if text:
                    print("--- %s ---\n%s" % (name, text[-3000:]))
