"""The Windows build of the window, run under Wine on a private X server.
Wine's windows are X windows, so xdotool finds them by their titles and
types into them with real X keyboard events, as a person would.

Run by ctest with TARNVIK (tarnvik.exe), TARNVIK_CLI (tarnvik-cli.exe),
TARNVIK_EXAMPLES, TARNVIK_QT_BINS (the folder of Qt's DLLs), WINEPREFIX and
TARNVIK_SCREENSHOT (where to keep a picture of the window) in the
environment (tests/e2e-windows/CMakeLists.txt).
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

TARNVIK = os.environ["TARNVIK"]
TARNVIK_CLI = os.environ["TARNVIK_CLI"]
EXAMPLES = os.environ["TARNVIK_EXAMPLES"]
SCREENSHOT = os.environ.get("TARNVIK_SCREENSHOT")
GAME_KEY = r"HKLM\Software\LucasArts Entertainment Company LLC\Rogue Squadron\v1.0"

desktop = None


def windows_path(path):
    """The name Wine's Z: drive gives a Linux path."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def setUpModule():
    global desktop
    signal.signal(signal.SIGTERM, _interrupt)
    desktop = Desktop()
    atexit.register(desktop.stop)
    desktop.__enter__()
    desktop.env.update({
        "WINEPREFIX": os.environ["WINEPREFIX"],
        "WINEDEBUG": "-all",
        "WINEPATH": windows_path(os.environ["TARNVIK_QT_BINS"]),
        # No menu entries or file associations in the desktop around the test.
        "WINEDLLOVERRIDES": "winemenubuilder.exe=d",
    })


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


def press(window, *keys):
    """Gives `window` the keyboard and presses `keys` as a person would."""
    xdotool("windowfocus", "--sync", window)
    for key in keys:
        xdotool("key", "--clearmodifiers", key)


def type_into(window, text):
    xdotool("windowfocus", "--sync", window)
    xdotool("type", "--delay", "20", text)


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

    def test_opens_the_archive_named_and_saves_a_file_as_stored(self):
        self.start(windows_path(os.path.join(EXAMPLES, "BUNDLE.000")))
        window = window_named("Tarnvik 1.0 - BUNDLE.000")
        if SCREENSHOT:
            subprocess.run(["import", "-window", window, SCREENSHOT], env=desktop.env, check=True)

        # Find the file, take it from the list, and Save As through Wine's
        # own save dialog.
        press(window, "ctrl+f")
        type_into(window, "readme.txt")
        press(window, "Tab", "Down", "ctrl+s")
        dialog = window_named("Save As")
        saved = os.path.join(self.work, "saved.txt")
        press(dialog, "ctrl+a")
        type_into(dialog, windows_path(saved))
        press(dialog, "Return")
        wait_until(lambda: os.path.exists(saved) and os.path.getsize(saved) == 63, 30,
                   "the saved file")

        wine(TARNVIK_CLI, "extract", "-o", windows_path(os.path.join(self.work, "tool")),
             windows_path(os.path.join(EXAMPLES, "BUNDLE.000")))
        with open(saved, "rb") as window_bytes, \
                open(os.path.join(self.work, "tool", "readme.txt"), "rb") as tool_bytes:
            self.assertEqual(window_bytes.read(), tool_bytes.read())

    def test_open_starts_in_the_folder_the_game_recorded(self):
        # The 64-bit view, and the one a 32-bit installer writes to.
        for view in ("/reg:64", "/reg:32"):
            with self.subTest(view=view):
                game = os.path.join(self.work, view.strip("/:"))
                os.makedirs(game)
                shutil.copy(os.path.join(EXAMPLES, "BUNDLE.000"), os.path.join(game, "BUNDLE.001"))
                self.set_game_folder(game, view)
                process = self.start()
                window = window_named("Tarnvik 1.0")
                press(window, "ctrl+o")
                dialog = window_named("Open")
                type_into(dialog, "BUNDLE.001")
                press(dialog, "Return")
                window_named("Tarnvik 1.0 - BUNDLE.001")
                desktop.end(process)


if __name__ == "__main__":
    unittest.main(verbosity=2)
