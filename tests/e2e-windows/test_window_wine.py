"""The Windows build of the window, run under Wine on a private X server.
Wine's windows are X windows, so xdotool finds them by their titles and
types into them with real X keyboard events, as a person would.

The programs run from a tree installed from the build as the ZIP and the
installer lay it out, with no path to Qt's own folder, so a DLL or plugin
missing from what ships fails here.

Run by ctest with TARNVIK_BUILD (the build folder), TARNVIK_EXAMPLES,
WINEPREFIX and TARNVIK_SCREENSHOT (where to keep a picture of the window) in
the environment (tests/e2e-windows/CMakeLists.txt).
"""

import atexit
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import Desktop, wait_until  # noqa: E402

INSTALLED = tempfile.mkdtemp(prefix="tarnvik-installed-")
TARNVIK = os.path.join(INSTALLED, "tarnvik.exe")
TARNVIK_CLI = os.path.join(INSTALLED, "tarnvik-cli.exe")
EXAMPLES = os.environ["TARNVIK_EXAMPLES"]
SCREENSHOT = os.environ.get("TARNVIK_SCREENSHOT")
GAME_KEY = r"HKLM\Software\LucasArts Entertainment Company LLC\Rogue Squadron\v1.0"

desktop = None


def windows_path(path):
    """The name Wine's Z: drive gives a Linux path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def setUpModule():
    global desktop
    atexit.register(shutil.rmtree, INSTALLED, ignore_errors=True)
    subprocess.run(["cmake", "--install", os.environ["TARNVIK_BUILD"], "--prefix", INSTALLED],
                   check=True, stdout=subprocess.DEVNULL)
    signal.signal(signal.SIGTERM, _interrupt)
    desktop = Desktop()
    atexit.register(desktop.stop)
    desktop.__enter__()
    desktop.env.update({
        "WINEPREFIX": os.environ["WINEPREFIX"],
        "WINEDEBUG": "-all",
        # No menu entries or file associations in the desktop around the test.
        "WINEDLLOVERRIDES": "winemenubuilder.exe=d",
    })
    # Only what is installed beside the programs may serve them.
    desktop.env.pop("WINEPATH", None)
    # A Wine server left from an earlier program of this prefix keeps that
    # program's desktop, which is not this X server: windows started through
    # it never appear here.
    subprocess.run(["wineserver", "-k"], env=desktop.env, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=desktop.env, stderr=subprocess.DEVNULL)


def _interrupt(*_):
    raise KeyboardInterrupt


def tearDownModule():
    if desktop:
        desktop.stop()


def wine(*argv, **kwargs):
    return subprocess.run(["wine", *argv], env=desktop.env, check=True,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)


def xdotool(*argv):
    return subprocess.run(["xdotool", *argv], env=desktop.env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout.split()


def window_named(title, timeout=60):
    """The X window whose title is exactly `title`, once it is mapped."""
    pattern = "^" + title.replace(".", "\\.") + "$"
    return wait_until(lambda: xdotool("search", "--name", pattern)[-1:],
                      timeout, f"a window titled {title!r}")[0]


def visible_windows():
    return set(xdotool("search", "--onlyvisible", "--class", "tarnvik.exe"))


def geometry(window):
    values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window))
    return int(values["WIDTH"]), int(values["HEIGHT"])


def click(window, x, y):
    """Clicks at `x`, `y` in `window`. Without a window manager, Wine gives a
    window the keyboard only once it is clicked."""
    xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")


def press(*keys):
    for key in keys:
        xdotool("key", "--clearmodifiers", key)


def type_text(text):
    xdotool("type", "--delay", "20", text)


def file_dialog(before):
    """Wine's own file dialog that opened since `before`, as an X window. Its
    windows carry no title without a window manager, so it is told by being
    new and of a dialog's size."""
    def opened():
        return [w for w in visible_windows() - before if geometry(w)[0] >= 500]
    return wait_until(opened, 60, "the file dialog")[0]


def answer_file_dialog(before, name):
    """Writes `name` into the File name field of the dialog that opened and
    presses Enter."""
    dialog = file_dialog(before)
    _, height = geometry(dialog)
    click(dialog, 400, height - 43)
    press("End", "shift+Home")
    type_text(name)
    press("Return")


class WindowUnderWine(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tarnvik-wine-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def start(self, *arguments):
        log = open(os.path.join(self.work, "wine.log"), "wb")
        self.addCleanup(log.close)
        process = desktop.spawn(["wine", TARNVIK, *arguments], stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(desktop.end, process)
        return process

    def set_game_folder(self, folder, view):
        wine("reg", "add", GAME_KEY, "/v", "Install Path", "/t", "REG_SZ",
             "/d", windows_path(folder), "/f", view)
        self.addCleanup(lambda: subprocess.run(
            ["wine", "reg", "delete", GAME_KEY, "/f", view], env=desktop.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def save_readme(self):
        """Save As of the selected readme.txt through Wine's own save dialog;
        returns the file written, once it holds all 63 bytes."""
        before = visible_windows()
        press("ctrl+s")
        saved = os.path.join(self.work, "saved.txt")
        answer_file_dialog(before, windows_path(saved))
        wait_until(lambda: os.path.exists(saved) and os.path.getsize(saved) == 63, 30,
                   "the saved file")
        return saved

    def test_opens_the_archive_named_and_saves_a_file_as_stored(self):
        self.start(windows_path(os.path.join(EXAMPLES, "BUNDLE.000")))
        window = window_named("Tarnvik 1.0 - BUNDLE.000")
        if SCREENSHOT:
            subprocess.run(["import", "-window", window, SCREENSHOT], env=desktop.env, check=True)

        # Find the file, take it from the list, and Save As through Wine's
        # own save dialog.
        click(window, 300, 150)
        press("ctrl+f")
        type_text("readme.txt")
        press("Tab", "Down", "space")
        saved = self.save_readme()

        wine(TARNVIK_CLI, "extract", "-o", windows_path(os.path.join(self.work, "tool")),
             windows_path(os.path.join(EXAMPLES, "BUNDLE.000")))
        with open(saved, "rb") as window_bytes, \
                open(os.path.join(self.work, "tool", "readme.txt"), "rb") as tool_bytes:
            self.assertEqual(window_bytes.read(), tool_bytes.read())

    def test_after_an_open_the_keyboard_alone_reaches_and_saves_a_file(self):
        self.start(windows_path(os.path.join(EXAMPLES, "BUNDLE.000")))
        window = window_named("Tarnvik 1.0 - BUNDLE.000")
        # The status bar takes no keyboard focus itself: the click only gives
        # the window the keyboard, which the tree has on the archive's root.
        _, height = geometry(window)
        click(window, 60, height - 8)
        press("Tab")
        type_text("readme.txt")
        self.save_readme()

    def test_open_starts_in_the_folder_the_game_recorded(self):
        # The 64-bit view, and the one a 32-bit installer writes to.
        for view in ("/reg:64", "/reg:32"):
            with self.subTest(view=view):
                game = os.path.join(self.work, view.replace("/", "").replace(":", ""))
                os.makedirs(game)
                shutil.copy(os.path.join(EXAMPLES, "BUNDLE.000"), os.path.join(game, "BUNDLE.001"))
                self.set_game_folder(game, view)
                process = self.start()
                try:
                    window = window_named("Tarnvik 1.0")
                    click(window, 300, 150)
                    before = visible_windows()
                    press("ctrl+o")
                    answer_file_dialog(before, "BUNDLE.001")
                    window_named("Tarnvik 1.0 - BUNDLE.001")
                finally:
                    desktop.end(process)


if __name__ == "__main__":
    unittest.main(verbosity=2)
