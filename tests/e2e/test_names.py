"""Names an archive's author chose, in the built window: an entry named as a
picture to load, whose file is a fifo that would hold a reader for ever, one
with line feeds, one of markup, in an archive whose own name holds markup,
placeholders, a line feed and a title's modified mark. The title and the
status bar read them as text, control characters as the command-line tool
writes them, and the window keeps answering. Files a find turns up in
folders of such names are saved as the command-line tool extracts them.
Shares the desktop and helpers of test_window.py.
"""

import filecmp
import os
import re
import subprocess
import unittest

import test_window
from desktop import wait_until
from test_window import TARNVIK_CLI, WindowTest, files_below

MAKE_BUNDLE = os.environ["TARNVIK_MAKE_BUNDLE"]

sr = None


def setUpModule():
    global sr
    test_window.setUpModule()
    sr = test_window.sr


def tearDownModule():
    test_window.tearDownModule()


class HostileNamesTest(WindowTest):
    def setUp(self):
        super().setUp()
        self.fifo = os.path.join(self.work, "fifo")
        os.mkfifo(self.fifo)
        # Run before the program is ended: a window stuck reading the fifo
        # must be able to end.
        self.addCleanup(self.remove_fifo)

    def remove_fifo(self):
        """Takes the fifo away, and lets a reader waiting on it go with
        nothing read."""
        try:
            writer = os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:
            writer = None  # nothing is reading it
        os.unlink(self.fifo)
        if writer is not None:
            os.close(writer)

    def select_entry(self, name):
        """Selects the file `name` of the root through the tree's selection,
        as assistive technology can."""
        if not self.nodes:
            self.nodes = self.tree_nodes()
        rows = [row for row, (depth, cell) in enumerate(self.nodes) if depth == 1 and cell == name]
        self.assertTrue(rows, f"no entry {name!r} in the tree: {self.nodes}")
        sr.Atspi.Table.add_row_selection(self.window.archive_tree(), rows[0])

    def test_names_read_as_text_and_the_window_answers(self):
        picture = f"<img src={self.fifo}>"
        entries = [(picture, picture),
                   ("evil.txt\n\n.exe", "evil.txt\\x0A\\x0A.exe"),
                   ("<b>bold</b>.txt", "<b>bold</b>.txt")]
        archive = os.path.join(self.work, "<h1>F%2x%1 &amp;\n[*].000")
        subprocess.run([MAKE_BUNDLE, archive] + ["\\" + name for name, _ in entries], check=True)

        self.start_program("--kind", "bundle", archive)
        self.wait_panes()
        wait_until(lambda: self.window.title() == "Tarnvik 1.0 - <h1>F%2x%1 &amp;\\x0A[*].000",
                   sr.TIMEOUT, "the title to name the archive as it is")
        for name, shown in entries:
            with self.subTest(entry=shown):
                self.select_entry(name)
                try:
                    self.window.wait_status("Name: " + shown)
                except sr.GLib.Error as error:
                    self.fail(f"the window stopped answering once {shown!r} was selected: {error}")
        self.exit_program()


class SaveFoundTest(WindowTest):
    # Folders of names no file system takes as they are, one longer than a
    # file name can be once written as UTF-8, and names that clash: the same
    # name twice, and two that differ only in case.
    PATHS = [b"\\readme.txt", b"\\data\\file98.bin", b"\\data\\FILE98.BIN",
             b"\\data\\file98.bin", b"\\data\\levels\\file98.bin", b"\\sound\\file98.bin",
             b"\\..\\file98.bin", b"\\a/b\\file98.bin", b"\\" + b"\xc9" * 150 + b"\\file98.bin"]

    def test_found_files_are_saved_under_their_paths_as_the_tool_extracts_them(self):
        archive = os.path.join(self.work, "BUNDLE.000")
        subprocess.run([MAKE_BUNDLE, archive.encode()] + self.PATHS, check=True)
        self.start_program(archive)
        self.wait_panes()
        self.window.menu("Edit", "Find...")
        field = wait_until(lambda: next(iter(sr.find_all(self.window.frame, "text", "Find",
                                                         only_showing=True)), None),
                           sr.TIMEOUT, "the find field")
        wait_until(lambda: sr.has_state(field, sr.State.FOCUSED), sr.TIMEOUT,
                   "the find field to have the keyboard")
        sr.type_text("file98")
        self.window.wait_status("Found: 8")
        table = self.window.entries()
        sr.click(sr.cell(table, 0))
        sr.control_key("a")
        wait_until(lambda: sr.selected_rows(table) == list(range(8)), sr.TIMEOUT,
                   "every row found to be selected")

        out = os.path.join(self.work, "out")
        os.mkdir(out)
        self.window.menu("File", "Save As...")
        dialog = self.window.wait_top_level("dialog", "the folder dialog")
        self.assertEqual(dialog.get_name(), "Save to folder")
        self.accept_file(dialog, out, "Choose", label="Directory:")
        # The report names each renamed entry by its path in the archive.
        self.dismiss_warning(re.escape(f"data/file98.bin as {out}/data/file98~2.bin"))

        reference = os.path.join(self.work, "reference")
        subprocess.run([TARNVIK_CLI, "extract", "-o", reference, archive], check=True,
                       capture_output=True)
        expected = [path for path in files_below(reference) if path != "readme.txt"]
        self.assertEqual(files_below(out), expected)
        for path in expected:
            self.assertTrue(filecmp.cmp(os.path.join(out, path), os.path.join(reference, path),
                                        shallow=False), f"{path} differs")
        self.assertEqual(sorted(os.listdir(self.work)),
                         ["BUNDLE.000", "out", "reference", "stderr.txt"])
        self.exit_program()


if __name__ == "__main__":
    unittest.main(verbosity=2)
