"""Names an archive's author chose, in the built window: an entry named as a
picture to load, whose file is a fifo that would hold a reader for ever, one
with line feeds, one of markup, in an archive whose own name holds markup,
placeholders, a line feed and a title's modified mark. The title and the
status bar read them as text, control characters as the command-line tool
writes them, and the window keeps answering. Shares the desktop and helpers
of test_window.py.
"""

import os
import subprocess
import unittest

import test_window
from desktop import wait_until
from test_window import WindowTest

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


if __name__ == "__main__":
    unittest.main(verbosity=2)
