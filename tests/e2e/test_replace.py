"""Replace... in the built window: an entry of an archive replaced through the
File menu and its real dialogs, and by a file dropped from another program
onto the entry's row, checked against what tarnvik-cli reads from the
archive written. Shares the desktop and helpers of test_window.py.
"""

import filecmp
import os
import shutil
import subprocess
import unittest

import test_open_find
import test_window
from desktop import wait_until
from test_open_find import DRAG_SOURCE, drag
from test_window import BUNDLE, TARNVIK_CLI, Listing, WindowTest

sr = None
FOLDER = "sound"
ENTRY = "tone.wav"


def setUpModule():
    global sr
    test_window.setUpModule()
    sr = test_open_find.sr = test_window.sr


def tearDownModule():
    test_window.tearDownModule()


class ReplaceTest(WindowTest):
    def setUp(self):
        super().setUp()
        self.archive = os.path.join(self.work, "BUNDLE.000")
        shutil.copyfile(BUNDLE, self.archive)
        self.new_file = os.path.join(self.work, "edited.wav")
        with open(self.new_file, "wb") as new:
            new.write(b"RIFF edited, and longer than it was " * 100)
        self.listing = Listing(self.archive, "bundle")
        self.start_program(self.archive)
        self.wait_panes()
        self.select_node(FOLDER)
        self.rows = [name for name, _, _ in self.listing.children(FOLDER)]
        wait_until(lambda: len(self.list_rows()) == len(self.rows), sr.TIMEOUT, "the rows")
        self.row = self.rows.index(ENTRY)

    def entry_bytes(self, archive):
        out = os.path.join(self.work, "check")
        shutil.rmtree(out, ignore_errors=True)
        subprocess.run([TARNVIK_CLI, "extract", "--kind", "bundle", "-o", out, archive,
                        f"{FOLDER}/{ENTRY}"],
                       check=True, capture_output=True)
        with open(os.path.join(out, FOLDER, ENTRY), "rb") as entry:
            return entry.read()

    def new_bytes(self):
        with open(self.new_file, "rb") as new:
            return new.read()

    def answer_replace_dialog(self, choice):
        """Checks the question and the backup it names, and answers it."""
        dialog = self.window.wait_top_level("dialog", "the replace dialog")
        texts = [label.get_name() for label in sr.find_all(dialog, "label")]
        self.assertIn(f"Replace {ENTRY} in {self.archive} with {self.new_file}?", texts)
        in_place = sr.find(dialog, "radio button",
                           f"In place, keeping a backup at {self.archive}.orig")
        self.assertTrue(sr.has_state(in_place, sr.State.CHECKED))
        if choice != "in place":
            sr.click(sr.find(dialog, "radio button", "Into a copy (choose where next)"))
        sr.do_action(sr.find(dialog, "push button", "Replace"), "Press")
        self.window.wait_closed(dialog, "the replace dialog")

    def wait_marked(self, selected):
        """The window shows the archive written where the user was, with the
        rows selected as they were and the entry's marked as replaced."""
        def marked():
            table = self.window.entries()
            return (self.list_rows()[self.row][0] == ENTRY
                    and sr.selected_rows(table) == selected
                    and sr.cell(table, self.row).get_description() == "replaced")
        wait_until(marked, sr.TIMEOUT, "the replaced row to be marked, the selection as it was")

    def test_file_replace_in_place_keeps_a_backup(self):
        original = self.entry_bytes(self.archive)
        sr.click(sr.cell(self.window.entries(), self.row))
        wait_until(lambda: sr.selected_rows(self.window.entries()) == [self.row], sr.TIMEOUT,
                   "the row to be selected")
        self.window.menu("File", "Replace...")
        chooser = self.window.wait_top_level("dialog", "the file dialog")
        self.accept_file(chooser, self.new_file, "Open")
        self.answer_replace_dialog("in place")
        self.wait_marked([self.row])
        self.check_no_message_box()
        self.assertEqual(self.entry_bytes(self.archive), self.new_bytes())
        self.assertTrue(filecmp.cmp(self.archive + ".orig", BUNDLE, shallow=False))
        self.assertEqual(self.entry_bytes(self.archive + ".orig"), original)
        self.assertEqual(self.window.title(), "Tarnvik 1.0 - BUNDLE.000")
        self.exit_program()

    def test_a_file_dropped_on_a_row_replaces_it_in_a_copy(self):
        source = test_window.desktop.spawn([DRAG_SOURCE, self.new_file], env=dict(
            test_window.desktop.env, QT_QPA_PLATFORM="xcb"), stdout=self.log,
            stderr=subprocess.STDOUT)
        self.addCleanup(test_window.desktop.end, source)
        source_app = sr.find_application("tarnvik_drag_source")
        source_frame = wait_until(lambda: next(iter(sr.children(source_app)), None),
                                  sr.TIMEOUT, "the drag source's window")
        drag(sr.center(source_frame), sr.center(sr.cell(self.window.entries(), self.row)))
        self.answer_replace_dialog("copy")
        save = self.window.wait_top_level("dialog", "the save dialog")
        copy = os.path.join(self.work, "copy", "BUNDLE.000")
        os.mkdir(os.path.dirname(copy))
        self.accept_file(save, copy, "Save")
        wait_until(lambda: os.path.exists(copy), sr.TIMEOUT, "the copy to be written")
        self.wait_marked([])
        self.check_no_message_box()
        self.assertEqual(self.entry_bytes(copy), self.new_bytes())
        self.assertTrue(filecmp.cmp(self.archive, BUNDLE, shallow=False))
        self.assertFalse(os.path.exists(self.archive + ".orig"))
        self.exit_program()


if __name__ == "__main__":
    unittest.main(verbosity=2)
