"""A private desktop for the end-to-end suite: an X server, a session bus and
the accessibility bus, all started here and all stopped again, whatever
happens in between.

Every process is started as the leader of a session of its own, so that it
and whatever it starts (the accessibility bus launcher starts a bus daemon and
the registry) can be found again by session id and ended together.
"""

import os
import select
import signal
import subprocess
import tempfile
import time

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def wait_until(condition, timeout, what):
    """Polls `condition` until it returns something true and returns that;
    raises AssertionError naming `what` when `timeout` seconds pass first."""
    deadline = time.monotonic() + timeout
    delay = 0.02
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(delay)
        delay = min(delay * 1.5, 0.25)


def _sessions_members(session_ids):
    """Process ids of every live process in one of `session_ids`."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        # After the name: state, ppid, pgrp, session, ...
        if fields[0] != b"Z" and int(fields[3]) in session_ids:
            members.append(int(entry))
    return members


class Desktop:
    """Xvfb, a session bus and the accessibility bus with accessibility
    switched on, in a temporary home. Use as a context manager."""

    def __init__(self):
        self._sessions = []
        self._home = None
        self._runtime = None
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def spawn(self, argv, **kwargs):
        """Starts `argv` in the desktop's environment as a session of its own
        that stop() ends, and returns its Popen."""
        kwargs.setdefault("env", self.env)
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self._sessions.append(process.pid)
        return process

    def end(self, process, grace=5):
        """Ends one spawned process with everything it started."""
        self._end_sessions([process.pid], grace)
        process.wait()

    def stop(self):
        # Newest first: the program before the buses, the buses before X.
        self._end_sessions(list(reversed(self._sessions)), grace=5)
        self._sessions.clear()
        for folder in (self._home, self._runtime):
            if folder:
                folder.cleanup()
        self._home = self._runtime = None

    @property
    def home(self):
        return self._home.name

    def _end_sessions(self, session_ids, grace):
        for sid in session_ids:
            self._signal(sid, signal.SIGTERM)
        deadline = time.monotonic() + grace
        while _sessions_members(set(session_ids)) and time.monotonic() < deadline:
            time.sleep(0.05)
        for pid in _sessions_members(set(session_ids)):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for sid in session_ids:
            if sid in self._sessions:
                self._sessions.remove(sid)

    @staticmethod
    def _signal(sid, signum):
        for pid in _sessions_members({sid}):
            try:
                os.kill(pid, signum)
            except ProcessLookupError:
                pass

    def _start(self):
        self._home = tempfile.TemporaryDirectory(prefix="tarnvik-e2e-home-")
        self._runtime = tempfile.TemporaryDirectory(prefix="tarnvik-e2e-run-")
        home = self._home.name
        runtime = self._runtime.name
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "LANG": "C.UTF-8",
            # Settings the accessibility bus keeps stay in memory, not in
            # the home folder.
            "GSETTINGS_BACKEND": "memory",
        }
        self._start_x()
        self._start_session_bus()
        self._start_accessibility_bus()

    def _start_x(self):
        read_end, write_end = os.pipe()
        try:
            self.spawn(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            display = _read_line(read_end, 20, "Xvfb to report its display number")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.env["DISPLAY"] = ":" + display

    def _start_session_bus(self):
        read_end, write_end = os.pipe()
        try:
            self.spawn(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                 f"--print-address={write_end}"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            address = _read_line(read_end, 20, "the session bus to report its address")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_accessibility_bus(self):
        self.spawn([AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # What a screen reader does when it starts: tell every application
        # that assistive technology is listening.
        wait_until(lambda: self._dbus_send(
            "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
            "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"),
            20, "the accessibility bus to come up")

    def _dbus_send(self, destination, path, method, *args):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", f"--dest={destination}", path, method,
             *args], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            timeout=10)
        return result.returncode == 0


def _read_line(fd, timeout, what):
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        chunk = os.read(fd, 4096)
        if not chunk:
            raise AssertionError(f"gave up waiting for {what}: the process ended")
        data += chunk
    return data.decode().strip()
