"""The built window driven as a person drives it, checked by what a screen
reader sees: the program runs as its own process on a private X server, with
its real file dialogs, and is reached only through AT-SPI and the X server's
mouse and keyboard.

Run by ctest with TARNVIK, TARNVIK_CLI and TARNVIK_EXAMPLES in the
environment (tests/e2e/CMakeLists.txt).
"""

import atexit
import filecmp
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from desktop import Desktop, wait_until

TARNVIK = os.environ["TARNVIK"]
TARNVIK_CLI = os.environ["TARNVIK_CLI"]
EXAMPLES = os.environ["TARNVIK_EXAMPLES"]
BUNDLE = os.path.join(EXAMPLES, "BUNDLE.000")
SAMPLE = os.path.join(EXAMPLES, "SAMPLE.DAT")

BUNDLE_FILTER = "Bundle file (Bundle.00?)"
DATA_FILTER = "Data file (*.dat)"
ANY_FILTER = "Any file (*.*)"
READER_OF_FILTER = {BUNDLE_FILTER: "bundle", DATA_FILTER: "data", ANY_FILTER: None}

desktop = None
sr = None  # the screen_reader module, imported once the desktop is up


def setUpModule():
    global desktop, sr
    # A run that is stopped still stops what it started: unittest lets an
    # interrupt through where it would take an exit for a failing test.
    signal.signal(signal.SIGTERM, _interrupt)
    desktop = Desktop()
    atexit.register(desktop.stop)
    desktop.__enter__()
    os.environ.update({key: desktop.env[key] for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
    import screen_reader
    sr = screen_reader


def _interrupt(*_):
    raise KeyboardInterrupt


def tearDownModule():
    if desktop:
        desktop.stop()


class Listing:
    """`tarnvik-cli list --json` of an archive: the reference for the window."""

    def __init__(self, archive, kind):
        result = subprocess.run([TARNVIK_CLI, "list", "--json", "--kind", kind, archive],
                                capture_output=True, text=True, check=False)
        # Refused whole: the file cannot be an archive of that kind.
        self.refused = result.stderr.removeprefix("tarnvik-cli: ").strip() \
            if result.returncode == 2 and " is not a " in result.stderr else None
        if result.returncode not in (0, 1) and not self.refused:
            raise AssertionError(f"tarnvik-cli list failed: {result.stderr}")
        self.incomplete = "ends early" in result.stderr
        self.entries = [json.loads(line) for line in result.stdout.splitlines()]
        self.root = os.path.basename(archive)

    def tree(self):
        """(depth, name) of every node in pre-order, the root at depth 0."""
        return [(0, self.root)] + [(entry["depth"], entry["name"]) for entry in self.entries]

    def children(self, *folders):
        """The rows the list shows for a folder: (name, size, offset)."""
        rows, path = [], []
        for entry in self.entries:
            del path[entry["depth"] - 1:]
            if path == list(folders):
                rows.append(_row(entry))
            path.append(entry["name"])
        return rows

def _row(entry):
    if entry["kind"] == "folder":
        return (entry["name"], "", "")
    return (entry["name"], str(entry["size"]), f"{entry['offset']:08X}")


class WindowTest(unittest.TestCase):
    """Starts the built program for each test in a folder of its own and
    checks that it ends cleanly when closed."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tarnvik-e2e-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.log = open(os.path.join(self.work, "stderr.txt"), "w+")
        self.addCleanup(self.log.close)
        self.process = None
        self.addCleanup(self.end_program)
        self.start_program()

    def start_program(self, *arguments, env=None):
        self.end_program()
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", **(env or {}))
        self.process = desktop.spawn([TARNVIK, *arguments], env=env, cwd=self.work, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        self.app = sr.find_application("tarnvik")
        self.window = sr.Window(self.app)
        self.nodes = None

    def end_program(self):
        if self.process and self.process.poll() is None:
            desktop.end(self.process)

    def program_output(self):
        self.log.seek(0)
        return self.log.read()

    def exit_program(self):
        self.window.menu("File", "Exit")
        try:
            status = self.process.wait(timeout=sr.TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("the window did not close after File > Exit")
        self.assertEqual(status, 0, self.program_output())

    # What a person does.
    def leave_logo(self):
        click_target = sr.find(self.window.frame, "filler", "Tarnvik 1.0 logo")
        sr.click(click_target)
        self.wait_panes()

    def wait_panes(self):
        wait_until(lambda: sr.showing(self.window.archive_tree()), sr.TIMEOUT,
                   "the tree and the list to show")

    def open_dialog(self):
        self.window.menu("File", "Open...")
        return self.window.wait_top_level("dialog", "the open dialog")

    def choose_filter(self, dialog, name):
        """Opens the filter box with a click and picks the filter with the
        keyboard: the open list has it, and a click into a list that has
        only just opened can be taken for the end of the opening click."""
        combo = self.filter_box(dialog)
        if combo.get_name() == name:
            return
        sr.click(combo)
        popup = wait_until(lambda: next(iter(sr.find_all(combo, "list", only_showing=True)),
                                        None), sr.TIMEOUT, "the list of filters to open")
        wait_until(lambda: sr.has_state(popup, sr.State.FOCUSED), sr.TIMEOUT,
                   "the list of filters to have the keyboard")
        names = [item.get_name() for item in sr.children(popup)]
        self.assertIn(name, names)
        sr.press_key("Home")
        for _ in range(names.index(name)):
            sr.press_key("Down")
        sr.press_key("Return")
        wait_until(lambda: combo.get_name() == name, sr.TIMEOUT,
                   f"the filter {name!r} to be chosen")

    @staticmethod
    def filter_box(dialog):
        for combo in sr.find_all(dialog, "combo box"):
            if combo.get_name() in READER_OF_FILTER:
                return combo
        raise AssertionError("the open dialog shows no filter box")

    def accept_file(self, dialog, path, button, label="File name:"):
        name = sr.find(dialog, "text", label)
        name.set_text_contents(path)
        accept = sr.find(dialog, "push button", button)
        wait_until(lambda: sr.has_state(accept, sr.State.ENABLED), sr.TIMEOUT,
                   f"the {button} button to be enabled")
        sr.do_action(accept, "Press")
        self.window.wait_closed(dialog, "the file dialog")

    def open_archive(self, path, filter_name):
        self.nodes = None
        dialog = self.open_dialog()
        self.choose_filter(dialog, filter_name)
        self.accept_file(dialog, path, "Open")

    def dismiss_warning(self, pattern):
        """Checks that a message box says `pattern` (a regular expression)
        and closes it with OK."""
        alert = self.window.wait_top_level("alert", "a message box")
        texts = " ".join(label.get_name() for label in sr.find_all(alert, "label"))
        self.assertRegex(texts, pattern)
        sr.do_action(sr.find(alert, "push button", "OK"), "Press")
        self.window.wait_closed(alert, "the message box")

    def check_no_message_box(self):
        """A message box would show before the window answers anything more,
        so one look is enough."""
        alert = self.window.top_level("alert")
        if alert:
            texts = [label.get_name() for label in sr.find_all(alert, "label")]
            sr.do_action(sr.find(alert, "push button", "OK"), "Press")
            self.window.wait_closed(alert, "the message box")
            self.fail(f"unexpected message box: {texts}")

    def tree_nodes(self):
        """(depth, name) of every node of the archive tree in pre-order, after
        expanding it all with the tree's own '*' key on the root."""
        tree = self.window.archive_tree()
        cells = [cell for cell in sr.children(tree) if cell.get_role_name() == "table cell"]
        if not cells:
            return []
        # Into the tree with a click on any row that shows, to the root with
        # Home, and the root's whole subtree open with '*'.
        sr.click(next(cell for cell in cells if sr.inside(cell, tree)))
        sr.press_key("Home")
        wait_until(lambda: sr.has_state(cells[0], sr.State.SELECTED), sr.TIMEOUT,
                   "the root to be selected")
        sr.type_text("*")
        wait_until(lambda: self._all_expanded(tree), sr.TIMEOUT, "the whole tree to expand")
        cells = [cell for cell in sr.children(tree) if cell.get_role_name() == "table cell"]
        # The tree shows depth only by indentation: each level is indented
        # by the same step.
        lefts = [cell.get_extents(sr.Atspi.CoordType.SCREEN).x for cell in cells]
        steps = sorted({left - lefts[0] for left in lefts} - {0})
        step = steps[0] if steps else 1
        return [((left - lefts[0]) // step, cell.get_name()) for left, cell in zip(lefts, cells)]

    @staticmethod
    def _all_expanded(tree):
        cells = [cell for cell in sr.children(tree) if cell.get_role_name() == "table cell"]
        return all(sr.has_state(cell, sr.State.EXPANDED) for cell in cells
                   if sr.has_state(cell, sr.State.EXPANDABLE))

    def select_node(self, *names):
        """Selects the tree node reached by `names` from the root through the
        tree's selection, as assistive technology can."""
        tree = self.window.archive_tree()
        wanted, depth = list(names), 0
        # The tree, once expanded, stays so: its rows are read only once, as
        # reading them moves the selection to the root.
        if not self.nodes:
            self.nodes = self.tree_nodes()
        for row, (node_depth, name) in enumerate(self.nodes):
            if row == 0:
                continue
            if wanted and node_depth == depth + 1 and name == wanted[0]:
                wanted.pop(0)
                depth += 1
                if not wanted:
                    sr.Atspi.Table.add_row_selection(tree, row)
                    break
        self.assertFalse(wanted, f"no node {'/'.join(names)} in the tree")
        return self.window.wait_status("Name: " + names[-1])

    def list_rows(self):
        return sr.table_rows(self.window.entries())


class LogoScreenTest(WindowTest):
    def test_a_click_leaves_the_logo_screen(self):
        self.assertFalse(sr.showing(self.window.archive_tree()))
        self.leave_logo()
        self.assertEqual(self.window.status_texts(), ["Name", "Size", ""])
        self.exit_program()

    def test_a_key_leaves_the_logo_screen_and_about_brings_it_back(self):
        # With no window manager the keyboard goes to the window under the
        # mouse pointer.
        sr.point_at(sr.find(self.window.frame, "filler", "Tarnvik 1.0 logo"))
        sr.type_text("x")
        self.wait_panes()
        self.window.menu("Help", "About...")
        wait_until(lambda: not sr.showing(self.window.archive_tree()), sr.TIMEOUT,
                   "Help > About... to show the logo screen")
        sr.find(self.window.frame, "filler", "Tarnvik 1.0 logo")
        wait_until(lambda: sr.has_state(self.window.frame, sr.State.ACTIVE), sr.TIMEOUT,
                   "the window to have the keyboard")
        sr.control_key("q")
        self.assertEqual(self.process.wait(timeout=sr.TIMEOUT), 0, self.program_output())


class AccessibilityTest(WindowTest):
    def test_controls_and_menu_items_have_names(self):
        self.leave_logo()
        tree = self.window.archive_tree()
        self.assertNotIn("1", [cell.get_name() for cell in sr.children(tree)
                               if cell.get_role_name() == "table column header"])
        entries = self.window.entries()
        self.assertEqual(entries.get_role_name(), "table")
        self.assertEqual(list(sr.column_headers(entries)), ["Name", "Size", "Offset"])
        self.assertTrue(sr.find(self.window.frame, "status bar", "Status"))
        for menu in ("File", "View", "Help"):
            items = sr.find_all(self.window.menu_item(menu), "menu item")
            self.assertTrue(all(item.get_name() for item in items),
                            [sr.describe(item) for item in items])
        self.window.menu("View", "List")
        # The list view takes the table's place once the menu has closed.
        wait_until(lambda: self.window.entries().get_role_name() == "list", sr.TIMEOUT,
                   "the entries shown as a list")
        self.exit_program()


class OpenTest(WindowTest):
    def test_each_filter_decides_the_reader(self):
        """Each example through each filter, in a window that shows the other
        example already: the tree becomes the command-line tool's listing
        with the filter's reader, and "Any file" or a reader that refuses the
        file leaves the tree as it was."""
        for archive, filter_name in [(BUNDLE, BUNDLE_FILTER), (SAMPLE, DATA_FILTER),
                                     (BUNDLE, ANY_FILTER), (SAMPLE, BUNDLE_FILTER),
                                     (BUNDLE, DATA_FILTER), (SAMPLE, ANY_FILTER)]:
            with self.subTest(archive=os.path.basename(archive), filter=filter_name):
                self.start_program()
                self.leave_logo()
                other, other_filter = (SAMPLE, DATA_FILTER) if archive == BUNDLE else \
                    (BUNDLE, BUNDLE_FILTER)
                self.open_archive(other, other_filter)
                self.check_no_message_box()
                shown = self.tree_nodes()

                self.open_archive(archive, filter_name)
                kind = READER_OF_FILTER[filter_name]
                if kind:
                    listing = Listing(archive, kind)
                    if listing.incomplete:
                        self.dismiss_warning(f"The directory of {re.escape(archive)} ends early")
                    if listing.refused:
                        # The window says what the tool says, and keeps the
                        # archive that was open.
                        self.dismiss_warning(re.escape(listing.refused + "."))
                    else:
                        shown = listing.tree()
                self.check_no_message_box()
                self.assertEqual(self.tree_nodes(), shown)
                self.exit_program()
        self.assertEqual(files_below(desktop.home), [], "the window wrote settings")

    def test_open_from_the_logo_screen_and_the_dialog_remembers_the_filter(self):
        self.open_archive(SAMPLE, DATA_FILTER)
        self.check_no_message_box()
        self.wait_panes()
        # Ctrl+O this time. With no window manager, nothing gives the window
        # the keyboard back after the dialog but a click into it.
        sr.click(sr.find(self.window.frame, "status bar"))
        wait_until(lambda: sr.has_state(self.window.frame, sr.State.ACTIVE), sr.TIMEOUT,
                   "the window to be active again after the dialog")
        sr.control_key("o")
        dialog = self.window.wait_top_level("dialog", "the open dialog")
        self.assertEqual(self.filter_box(dialog).get_name(), DATA_FILTER)
        self.accept_file(dialog, SAMPLE, "Open")
        self.check_no_message_box()
        self.assertEqual(self.tree_nodes(), Listing(SAMPLE, "data").tree())
        self.exit_program()

    def test_an_incomplete_directory_is_read_as_far_as_it_goes_with_a_warning(self):
        truncated = os.path.join(self.work, "BUNDLE.000")
        with open(BUNDLE, "rb") as source:
            data = source.read()
        # The directory starts at 65586 and holds records of 252 bytes: keep
        # three of them.
        with open(truncated, "wb") as target:
            target.write(data[:65586 + 3 * 252 + 100])
        listing = Listing(truncated, "bundle")
        self.assertTrue(listing.incomplete)
        self.leave_logo()
        self.open_archive(truncated, BUNDLE_FILTER)
        self.dismiss_warning(rf"The directory of {re.escape(truncated)} ends early: only 3 of "
                             r"\d+ records could be read\.")
        self.assertEqual(self.tree_nodes(), listing.tree())
        self.exit_program()


class BrowseTest(WindowTest):
    FOLDER = ("data", "levels")

    def setUp(self):
        super().setUp()
        self.listing = Listing(BUNDLE, "bundle")
        self.leave_logo()
        self.open_archive(BUNDLE, BUNDLE_FILTER)

    def test_a_folder_lists_its_entries_and_a_file_its_place(self):
        expected = self.listing.children(*self.FOLDER)
        status = self.select_node(*self.FOLDER)
        self.assertEqual(status, ["Name: levels", f"Element(s): {len(expected)}", ""])
        wait_until(lambda: len(self.list_rows()) == len(expected), sr.TIMEOUT, "the rows")
        self.assertEqual(self.list_rows(), expected)

        root_rows = self.listing.children()
        self.select_node("readme.txt")
        name, size, offset = next(row for row in root_rows if row[0] == "readme.txt")
        self.assertEqual(self.window.status_texts(),
                         [f"Name: {name}", f"Size: {size}", f"Offset: {offset}"])
        # A file node changes only the status bar.
        self.assertEqual(self.list_rows(), expected)
        self.exit_program()

    def test_sorts_from_the_menu_and_the_column_headers(self):
        expected = self.listing.children(*self.FOLDER)
        self.select_node(*self.FOLDER)
        wait_until(lambda: len(self.list_rows()) == len(expected), sr.TIMEOUT, "the rows")
        keys = {
            "Name": lambda row: row[0],
            "Size": lambda row: int(row[1] or 0),
            "Offset": lambda row: int(row[2] or "0", 16),
        }
        # Each step changes the order, so that no step passes before it is
        # done: the folder's rows are in offset order, names and sizes each
        # order them differently.
        for how in ("menu", "header"):
            for column in ("Name", "Offset", "Size"):
                key = keys[column]
                with self.subTest(how=how, column=column):
                    self.assertFalse(in_order(self.list_rows(), key), "already in order")
                    if how == "menu":
                        self.window.menu("View", "by " + column)
                    else:
                        # Sorting makes new cells, the headers' too.
                        sr.click(sr.column_headers(self.window.entries())[column])
                    wait_until(lambda: in_order(self.list_rows(), key), sr.TIMEOUT,
                               f"the rows to be sorted by {column}")
                    self.assertCountEqual(self.list_rows(), expected)
        self.exit_program()

    def test_list_and_details_styles(self):
        expected = self.listing.children(*self.FOLDER)
        self.select_node(*self.FOLDER)
        wait_until(lambda: len(self.list_rows()) == len(expected), sr.TIMEOUT, "the rows")
        details, list_style = self.window.menu_item("View", "Details"), \
            self.window.menu_item("View", "List")
        self.assertTrue(sr.has_state(details, sr.State.CHECKED))
        self.window.menu("View", "List")
        wait_until(lambda: self.window.entries().get_role_name() == "list", sr.TIMEOUT,
                   "the list style")
        self.assertTrue(sr.has_state(list_style, sr.State.CHECKED))
        self.assertFalse(sr.has_state(details, sr.State.CHECKED))
        self.assertEqual([row[0] for row in self.list_rows()], [row[0] for row in expected])
        self.window.menu("View", "Details")
        wait_until(lambda: self.window.entries().get_role_name() == "table", sr.TIMEOUT,
                   "the details style")
        self.assertEqual(self.list_rows(), expected)
        self.exit_program()

    def test_save_as_writes_the_selected_rows_as_stored(self):
        rows = self.listing.children(*self.FOLDER)
        self.select_node(*self.FOLDER)
        wait_until(lambda: len(self.list_rows()) == len(rows), sr.TIMEOUT, "the rows")
        picked = [0, 2, 3]
        table = self.window.entries()
        save_as = self.window.menu_item("File", "Save As...")
        self.assertFalse(sr.has_state(save_as, sr.State.ENABLED), "Save As with no row selected")
        sr.click(sr.cell(table, picked[0]))
        for row in picked[1:]:
            sr.click(sr.cell(table, row), control=True)
        wait_until(lambda: sr.selected_rows(table) == picked, sr.TIMEOUT,
                   f"rows {picked} to be selected")
        self.assertTrue(sr.has_state(save_as, sr.State.ENABLED))
        out = os.path.join(self.work, "out")
        os.mkdir(out)
        self.window.menu("File", "Save As...")
        dialog = self.window.wait_top_level("dialog", "the save dialog")
        self.assertEqual(sr.find(dialog, "text", "File name:").get_text(0, -1), rows[0][0])
        self.accept_file(dialog, os.path.join(out, "first.out"), "Save")
        # The window writes before it answers anything more.
        self.check_no_message_box()

        reference = os.path.join(self.work, "reference")
        paths = ["/".join(self.FOLDER + (rows[row][0],)) for row in picked]
        subprocess.run([TARNVIK_CLI, "extract", "-o", reference, BUNDLE, *paths], check=True,
                       capture_output=True)
        written = ["first.out"] + [rows[row][0] for row in picked[1:]]
        self.assertEqual(sorted(os.listdir(out)), sorted(written))
        for name, path in zip(written, paths):
            self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(reference, path),
                                        shallow=False), f"{name} differs from {path}")
        self.exit_program()


    def test_extract_writes_a_folder_as_the_tool_does(self):
        self.select_node(*self.FOLDER)
        out = os.path.join(self.work, "out")
        os.mkdir(out)
        self.window.menu("File", "Extract...")
        dialog = self.window.wait_top_level("dialog", "the folder dialog")
        self.accept_file(dialog, out, "Choose", label="Directory:")
        self.dismiss_warning(r"Extracted to .*:\s+\d+ files written, \d+ renamed, 0 skipped, "
                             r"0 failed\.")

        reference = os.path.join(self.work, "reference")
        subprocess.run([TARNVIK_CLI, "extract", "-o", reference, BUNDLE, "/".join(self.FOLDER)],
                       check=True, capture_output=True)
        parent = os.path.join(reference, *self.FOLDER[:-1])
        written = files_below(out)
        self.assertEqual(written, files_below(parent))
        for name in written:
            self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(parent, name),
                                        shallow=False), f"{name} differs")
        self.exit_program()

    def extract_into(self, out):
        self.window.menu("File", "Extract...")
        dialog = self.window.wait_top_level("dialog", "the folder dialog")
        self.accept_file(dialog, out, "Choose", label="Directory:")

    def test_extracting_a_folder_again_asks_once_with_skip_all(self):
        self.select_node(*self.FOLDER)
        out = os.path.join(self.work, "out")
        os.mkdir(out)
        self.extract_into(out)
        self.dismiss_warning(r"0 skipped, 0 failed\.")
        written = files_below(out)
        self.assertGreater(len(written), 1)
        kept = os.path.join(out, written[0])
        with open(kept, "wb") as file:
            file.write(b"kept")
        self.extract_into(out)
        question = self.window.wait_top_level("alert", "the replace question")
        texts = " ".join(label.get_name() for label in sr.find_all(question, "label"))
        self.assertRegex(texts, r"already exists")
        self.assertTrue(sr.find(question, "push button", "Skip All"))
        # Its mnemonic, as a keyboard user answers.
        sr.type_text("k")
        self.window.wait_closed(question, "the replace question")
        self.dismiss_warning(rf"0 files written, 0 renamed, {len(written)} skipped, 0 failed\.")
        self.assertEqual(files_below(out), written)
        with open(kept, "rb") as file:
            self.assertEqual(file.read(), b"kept")
        self.exit_program()


class KeyboardTest(WindowTest):
    """The list used with the keyboard alone once it has the focus."""

    def setUp(self):
        super().setUp()
        self.listing = Listing(BUNDLE, "bundle")
        self.start_program(BUNDLE)
        self.wait_panes()

    def show_folder(self, *names):
        self.select_node(*names)
        rows = self.listing.children(*names)
        wait_until(lambda: self.list_rows() == rows, sr.TIMEOUT, f"the rows of {names[-1]}")
        return rows

    def test_after_an_open_the_tree_has_the_keyboard_on_the_root(self):
        for how, archive in [("command line", BUNDLE), ("File > Open... from the logo screen",
                                                         SAMPLE)]:
            with self.subTest(how=how):
                if archive == SAMPLE:
                    self.start_program()
                    self.open_archive(SAMPLE, DATA_FILTER)
                    self.wait_panes()
                self.activate_window()
                tree = self.window.archive_tree()
                wait_until(lambda: self.focused() == sr.describe(tree), sr.TIMEOUT,
                           "the tree to have the keyboard")
                cells = [cell for cell in sr.children(tree) if cell.get_role_name() == "table cell"]
                self.assertTrue(sr.has_state(cells[0], sr.State.SELECTED))
                self.assertEqual(cells[0].get_name(), os.path.basename(archive))

                sr.press_key("Down")
                wait_until(lambda: sr.has_state(cells[1], sr.State.SELECTED), sr.TIMEOUT,
                           "Down to select the root's first entry")
                self.window.wait_status("Name: " + cells[1].get_name())
                sr.press_key("Tab")
                wait_until(lambda: self.focused() == sr.describe(self.window.entries()),
                           sr.TIMEOUT, "Tab to give the list the keyboard")
                sr.press_key("Tab")
                wait_until(lambda: self.focused() == sr.describe(tree), sr.TIMEOUT,
                           "Tab to give the tree the keyboard again")
                self.exit_program()

    def focused(self):
        focused = sr.focused(self.window.frame)
        return focused and sr.describe(focused)

    def activate_window(self):
        """With no window manager, only a click gives the window the keyboard:
        one on the status bar, which takes none itself."""
        sr.click(sr.find(self.window.frame, "status bar"))
        wait_until(lambda: sr.has_state(self.window.frame, sr.State.ACTIVE), sr.TIMEOUT,
                   "the window to be active")

    def test_enter_opens_a_folder_row_and_backspace_and_alt_up_go_back(self):
        rows = self.show_folder("data")
        table = self.window.entries()
        # A click on a folder row gives it the keyboard but selects nothing.
        sr.click(sr.cell(table, [name for name, _, _ in rows].index("levels")))
        sr.press_key("Return")
        self.window.wait_status("Name: levels")
        wait_until(lambda: self.list_rows() == self.listing.children("data", "levels"),
                   sr.TIMEOUT, "the rows of levels")

        sr.press_key("BackSpace")
        self.window.wait_status("Name: data")
        wait_until(lambda: self.list_rows() == rows, sr.TIMEOUT, "data's rows again")
        sr.press_key("BackSpace")
        self.window.wait_status("Name: BUNDLE.000")
        top = self.listing.children()
        wait_until(lambda: self.list_rows() == top, sr.TIMEOUT, "the archive's rows")

        # The keyboard is on the folder just left. Up to a file row, which is
        # selected, and down again onto folder rows: the selection goes, and
        # Enter opens the folder the keyboard is on.
        names = [name for name, _, _ in top]
        file_row = next(row for row, (_, size, _) in enumerate(top) if size)
        steps = names.index("data") - file_row
        self.assertGreater(steps, 0)
        table = self.window.entries()
        for _ in range(steps):
            sr.press_key("Up")
        wait_until(lambda: sr.selected_rows(table) == [file_row], sr.TIMEOUT,
                   "the file row to be selected")
        for _ in range(steps):
            sr.press_key("Down")
        wait_until(lambda: sr.selected_rows(table) == [], sr.TIMEOUT, "no row to be selected")
        sr.press_key("Return")
        self.window.wait_status("Name: data")
        wait_until(lambda: self.list_rows() == rows, sr.TIMEOUT, "data's rows by the keyboard")
        sr.alt_key("Up")
        self.window.wait_status("Name: BUNDLE.000")
        self.exit_program()

    def test_escape_in_the_list_ends_a_find(self):
        rows = self.show_folder("data")
        sr.control_key("f")
        sr.type_text("*.txt")
        wait_until(lambda: self.window.status_texts()[0].startswith("Found: "), sr.TIMEOUT,
                   "the find")
        table = self.window.entries()
        sr.click(sr.cell(table, 0))
        wait_until(lambda: sr.selected_rows(table) == [0], sr.TIMEOUT, "a found row selected")
        sr.press_key("Escape")
        self.window.wait_status("Name: data")
        wait_until(lambda: self.list_rows() == rows, sr.TIMEOUT, "data's rows after Escape")
        self.exit_program()


class AfterOpenTest(WindowTest):
    """What the window shows once an archive is opened."""

    def x_titles(self):
        """The titles of the program's showing X windows, as a window manager
        reads them (_NET_WM_NAME), not as the program holds them."""
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=desktop.env,
                              capture_output=True, text=True, check=True).stdout
        titles = []
        for window_id in re.findall(r"^\s*(0x[0-9a-f]+) .*\(\"tarnvik\" ", tree, re.MULTILINE):
            state = subprocess.run(["xwininfo", "-id", window_id], env=desktop.env,
                                   capture_output=True, text=True, check=True).stdout
            if "IsViewable" not in state:
                continue
            name = subprocess.run(["xprop", "-id", window_id, "_NET_WM_NAME"], env=desktop.env,
                                  capture_output=True, text=True, check=True).stdout
            match = re.search(r'= "(.*)"$', name.strip())
            if match:
                titles.append(match.group(1))
        return titles

    def test_each_open_starts_the_status_bar_afresh_and_the_title_names_the_archive(self):
        self.start_program(BUNDLE)
        self.wait_panes()
        wait_until(lambda: "Tarnvik 1.0 - BUNDLE.000" in self.x_titles(), sr.TIMEOUT,
                   "the title to name the archive")
        self.assertEqual(self.x_titles(), ["Tarnvik 1.0 - BUNDLE.000"])
        self.select_node("data", "levels")
        self.open_archive(SAMPLE, DATA_FILTER)
        sample_root = ["Name: SAMPLE.DAT",
                       f"Element(s): {len(Listing(SAMPLE, 'data').children())}", ""]
        wait_until(lambda: self.window.status_texts() == sample_root, sr.TIMEOUT,
                   "the status bar to start afresh at the root")
        wait_until(lambda: self.x_titles() == ["Tarnvik 1.0 - SAMPLE.DAT"], sr.TIMEOUT,
                   "the title to name the Data file")
        # With no window manager, only a click gives the window the keyboard.
        sr.click(sr.find(self.window.frame, "status bar"))
        wait_until(lambda: sr.has_state(self.window.frame, sr.State.ACTIVE), sr.TIMEOUT,
                   "the window to be active")
        sr.control_key("f")
        field = wait_until(lambda: next(iter(sr.find_all(self.window.frame, "text", "Find",
                                                         only_showing=True)), None),
                           sr.TIMEOUT, "the find field")
        wait_until(lambda: sr.has_state(field, sr.State.FOCUSED), sr.TIMEOUT,
                   "the find field to have the keyboard")
        sr.type_text("a")
        wait_until(lambda: self.window.status_texts()[0].startswith("Found: "), sr.TIMEOUT,
                   "the find")
        self.open_archive(BUNDLE, BUNDLE_FILTER)
        bundle_root = ["Name: BUNDLE.000",
                       f"Element(s): {len(Listing(BUNDLE, 'bundle').children())}", ""]
        wait_until(lambda: self.window.status_texts() == bundle_root, sr.TIMEOUT,
                   "the status bar to start afresh at the root after a find")
        self.exit_program()

    def test_save_as_writes_what_was_chosen_last(self):
        self.start_program(BUNDLE)
        self.wait_panes()
        listing = Listing(BUNDLE, "bundle")
        rows = listing.children("data", "levels")
        self.select_node("data", "levels")
        wait_until(lambda: self.list_rows() == rows, sr.TIMEOUT, "the rows of levels")
        table = self.window.entries()
        sr.click(sr.cell(table, 0))
        wait_until(lambda: sr.selected_rows(table) == [0], sr.TIMEOUT, "a row selected")
        out = os.path.join(self.work, "out")
        os.mkdir(out)
        for choose, proposed in [(lambda: self.select_node("readme.txt"), "readme.txt"),
                                 (lambda: sr.click(sr.cell(table, 1)), rows[1][0])]:
            with self.subTest(proposed=proposed):
                choose()
                wait_until(lambda: sr.has_state(self.window.menu_item("File", "Save As..."),
                                                sr.State.ENABLED), sr.TIMEOUT,
                           "Save As to be enabled")
                sr.control_key("s")
                dialog = self.window.wait_top_level("dialog", "the save dialog")
                self.assertEqual(sr.find(dialog, "text", "File name:").get_text(0, -1), proposed)
                self.accept_file(dialog, os.path.join(out, proposed), "Save")
                self.check_no_message_box()
        reference = os.path.join(self.work, "reference")
        subprocess.run([TARNVIK_CLI, "extract", "-o", reference, BUNDLE, "readme.txt",
                        "data/levels/" + rows[1][0]], check=True, capture_output=True)
        self.assertTrue(filecmp.cmp(os.path.join(out, "readme.txt"),
                                    os.path.join(reference, "readme.txt"), shallow=False))
        self.assertTrue(filecmp.cmp(os.path.join(out, rows[1][0]),
                                    os.path.join(reference, "data", "levels", rows[1][0]),
                                    shallow=False))
        self.exit_program()


class MessagesTest(WindowTest):
    def test_a_file_that_cannot_be_an_archive_says_why(self):
        notes = os.path.join(self.work, "NOTES.DAT")
        with open(notes, "w") as text:
            text.write("These are my notes on the levels, not an archive.\n")
        self.start_program(notes)
        self.dismiss_warning(re.escape(f"{notes} is not a Data file: its directory would begin "
                                       "past the end of the file."))
        self.assertEqual(self.window.title(), "Tarnvik 1.0")
        empty = os.path.join(self.work, "BUNDLE.004")
        open(empty, "wb").close()
        self.open_archive(empty, BUNDLE_FILTER)
        self.dismiss_warning(re.escape(f"{empty} is not a Bundle archive: its header would end "
                                       "past the end of the file."))
        self.assertEqual(self.window.title(), "Tarnvik 1.0")
        self.exit_program()

    def test_a_failed_open_keeps_the_archive_that_was_open(self):
        self.start_program(BUNDLE)
        self.wait_panes()
        rows = Listing(BUNDLE, "bundle").children("data")
        self.select_node("data")
        wait_until(lambda: self.list_rows() == rows, sr.TIMEOUT, "the rows of data")
        self.open_archive(SAMPLE, BUNDLE_FILTER)
        self.dismiss_warning(re.escape(f"{SAMPLE} is not a Bundle archive: "))
        self.assertEqual(self.window.title(), "Tarnvik 1.0 - BUNDLE.000")
        self.assertEqual(self.window.status_texts()[0], "Name: data")
        self.assertEqual(self.list_rows(), rows)
        self.exit_program()

    def test_an_archive_that_cannot_be_opened_gives_the_systems_reason(self):
        missing = os.path.join(self.work, "NOPE.DAT")
        self.start_program(missing)
        self.dismiss_warning(re.escape(f"Cannot open file {missing}.") +
                             r"\s+No such file or directory\.")
        self.exit_program()

    def test_home_page_gives_the_address_when_the_desktop_cannot_open_it(self):
        programs = os.path.join(self.work, "bin")
        os.mkdir(programs)
        opened = os.path.join(self.work, "opened")
        for status, box in [(0, False), (4, True)]:
            with self.subTest(status=status):
                opener = os.path.join(programs, "xdg-open")
                with open(opener, "w") as script:
                    script.write(f'#!/bin/sh\necho "$1" >> {opened}\nexit {status}\n')
                os.chmod(opener, 0o755)
                if os.path.exists(opened):
                    os.remove(opened)
                self.start_program(env={"PATH": programs + os.pathsep + desktop.env["PATH"]})
                self.window.menu("Help", "Home Page")
                wait_until(lambda: os.path.exists(opened), sr.TIMEOUT, "xdg-open to be run")
                with open(opened) as addresses:
                    self.assertEqual(addresses.read(), "http://tarnvik.example.org/\n")
                if box:
                    self.dismiss_warning(r"No web browser could be started to show the home "
                                         r"page\.\s+Its address is http://tarnvik\.example\.org/")
                else:
                    self.check_no_message_box()
                self.exit_program()


class SignalTest(WindowTest):
    def test_sigint_and_sigterm_close_the_window_as_exit_does(self):
        for signum in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=signum.name):
                self.start_program(BUNDLE)
                self.wait_panes()
                self.process.send_signal(signum)
                try:
                    status = self.process.wait(timeout=sr.TIMEOUT)
                except subprocess.TimeoutExpired:
                    self.fail(f"the window did not close on {signum.name}")
                self.assertEqual(status, 0, self.program_output())

    def test_drag_folders_a_killed_window_left_are_removed_at_start(self):
        temporary = os.path.join(self.work, "tmp")
        ended = subprocess.Popen(["true"])
        ended.wait()
        left = os.path.join(temporary, f"tarnvik-drag-{ended.pid}-AbC123")
        alive = os.path.join(temporary, f"tarnvik-drag-{os.getpid()}-AbC123")
        other = os.path.join(temporary, "tarnvik-drag-notes")
        for folder in (left, alive, other):
            os.makedirs(os.path.join(folder, "1"))
            with open(os.path.join(folder, "1", "tone.wav"), "wb") as dragged:
                dragged.write(b"RIFF")
        self.start_program(env={"TMPDIR": temporary})
        wait_until(lambda: not os.path.exists(left), sr.TIMEOUT, "the left folder to go")
        self.assertTrue(os.path.exists(os.path.join(alive, "1", "tone.wav")))
        self.assertTrue(os.path.exists(os.path.join(other, "1", "tone.wav")))
        self.exit_program()


class ReplaceFromFolderTest(WindowTest):
    def test_an_extracted_and_edited_folder_goes_back_in_place(self):
        archive = os.path.join(self.work, "BUNDLE.000")
        shutil.copyfile(BUNDLE, archive)
        folder = os.path.join(self.work, "X")
        subprocess.run([TARNVIK_CLI, "extract", "-o", folder, archive], check=True,
                       capture_output=True)
        # readme.txt replaced alone since the folder was extracted: its file
        # there is older than the entry, and the user unticks it.
        alone = os.path.join(self.work, "alone.txt")
        with open(alone, "wb") as file:
            file.write(b"replaced alone\n")
        subprocess.run([TARNVIK_CLI, "replace", "--in-place", "--no-backup", archive,
                        f"readme.txt={alone}"], check=True, capture_output=True)
        shutil.copyfile(archive, os.path.join(self.work, "before.000"))
        with open(os.path.join(folder, "sound", "track1.txt"), "ab") as file:
            file.write(b"edited\r\n")
        with open(os.path.join(folder, "notes.txt"), "wb") as file:
            file.write(b"no entry")
        self.start_program(archive)
        self.wait_panes()
        # As automation or a screen reader finds it, File not opened.
        self.assertTrue(sr.has_state(self.window.menu_item("File", "Replace from Folder..."),
                                     sr.State.ENABLED))

        self.window.menu("File", "Replace from Folder...")
        chooser = self.window.wait_top_level("dialog", "the folder dialog")
        self.accept_file(chooser, folder, "Choose", label="Directory:")
        dialog = wait_until(
            lambda: self.window.top_level("dialog", "Tarnvik 1.0 - Replace from Folder"),
            sr.TIMEOUT, "the confirmation")
        lists = {entry.get_name(): entry for entry in sr.find_all(dialog, "list")}
        names = {name: [item.get_name() for item in sr.children(entry)]
                 for name, entry in lists.items()}
        self.assertEqual(names["Entries to replace (2):"],
                         ["readme.txt  (size 15 -> 63)", "sound/track1.txt  (size 36 -> 44)"])
        self.assertEqual(len(names["The same, left alone (29):"]), 29)
        self.assertEqual(names["Files with no entry, not added (1):"], ["notes.txt"])
        items = sr.children(lists["Entries to replace (2):"])
        self.assertTrue(all(sr.has_state(item, sr.State.CHECKED) for item in items))
        # Into the list with a click on the row's text, then Space.
        sr.click(items[0])
        wait_until(lambda: sr.has_state(items[0], sr.State.FOCUSED), sr.TIMEOUT,
                   "the first row to have the keyboard")
        sr.press_key("space")
        wait_until(lambda: not sr.has_state(items[0], sr.State.CHECKED), sr.TIMEOUT,
                   "readme.txt to be unticked")
        self.assertTrue(sr.has_state(items[1], sr.State.CHECKED))
        sr.do_action(sr.find(dialog, "push button", "Replace"), "Press")
        self.window.wait_closed(dialog, "the confirmation")

        backup = archive + ".orig"
        self.dismiss_warning(r"1 entry replaced in " + re.escape(archive) +
                             r":\nsound/track1\.txt\n\nThe old archive is kept as " +
                             re.escape(backup) + r"\.")
        self.assertTrue(filecmp.cmp(backup, os.path.join(self.work, "before.000"),
                                    shallow=False))
        diff = subprocess.run([TARNVIK_CLI, "diff", "--kind", "bundle", backup, archive],
                              capture_output=True, text=True)
        self.assertEqual(diff.stdout, "changed      sound/track1.txt  (size 36 -> 44)\n")
        again = subprocess.run([TARNVIK_CLI, "replace", archive, "--from", folder, "--dry-run"],
                               capture_output=True, text=True, check=True)
        self.assertTrue(again.stdout.endswith("\n1 entry to replace, 30 the same, 1 file without "
                                              "an entry, 0 entries without a file; nothing "
                                              "written (--dry-run)\n"), again.stdout)
        self.check_no_message_box()
        self.assertEqual(self.window.title(), "Tarnvik 1.0 - BUNDLE.000")
        self.exit_program()


def in_order(rows, key):
    keys = [key(row) for row in rows]
    return keys == sorted(keys)


def files_below(folder):
    return sorted(os.path.relpath(os.path.join(parent, name), folder)
                  for parent, _, names in os.walk(folder) for name in names)


if __name__ == "__main__":
    unittest.main(verbosity=2)
