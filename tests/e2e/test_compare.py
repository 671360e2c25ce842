"""File > Compare With... in the built window: the example Bundle compared
with a backup of it through the menus by keyboard and the real file dialog,
checked against what tarnvik-cli diff finds, and compared again after a
Replace...; a file that is no archive is a message. Shares the desktop and
helpers of test_window.py.
"""

import json
import os
import shutil
import subprocess
import unittest

import test_window
from desktop import wait_until
from test_window import BUNDLE, DATA_FILTER, SAMPLE, TARNVIK_CLI, WindowTest

ENTRY = "readme.txt"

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
    """Each kind of change tarnvik-cli diff finds between two Bundles, counted."""
    result = subprocess.run([TARNVIK_CLI, "diff", "--kind", "bundle", "--json", old, new],
                            capture_output=True, text=True, check=False)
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

    def compare_by_keyboard(self, path, shown=None):
        """File > Compare With... by its keys, the file chosen in its dialog,
        which shows the file `shown` first."""
        sr.point_at(self.window.archive_tree())
        alt_letter("f")
        wait_until(lambda: self.window._showing_item(
            sr.find(sr.find(self.window.frame, "menu bar"), "menu item", "File"),
            "Compare With..."), sr.TIMEOUT, "the File menu to open")
        letter("w")
        dialog = self.window.wait_top_level("dialog", "the dialog of Compare With...")
        self.assertEqual(dialog.get_name(), "Compare BUNDLE.000 with")
        if shown:
            wait_until(lambda: sr.find_all(dialog, name=shown, into_views=True), sr.TIMEOUT,
                       f"{shown} to show in the dialog")
        self.accept_file(dialog, path, "Open")

    def comparison_panel(self):
        texts = self.window.status_texts()
        return texts[3] if len(texts) > 3 else None

    def comparison_detail(self):
        return sr.children(sr.find(self.window.frame, "status bar"))[3].get_description()

    def replace_entry(self, new_file):
        """File > Replace... of the row of ENTRY, in place."""
        row = [cells[0] for cells in sr.table_rows(self.window.entries())].index(ENTRY)
        sr.click(sr.cell(self.window.entries(), row))
        wait_until(lambda: sr.selected_rows(self.window.entries()) == [row], sr.TIMEOUT,
                   "the row to be selected")
        self.window.menu("File", "Replace...")
        chooser = self.window.wait_top_level("dialog", "the file dialog")
        self.accept_file(chooser, new_file, "Open")
        dialog = self.window.wait_top_level("dialog", "the replace dialog")
        sr.do_action(sr.find(dialog, "push button", "Replace"), "Press")
        self.window.wait_closed(dialog, "the replace dialog")

    def change_of(self, name):
        table = self.window.entries()
        headers = list(sr.column_headers(table))
        change = headers.index("Change")
        for row, cells in enumerate(sr.table_rows(table)):
            if cells[0] == name:
                return cells[change], sr.cell(table, row).get_description()
        raise AssertionError(f"no row {name!r} in {sr.table_rows(table)}")

    def test_a_backup_compared_by_keyboard_and_again_after_a_replace(self):
        # A backup with the archive's own name and one entry of its own.
        ours = os.path.join(self.work, "ours.txt")
        with open(ours, "wb") as text:
            text.write(b"the entry as it was before\r\n")
        backup = self.archive + ".orig"
        subprocess.run([TARNVIK_CLI, "replace", "-o", backup, self.archive, f"{ENTRY}={ours}"],
                       check=True, capture_output=True)
        counts = diff_counts(self.archive, backup)
        self.assertEqual(counts["changed"], 1)
        self.compare_by_keyboard(backup, shown="BUNDLE.000.orig")
        wait_until(self.comparison_panel, sr.TIMEOUT, "the comparison to show")
        self.check_no_message_box()
        self.assertEqual(self.comparison_panel(),
                         f"Changed: {counts['changed']}, only in this archive: "
                         f"{counts['only-in-old']}, only in the other: {counts['only-in-new']}, "
                         f"moved: {counts['moved']}")
        self.assertEqual(self.comparison_detail(),
                         f"{self.comparison_panel()}\nCompared with {backup}")
        wait_until(lambda: "Change" in sr.column_headers(self.window.entries()), sr.TIMEOUT,
                   "the Change column")
        # In words for a screen reader as on screen.
        self.assertEqual(self.change_of(ENTRY), ("changed", "changed"))

        all_rows = len(sr.table_rows(self.window.entries()))
        self.window.menu("View", "Only Changes")
        wait_until(lambda: len(sr.table_rows(self.window.entries())) < all_rows, sr.TIMEOUT,
                   "the list to keep the changes alone")
        self.assertTrue(all(cells[-1] for cells in sr.table_rows(self.window.entries())))
        self.window.menu("View", "Only Changes")
        wait_until(lambda: len(sr.table_rows(self.window.entries())) == all_rows, sr.TIMEOUT,
                   "the list to show every row again")

        # The entry given the backup's bytes: compared again, no change.
        self.replace_entry(ours)
        wait_until(lambda: self.comparison_panel() == "No changes from BUNDLE.000.orig",
                   sr.TIMEOUT, "the comparison to be made again")
        self.check_no_message_box()
        self.assertEqual(self.change_of(ENTRY), ("", "replaced"))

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
        self.compare_by_keyboard(other)
        self.dismiss_warning(r"Cannot compare with .*notes/BUNDLE\.000")
        self.assertIsNone(self.comparison_panel())
        self.assertNotIn("Change", sr.column_headers(self.window.entries()))
        self.exit_program()


if __name__ == "__main__":
    unittest.main(verbosity=2)
