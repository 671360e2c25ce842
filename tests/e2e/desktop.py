"""A private desktop for the end-to-end suite: an X server, a session bus and
the accessibility bus, all started here and all stopped again, whatever
happens in between.

Every process is started as the leader of a session of its own, so that it
and whatever it starts (the accessibility bus launcher starts a bus daemon and
the registry) can be found again by session id and ended together.
"""

import ctypes
import os
import select
import signal
import subprocess
import tempfile
import time

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36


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
    """{pid: parent pid} of every live process in one of `session_ids`."""
    members = {}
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
            members[int(entry)] = int(fields[1])
    return members


def _end_with_parent():
    """In a started child: ends it when this process ends, however that
    happens, so that nothing outlives a test run that was killed."""
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _adopt_orphans():
    """Makes this process the one that orphans among its descendants are
    handed to, instead of init, so that it can reap them itself: init is not
    always a process that reaps."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_CHILD_SUBREAPER)")


def _reap_orphans(keep):
    """Reaps the ended children of this process but those in `keep`."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in keep:
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        if fields[0] == b"Z" and int(fields[1]) == os.getpid():
            try:
                os.waitpid(int(entry), 0)
            except ChildProcessError:
                pass


def _gone(pid):
    """Whether `pid` has ended and been reaped by its parent."""
    return not os.path.exists(f"/proc/{pid}")


class Desktop:
    """Xvfb, a session bus and the accessibility bus with accessibility
    switched on, in a temporary home. Use as a context manager."""

    def __init__(self):
        self._sessions = []
        self._processes = {}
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
        process = subprocess.Popen(argv, start_new_session=True, preexec_fn=_end_with_parent,
                                   **kwargs)
        self._sessions.append(process.pid)
        self._processes[process.pid] = process
        return process

    def end(self, process, grace=5):
        """Ends one spawned process with everything it started."""
        self._end_sessions([process.pid], grace)

    def stop(self):
        # Newest first: the program before the buses, the buses before X.
        for sid in reversed(list(self._sessions)):
            self._end_sessions([sid], grace=5)
        for folder in (self._home, self._runtime):
            if folder:
                folder.cleanup()
        self._home = self._runtime = None

    @property
    def home(self):
        return self._home.name

    def _end_sessions(self, session_ids, grace):
        """Ends every process of these sessions, children before their
        parents, so that each is reaped by a parent still there to do it
        rather than left behind as a zombie."""
        sessions = set(session_ids)
        deadline = time.monotonic() + grace
        while members := _sessions_members(sessions):
            parents = set(members.values())
            leaves = [pid for pid in members if pid not in parents]
            signum = signal.SIGTERM if time.monotonic() < deadline else signal.SIGKILL
            for pid in leaves:
                try:
                    os.kill(pid, signum)
                except ProcessLookupError:
                    pass
            for pid in leaves:
                if pid in self._processes:
                    self._processes.pop(pid).wait()
            level_deadline = time.monotonic() + 1
            while not all(map(_gone, leaves)) and time.monotonic() < level_deadline:
                _reap_orphans(self._processes)
                time.sleep(0.02)
        _reap_orphans(self._processes)
        for sid in session_ids:
            if sid in self._sessions:
                self._sessions.remove(sid)
            process = self._processes.pop(sid, None)
            if process:
                process.wait()

    def _start(self):
        _adopt_orphans()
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
        # A sanitized build reads its options from the environment.
        self.env.update({name: value for name, value in os.environ.items()
                         if name.startswith(("ASAN_", "LSAN_", "UBSAN_"))})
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
        # Asked before it owns its name, the session bus would start a second
        # launcher of its own.
        wait_until(lambda: "boolean true" in self._dbus_send(
            "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"),
            20, "the accessibility bus launcher to come up")
        # What a screen reader does when it starts: tell every application
        # that assistive technology is listening.
        wait_until(lambda: self._dbus_send(
            "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
            "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"),
            20, "the accessibility bus to switch accessibility on")

    def _dbus_send(self, destination, path, method, *args):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", f"--dest={destination}", path, method,
             *args], env=self.env, capture_output=True, text=True, timeout=10)
        return result.stdout if result.returncode == 0 else ""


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
