"""The built window opened from the command line and by a dropped file, its
find field, a folder row's double-click and the preview pane, driven through
AT-SPI and the X server's mouse and keyboard like the rest of the suite
(test_window.py, whose desktop and helpers this module shares).
"""

import fnmatch
import os
import shutil
import subprocess
import time
import unittest

import test_window
from desktop import wait_until
from test_window import BUNDLE, SAMPLE, Listing, WindowTest

DRAG_SOURCE = os.environ["TARNVIK_DRAG_SOURCE"]
NO_KIND = ("cannot tell the kind of '{}' from its name; give --kind bundle or --kind "
           "data.")

sr = None


def setUpModule():
    global sr
    test_window.setUpModule()
    sr = test_window.sr


def tearDownModule():
    test_window.tearDownModule()


def found_rows(listing, matches):
    """The rows a find shows: every entry whose name `matches`, in tree order,
    with its path as the fourth column."""
    rows, path = [], []
    for entry in listing.entries:
        del path[entry["depth"] - 1:]
        path.append(entry["name"])
        if matches(entry["name"]):
            rows.append(test_window._row(entry) + ("/".join(path),))
    return rows


class CommandLineTest(WindowTest):
    def test_an_archive_on_the_command_line_opens_at_start(self):
        for arguments, archive, kind in [((BUNDLE,), BUNDLE, "bundle"),
                                         (("--kind", "data", self.copy(SAMPLE, "sample.bin")),
                                          "sample.bin", "data")]:
            with self.subTest(arguments=arguments):
                self.start_program(*arguments)
                self.wait_panes()
                self.check_no_message_box()
                self.assertEqual(self.window.title(), "Tarnvik 1.0 - " + os.path.basename(archive))
                listing = Listing(os.path.join(self.work, archive) if kind == "data" else archive,
                                  kind)
                self.assertEqual(self.tree_nodes(), listing.tree())
                self.exit_program()

    def test_a_name_that_tells_no_kind_is_an_error_in_a_box(self):
        unnamed = self.copy(SAMPLE, "archive.bin")
        self.start_program(unnamed)
        alert = self.window.wait_top_level("alert", "a message box")
        self.assertEqual(alert.get_name(), "Tarnvik 1.0")
        texts = [label.get_name() for label in sr.find_all(alert, "label")]
        self.assertIn(NO_KIND.format(unnamed), texts)
        sr.do_action(sr.find(alert, "push button", "OK"), "Press")
        self.window.wait_closed(alert, "the message box")
        self.assertEqual(self.window.title(), "Tarnvik 1.0")
        self.exit_program()

    def test_version_and_help(self):
        for option, expected in [("--version", "tarnvik 1.0\n"), ("--help", "[ARCHIVE]")]:
            result = subprocess.run([test_window.TARNVIK, option], env=test_window.desktop.env,
                                    capture_output=True, text=True, timeout=sr.TIMEOUT)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn(expected, result.stdout)
        result = subprocess.run([test_window.TARNVIK, "--kind", "zip", BUNDLE],
                                env=test_window.desktop.env, capture_output=True, text=True,
                                timeout=sr.TIMEOUT)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--kind takes bundle or data, not 'zip'", result.stderr)
        self.exit_program()

    def copy(self, archive, name):
        target = os.path.join(self.work, name)
        shutil.copyfile(archive, target)
        return target


class DropTest(WindowTest):
    def test_a_file_dropped_on_the_window_opens(self):
        """A real drag and drop over XDND, from a small program standing in
        for a file manager, onto the window's logo screen."""
        source = test_window.desktop.spawn([DRAG_SOURCE, SAMPLE], env=dict(
            test_window.desktop.env, QT_QPA_PLATFORM="xcb"), stdout=self.log,
            stderr=subprocess.STDOUT)
        self.addCleanup(test_window.desktop.end, source)
        source_app = sr.find_application("tarnvik_drag_source")
        source_frame = wait_until(lambda: next(iter(sr.children(source_app)), None),
                                  sr.TIMEOUT, "the drag source's window")
        start = sr.center(source_frame)
        end = sr.center(sr.find(self.window.frame, "filler", "Tarnvik 1.0 logo"))
        sr.Atspi.generate_mouse_event(*start, "abs")
        sr.Atspi.generate_mouse_event(*start, "b1p")
        # The drag moves in steps, each given time for the two programs to
        # tell each other where it is.
        for step in range(1, 21):
            x = start[0] + (end[0] - start[0]) * step // 20
            y = start[1] + (end[1] - start[1]) * step // 20
            sr.Atspi.generate_mouse_event(x, y, "abs")
            time.sleep(0.05)
        sr.Atspi.generate_mouse_event(*end, "b1r")
        wait_until(lambda: self.window.title() == "Tarnvik 1.0 - SAMPLE.DAT", sr.TIMEOUT,
                   "the dropped archive to open")
        self.wait_panes()
        self.check_no_message_box()
        self.assertEqual(self.tree_nodes(), Listing(SAMPLE, "data").tree())
        self.exit_program()


class FindAndRowsTest(WindowTest):
    def setUp(self):
        super().setUp()
        self.listing = Listing(BUNDLE, "bundle")
        self.start_program(BUNDLE)
        self.wait_panes()

    def focus_window(self):
        """With no window manager, nothing gives the window the keyboard
        but a click into it."""
        sr.click(sr.find(self.window.frame, "status bar"))
        wait_until(lambda: sr.has_state(self.window.frame, sr.State.ACTIVE), sr.TIMEOUT,
                   "the window to be active")

    def test_find_filters_the_whole_archive_and_escape_goes_back(self):
        self.select_node("data")
        folder_rows = self.listing.children("data")
        wait_until(lambda: self.list_rows() == folder_rows, sr.TIMEOUT, "data's rows")
        self.focus_window()
        sr.control_key("f")
        field = wait_until(lambda: next(iter(sr.find_all(self.window.frame, "text", "Find",
                                                         only_showing=True)), None),
                           sr.TIMEOUT, "the find field")
        wait_until(lambda: sr.has_state(field, sr.State.FOCUSED), sr.TIMEOUT,
                   "the find field to have the keyboard")
        for pattern, matches in [
                ("L0", lambda name: "l0" in name.lower()),
                ("*.BMP", lambda name: fnmatch.fnmatchcase(name.lower(), "*.bmp")),
                ("track?.txt", lambda name: fnmatch.fnmatchcase(name, "track?.txt"))]:
            with self.subTest(pattern=pattern):
                expected = found_rows(self.listing, matches)
                self.assertTrue(expected)
                field.set_text_contents("")
                sr.type_text(pattern)
                self.window.wait_status(f"Found: {len(expected)}")
                entries = self.window.entries()
                self.assertEqual(list(sr.column_headers(entries)),
                                 ["Name", "Size", "Offset", "Path"])
                self.assertEqual(self.list_rows(), expected)
        sr.press_key("Escape")
        self.window.wait_status("Name: data")
        wait_until(lambda: self.list_rows() == folder_rows, sr.TIMEOUT,
                   "data's rows after Escape")
        self.assertFalse(sr.showing(field))
        self.exit_program()

    def test_a_double_click_on_a_folder_row_goes_into_it(self):
        self.select_node("data")
        wait_until(lambda: self.list_rows() == self.listing.children("data"), sr.TIMEOUT,
                   "data's rows")
        row = [name for name, _, _ in self.list_rows()].index("levels")
        x, y = sr.center(sr.cell(self.window.entries(), row))
        sr.Atspi.generate_mouse_event(x, y, "b1d")
        self.window.wait_status("Name: levels")
        levels = self.listing.children("data", "levels")
        wait_until(lambda: self.list_rows() == levels, sr.TIMEOUT, "the rows of levels")
        self.exit_program()

    def test_properties_of_a_row_hashes_its_stored_bytes(self):
        """Properties... from a file row's context menu, its SHA-256 against
        sha256sum of what the command-line tool extracts."""
        folder = ("data", "levels")
        self.select_node(*folder)
        rows = self.listing.children(*folder)
        wait_until(lambda: self.list_rows() == rows, sr.TIMEOUT, "the rows of levels")
        row, name = next((row, fields[0]) for row, fields in enumerate(rows) if fields[1])
        x, y = sr.center(sr.cell(self.window.entries(), row))
        sr.Atspi.generate_mouse_event(x, y, "b3c")
        # Qt leaves popup menus out of the accessible tree, so the item is
        # chosen by its mnemonic once the menu has had time to open.
        time.sleep(1)
        sr.Atspi.generate_keyboard_event(ord("r"), None, sr.Atspi.KeySynthType.SYM)
        dialog = wait_until(lambda: self.window.top_level("dialog", "Properties - " + name),
                            sr.TIMEOUT, "the Properties dialog")
        path = "/".join(folder + (name,))
        self.assertEqual(sr.find(dialog, "text", "Path").get_text(0, -1), path)
        self.assertEqual(sr.find(dialog, "text", "Size").get_text(0, -1), rows[row][1])
        self.assertEqual(sr.find(dialog, "text", "Offset").get_text(0, -1), rows[row][2])

        sr.do_action(sr.find(dialog, "push button", "Compute SHA-256"), "Press")
        field = sr.find(dialog, "text", "SHA-256")
        shown = wait_until(lambda: field.get_text(0, -1) or None, sr.TIMEOUT, "the hash")
        reference = os.path.join(self.work, "reference")
        subprocess.run([test_window.TARNVIK_CLI, "extract", "-o", reference, BUNDLE, path],
                       check=True, capture_output=True)
        expected = subprocess.run(["sha256sum", os.path.join(reference, path)], check=True,
                                  capture_output=True, text=True).stdout.split()[0]
        self.assertEqual(shown, expected)

        sr.do_action(sr.find(dialog, "push button", "Close"), "Press")
        self.window.wait_closed(dialog, "the Properties dialog")
        self.exit_program()

    def test_the_preview_pane_shows_picture_text_and_sound(self):
        # The whole tree is read while it has the room the pane takes.
        self.nodes = self.tree_nodes()
        self.window.menu("View", "Preview")
        info = wait_until(lambda: next(iter(sr.find_all(self.window.frame, name="Preview information",
                                                        only_showing=True)), None),
                          sr.TIMEOUT, "the preview pane")

        self.select_node("data", "levels", "l01.bmp")
        wait_until(lambda: info.get_description() == "Picture (BMP): 18 x 18, 24 bits",
                   sr.TIMEOUT, "the picture's information")
        picture = sr.find(self.window.frame, "image", "Picture")
        self.assertEqual(picture.get_description(), "18 x 18")

        self.select_node("readme.txt")
        wait_until(lambda: info.get_description() == "Text: 63 bytes", sr.TIMEOUT,
                   "the text's information")
        text = sr.find(self.window.frame, "text", "Text")
        self.assertTrue(sr.Atspi.Text.get_text(text, 0, -1).startswith(
            "Tarnvik sample Bundle archive."))

        self.select_node("sound", "tone.wav")
        length = sr.find(self.window.frame, name="Length")
        wait_until(lambda: length.get_description() == "Length: 0:00.249", sr.TIMEOUT,
                   "the sound's length")
        self.exit_program()


if __name__ == "__main__":
    unittest.main(verbosity=2)
