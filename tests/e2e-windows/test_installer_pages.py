"""The installer's pages under Wine, in a new prefix on a private X server, as
a person goes through them: on a system in English, German, French and in a
language the installer does not speak, it shows its welcome page with the
program's picture, the MIT licence without asking for an agreement, and its
components with their whole names and their descriptions, all in the
system's language (English for the last), under the program's own name
rather than NSIS's. Cancelled on the components page, it installs nothing.

Wine's controls are no X windows, so the pages are read through
tarnvik_window_texts; keys and the mouse are real X events (xdotool).

Run by ctest with TARNVIK_INSTALLER, TARNVIK_WINDOW_TEXTS, TARNVIK_PICTURE
(the welcome page's picture as built in) and TARNVIK_VERSION in the
environment (tests/e2e-windows/CMakeLists.txt). Exits with 77, skipped, when
the installer was not made.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from desktop import Desktop, wait_until  # noqa: E402

INSTALLER = os.environ["TARNVIK_INSTALLER"]
WINDOW_TEXTS = os.environ["TARNVIK_WINDOW_TEXTS"]
PICTURE = os.environ["TARNVIK_PICTURE"]
VERSION = os.environ["TARNVIK_VERSION"]
NAME = f"Tarnvik {VERSION}"


@dataclass
class Language:
    name: str
    locale: str
    title: str
    welcome: str  # part of the welcome page's text
    next_button: str
    claim: str  # the name of the choice to open the archives on a double-click
    program_description: str  # parts of the components' descriptions
    claim_description: str


ENGLISH = dict(title=f"{NAME} Setup", welcome="shows the archives of the game Rogue Squadron",
               next_button="&Next >", claim="Open on double-click",
               program_description="a Start menu entry",
               claim_description="opens .dat and .000-.009 files on a double-click")

LANGUAGES = [
    Language("English", "en_US", **ENGLISH),
    Language("German", "de_DE", title=f"Installation von {NAME}",
             welcome="das die Archive des Spiels Rogue Squadron zeigt", next_button="&Weiter >",
             claim="Per Doppelklick öffnen", program_description="Eintrag im Startmenü",
             claim_description="öffnet .dat- und .000-.009-Dateien per Doppelklick"),
    Language("French", "fr_FR", title=f"Installation de {NAME}",
             welcome="qui affiche les archives du jeu Rogue Squadron", next_button="&Suivant >",
             claim="Ouvrir d'un double-clic", program_description="une entrée du menu Démarrer",
             claim_description="ouvre les fichiers .dat et .000 à .009 d'un double-clic"),
    Language("Spanish, which it does not speak", "es_ES", **ENGLISH),
]

desktop = None
work = None


def setUpModule():
    global desktop, work
    work = tempfile.mkdtemp(prefix="tarnvik-installer-pages-")
    unittest.addModuleCleanup(shutil.rmtree, work, ignore_errors=True)
    desktop = Desktop()
    desktop.__enter__()
    unittest.addModuleCleanup(desktop.stop)
    desktop.env.update({
        "WINEPREFIX": os.path.join(work, "prefix"),
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": "winemenubuilder.exe=d",
        # Wine takes the system's language from the C library's locale,
        # which must exist for that; the languages are made here rather than
        # asked of the machine.
        "LOCPATH": os.path.join(work, "locales"),
    })
    os.mkdir(os.path.join(work, "locales"))
    for language in LANGUAGES:
        subprocess.run(["localedef", "-i", language.locale, "-f", "UTF-8",
                        os.path.join(work, "locales", language.locale + ".UTF-8")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    unittest.addModuleCleanup(subprocess.run, ["wineserver", "-k"], env=desktop.env,
                              stderr=subprocess.DEVNULL)
    subprocess.run(["wineboot", "--init"], env=desktop.env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=desktop.env)


def xdotool(*argv):
    return subprocess.run(["xdotool", *argv], env=desktop.env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout.split()


@dataclass
class Item:
    text: str
    x: int
    y: int
    whole: bool


@dataclass
class Page:
    controls: list  # (class, text)
    items: list  # Item
    tree_corner: tuple = None  # (x, y) on the screen

    def texts(self):
        return [text for _, text in self.controls]

    def shows(self, part):
        return any(part in text for text in self.texts())


class InstallerPages(unittest.TestCase):
    def read_page(self, title):
        """What the window titled `title` shows, or None while there is
        none."""
        result = subprocess.run(["wine", WINDOW_TEXTS, title], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if result.returncode != 0:
            return None
        page = Page([], [])
        for line in result.stdout.decode("utf-8").splitlines():
            kind, *fields = line.split("\t")
            if kind == "control":
                page.controls.append((fields[0], fields[1].replace("\\n", "\n")))
            elif kind == "tree":
                page.tree_corner = tuple(map(int, fields[0].split(",")))
            elif kind == "item":
                x, y = fields[1].split(",")
                page.items.append(Item(fields[0], int(x), int(y), fields[2] == "whole"))
        return page

    def wait_for_page(self, title, part):
        last = None

        def read():
            nonlocal last
            last = self.read_page(title)
            return last and last.shows(part) and last
        try:
            return wait_until(read, 90, f"a page showing {part!r} in the window {title!r}")
        except AssertionError as error:
            shown = last.texts() if last else "no such window"
            raise AssertionError(f"{error}; it shows {shown}") from None

    def press(self, title, key):
        window = wait_until(lambda: xdotool("search", "--name", "^" + title.replace(".", "\\."))
                            [-1:], 30, f"the X window {title!r}")[0]
        xdotool("key", "--window", window, key)

    def hover(self, title, page, item, part):
        """Moves the pointer onto `item` until the page shows `part`. Under
        Wine the tree notices a pointer only as it comes in from elsewhere
        in the window, so each try brings it from just above the tree."""
        x, y = page.tree_corner

        def moved_and_read():
            xdotool("mousemove", str(x + 8), str(y - 8), "sleep", "0.2",
                    "mousemove", str(item.x), str(item.y))
            shown = self.read_page(title)
            return shown and shown.shows(part) and shown
        return wait_until(moved_and_read, 60, f"{part!r} with the pointer on {item.text!r}")

    def test_pages_in_the_systems_language(self):
        with open(PICTURE, "rb") as file:
            picture = file.read()
        users = os.path.join(desktop.env["WINEPREFIX"], "drive_c", "users")
        for language in LANGUAGES:
            with self.subTest(language.name):
                self.env = dict(desktop.env, LANG=language.locale + ".UTF-8")
                installer = desktop.spawn(["wine", INSTALLER], env=self.env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    self.go_through_pages(language, picture)
                    self.press(language.title, "Escape")
                    installer.wait(60)
                finally:
                    desktop.end(installer)
                subprocess.run(["wineserver", "-w"], env=self.env)
                installed = glob.glob(os.path.join(users, "*", "AppData", "Local", "Programs",
                                                   "Tarnvik"))
                self.assertEqual(installed, [], "cancelled, the installer left a folder")

    def go_through_pages(self, language, picture):
        title = language.title
        welcome = self.wait_for_page(title, language.welcome)
        self.assertIn(language.next_button, welcome.texts())
        # The Modern UI unpacks the welcome page's picture before it shows
        # the page.
        unpacked = glob.glob(os.path.join(self.env["WINEPREFIX"], "drive_c", "users", "*",
                                          "**", "modern-wizard.bmp"), recursive=True)
        self.assertTrue(unpacked, "no picture on the welcome page")
        for path in unpacked:
            with open(path, "rb") as file:
                self.assertEqual(file.read(), picture, "the welcome page shows another picture")

        self.press(title, "Return")
        licence = self.wait_for_page(title, "Permission is hereby granted")
        self.assertTrue(licence.shows("MIT License"))
        # Paragraphs come whole, for the page to wrap them at its own width.
        self.assertTrue(licence.shows("obtaining a copy of this software"))
        # Nothing to agree to: the page goes on with Next.
        self.assertIn(language.next_button, licence.texts())
        self.assertIn(NAME, [text.strip() for text in licence.texts()])
        self.assertFalse(licence.shows("Nullsoft"), licence.texts())

        self.press(title, "Return")
        self.wait_for_page(title, r"AppData\Local\Programs\Tarnvik")
        self.press(title, "Return")
        components = wait_until(lambda: (page := self.read_page(title)) and page.items and page,
                                60, "the components page")
        self.assertEqual([item.text for item in components.items], ["Tarnvik", language.claim])
        for item in components.items:
            self.assertTrue(item.whole, f"{item.text!r} is cut off")
        for item, description in zip(components.items,
                                     [language.program_description, language.claim_description]):
            self.hover(title, components, item, description)


if __name__ == "__main__":
    if not os.path.isfile(INSTALLER):
        print(f"no installer at {INSTALLER}", file=sys.stderr)
        sys.exit(77)
    unittest.main()
