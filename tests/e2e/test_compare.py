"""File > Compare With... in the built window: the two examples compared
through the menus by keyboard and the real open dialog, checked against what
tarnvik-cli diff finds; a file that is no archive is a message. Shares the
desktop and helpers of test_window.py.
"""

import json
import os
import shutil
import subprocess
import unittest

import test_window
from desktop import wait_until
from test_window import BUNDLE, DATA_FILTER, SAMPLE, TARNVIK_CLI, WindowTest

sr = None


def setUpModule():
    global sr
    test_window.setUpModule()
    sr = test_window.sr


def tearDownModule():
    test_window.tearDownModule()


def alt_letter(letter):
    """Alt and a letter, as for a menu's mnemonic."""
    sr.Atspi.generate_keyboard_event(sr.ALT_MASK, None, sr.Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        sr.Atspi.generate_keyboard_event(ord(letter), None, sr.Atspi.KeySynthType.SYM)
    finally:
        sr.Atspi.generate_keyboard_event(sr.ALT_MASK, None, sr.Atspi.KeySynthType.UNLOCKMODIFIERS)


def letter(key):
    sr.Atspi.generate_keyboard_event(ord(key), None, sr.Atspi.KeySynthType.SYM)


def diff_counts(old, new):
    """Each kind of change tarnvik-cli diff finds, counted."""
    result = subprocess.run([TARNVIK_CLI, "diff", "--json", old, new], capture_output=True,
                            text=True, check=False)
    counts = {"changed": 0, "only-in-old": 0, "only-in-new": 0, "moved": 0}
    for line in result.stdout.splitlines():
        counts[json.loads(line)["change"]] += 1
    return counts


class CompareTest(WindowTest):
    def setUp(self):
        super().setUp()
        self.archive = os.path.join(self.work, "BUNDLE.000")
        shutil.copyfile(BUNDLE, self.archive)
        self.start_program(self.archive)
        self.wait_panes()
        # Expanding the tree leaves its root selected, and the list shows it.
        self.nodes = self.tree_nodes()
        self.window.wait_status("Name: BUNDLE.000")

    def compare_by_keyboard(self, path, filter_name):
        """File > Compare With... by its keys, the file chosen in the open
        dialog."""
        sr.point_at(self.window.archive_tree())
        alt_letter("f")
        wait_until(lambda: self.window._showing_item(
            sr.find(sr.find(self.window.frame, "menu bar"), "menu item", "File"),
            "Compare With..."), sr.TIMEOUT, "the File menu to open")
        letter("w")
        dialog = self.window.wait_top_level("dialog", "the open dialog")
        self.choose_filter(dialog, filter_name)
        self.accept_file(dialog, path, "Open")

    def comparison_panel(self):
        texts = self.window.status_texts()
        return texts[3] if len(texts) > 3 else None

    def change_of(self, name):
        table = self.window.entries()
        headers = list(sr.column_headers(table))
        change = headers.index("Change")
        for row, cells in enumerate(sr.table_rows(table)):
            if cells[0] == name:
                return cells[change], sr.cell(table, row).get_description()
        raise AssertionError(f"no row {name!r} in {sr.table_rows(table)}")

    def test_the_two_examples_compared_by_keyboard(self):
        counts = diff_counts(self.archive, SAMPLE)
        self.compare_by_keyboard(SAMPLE, DATA_FILTER)
        wait_until(self.comparison_panel, sr.TIMEOUT, "the comparison to show")
        self.check_no_message_box()
        self.assertEqual(self.comparison_panel(),
                         f"Changed: {counts['changed']}, only here: {counts['only-in-old']}, "
                         f"only in SAMPLE.DAT: {counts['only-in-new']}, moved: {counts['moved']}")
        wait_until(lambda: "Change" in sr.column_headers(self.window.entries()), sr.TIMEOUT,
                   "the Change column")
        # In words for a screen reader as on screen.
        self.assertEqual(self.change_of("readme.txt"), ("changed", "changed"))
        self.assertEqual(self.change_of("text/intro.txt"),
                         ("only in the other archive", "only in the other archive"))
        self.assertEqual(self.change_of("art")[0], "holds changes")

        all_rows = len(sr.table_rows(self.window.entries()))
        self.window.menu("View", "Only Changes")
        wait_until(lambda: len(sr.table_rows(self.window.entries())) <= all_rows, sr.TIMEOUT,
                   "the list to keep the changes alone")
        self.assertTrue(all(cells[-1] for cells in sr.table_rows(self.window.entries())))

        # Opening another archive ends the comparison.
        self.open_archive(SAMPLE, DATA_FILTER)
        wait_until(lambda: self.comparison_panel() is None, sr.TIMEOUT,
                   "the comparison to end")
        self.exit_program()

    def test_a_file_that_is_no_archive_is_a_message(self):
        other = os.path.join(self.work, "notes", "BUNDLE.000")
        os.mkdir(os.path.dirname(other))
        with open(other, "w", encoding="ascii") as notes:
            notes.write("not an archive\n")
        self.compare_by_keyboard(other, test_window.BUNDLE_FILTER)
        self.dismiss_warning(r"Cannot compare with .*notes/BUNDLE\.000")
        self.assertIsNone(self.comparison_panel())
        self.assertNotIn("Change", sr.column_headers(self.window.entries()))
        self.exit_program()


if __name__ == "__main__":
    unittest.main(verbosity=2)
