"""The built window opened from the command line and by a dropped file, its
find field, a folder row's double-click and the preview pane, driven through
AT-SPI and the X server's mouse and keyboard like the rest of the suite
(test_window.py, whose desktop and helpers this module shares).
"""

import filecmp
import fnmatch
import os
import select
import shutil
import signal
import struct
import subprocess
import time
import unittest
import zlib

import test_window
from desktop import wait_until
from test_window import BUNDLE, SAMPLE, TARNVIK_CLI, Listing, WindowTest, files_below

DRAG_SOURCE = os.environ["TARNVIK_DRAG_SOURCE"]
DROP_TARGET = os.environ["TARNVIK_DROP_TARGET"]
MAX_BUNDLE = os.environ["TARNVIK_MAX_BUNDLE"]
NO_KIND = ("Cannot tell the kind of archive {} is from its name.\nThe window opens BUNDLE.000, "
           "BUNDLE.001 and so on as Bundle archives and files ending in .dat as Data files. "
           "File > Open... reads any file with the filter you choose.")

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
        drag(sr.center(source_frame),
             sr.center(sr.find(self.window.frame, "filler", "Tarnvik 1.0 logo")))
        wait_until(lambda: self.window.title() == "Tarnvik 1.0 - SAMPLE.DAT", sr.TIMEOUT,
                   "the dropped archive to open")
        self.wait_panes()
        self.check_no_message_box()
        self.assertEqual(self.tree_nodes(), Listing(SAMPLE, "data").tree())
        self.exit_program()


def drag(start, end):
    """A drag with the X server's mouse from `start` to `end`, in steps, each
    given time for the two programs to tell each other where it is."""
    sr.Atspi.generate_mouse_event(*start, "abs")
    sr.Atspi.generate_mouse_event(*start, "b1p")
    time.sleep(0.2)
    for step in range(1, 21):
        x = start[0] + (end[0] - start[0]) * step // 20
        y = start[1] + (end[1] - start[1]) * step // 20
        sr.Atspi.generate_mouse_event(x, y, "abs")
        time.sleep(0.05)
    # A busy source (a sanitized build, a loaded machine) may still be
    # telling the target where the drag is; released at once, the drop is lost.
    time.sleep(0.5)
    sr.Atspi.generate_mouse_event(*end, "b1r")


class FindTestCase(WindowTest):
    def focus_window(self):
        """With no window manager, nothing gives the window the keyboard
        but a click into it."""
        sr.click(sr.find(self.window.frame, "status bar"))
        wait_until(lambda: sr.has_state(self.window.frame, sr.State.ACTIVE), sr.TIMEOUT,
                   "the window to be active")

    def show_find_field(self):
        """Edit > Find... by its shortcut; returns the field once it has the
        keyboard."""
        self.focus_window()
        sr.control_key("f")
        field = wait_until(lambda: next(iter(sr.find_all(self.window.frame, "text", "Find",
                                                         only_showing=True)), None),
                           sr.TIMEOUT, "the find field")
        wait_until(lambda: sr.has_state(field, sr.State.FOCUSED), sr.TIMEOUT,
                   "the find field to have the keyboard")
        return field


class FindAndRowsTest(FindTestCase):
    def setUp(self):
        super().setUp()
        self.listing = Listing(BUNDLE, "bundle")
        self.start_program(BUNDLE)
        self.wait_panes()

    def test_find_filters_the_whole_archive_and_escape_goes_back(self):
        self.select_node("data")
        folder_rows = self.listing.children("data")
        wait_until(lambda: self.list_rows() == folder_rows, sr.TIMEOUT, "data's rows")
        field = self.show_find_field()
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


def png_cut_short(size):
    """The first `size` bytes of a 200 x 120 PNG of noise, which holds far
    more: a picture whose data ends early."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + os.urandom(200 * 3) for _ in range(120))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 200, 120, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    assert size < len(png)
    return png[:size]


class PreviewTruthTest(WindowTest):
    def test_a_picture_cut_short_shows_as_hex_with_the_reason(self):
        """A copy of the example Bundle whose l01.bmp holds the start of a PNG
        instead: the pane shows the bytes and why, and no picture."""
        bundle = os.path.join(self.work, "BUNDLE.000")
        shutil.copyfile(BUNDLE, bundle)
        entry = next(entry for entry in Listing(bundle, "bundle").entries
                     if entry["name"] == "l01.bmp")
        with open(bundle, "r+b") as archive:
            archive.seek(entry["offset"])
            archive.write(png_cut_short(entry["size"]))
        self.start_program(bundle)
        self.wait_panes()
        # The whole tree is read while it has the room the pane takes.
        self.nodes = self.tree_nodes()
        self.window.menu("View", "Preview")
        info = wait_until(lambda: next(iter(sr.find_all(self.window.frame, name="Preview information",
                                                        only_showing=True)), None),
                          sr.TIMEOUT, "the preview pane")

        self.select_node("data", "levels", "l01.bmp")
        wait_until(lambda: info.get_description().startswith("The picture cannot be decoded: "),
                   sr.TIMEOUT, "the decoder's reason")
        self.assertIn("ends early", info.get_description())
        hex_lines = [view.get_description()
                     for view in sr.find_all(self.window.frame, name="Hex", only_showing=True)
                     if view.get_description()]
        self.assertTrue(any(lines.startswith(f"00000000  {entry['offset']:08X}  89 50 4E 47")
                            for lines in hex_lines), hex_lines)
        self.assertEqual(sr.find_all(self.window.frame, "image", "Picture", only_showing=True), [])
        self.exit_program()


class BigArchiveFindTest(FindTestCase):
    def test_find_over_the_largest_bundle(self):
        """The largest Bundle the format allows, made as the benchmarks make
        it: each pattern finds as many entries as tarnvik-cli lists whose
        names match, and the first row is the first of them."""
        bundle = os.path.join(self.work, "BUNDLE.000")
        subprocess.run([MAX_BUNDLE, bundle], check=True, capture_output=True)
        listing = Listing(bundle, "bundle")
        self.assertEqual(sum(entry["kind"] == "file" for entry in listing.entries), 65535)
        self.start_program(bundle)
        self.wait_panes()
        field = self.show_find_field()
        for pattern, matches in [
                ("file12", lambda name: "file12" in name.lower()),
                ("PART3", lambda name: "part3" in name.lower()),
                ("*7.BIN", lambda name: fnmatch.fnmatchcase(name.lower(), "*7.bin")),
                ("level1?", lambda name: fnmatch.fnmatchcase(name.lower(), "level1?"))]:
            with self.subTest(pattern=pattern):
                expected = found_rows(listing, matches)
                self.assertTrue(expected)
                field.set_text_contents("")
                sr.type_text(pattern)
                self.window.wait_status(f"Found: {len(expected)}")
                entries = self.window.entries()
                first = tuple(sr.cell(entries, 0, column).get_name() for column in range(4))
                self.assertEqual(first, expected[0])
        self.exit_program()


class DragOutTest(WindowTest):
    """Rows dragged with the X server's mouse from the list to another
    program over XDND: the files it receives hold the bytes tarnvik-cli
    extract writes."""

    def setUp(self):
        super().setUp()
        self.listing = Listing(BUNDLE, "bundle")
        self.start_program(BUNDLE)
        self.wait_panes()
        self.target = test_window.desktop.spawn(
            [DROP_TARGET], env=dict(test_window.desktop.env, QT_QPA_PLATFORM="xcb"),
            stdout=subprocess.PIPE, stderr=self.log)
        self.addCleanup(self.target.stdout.close)
        self.addCleanup(test_window.desktop.end, self.target)
        target_app = sr.find_application("tarnvik_drop_target")
        self.target_frame = wait_until(lambda: next(iter(sr.children(target_app)), None),
                                       sr.TIMEOUT, "the drop target's window")

    def received(self):
        """The paths of the files of one drop, as the target prints them: one
        a line, then an empty line."""
        output = b""
        while not output.endswith(b"\n\n"):
            ready, _, _ = select.select([self.target.stdout], [], [], sr.TIMEOUT)
            self.assertTrue(ready, "the drop target received nothing")
            chunk = os.read(self.target.stdout.fileno(), 4096)
            self.assertTrue(chunk, "the drop target ended")
            output += chunk
        return output.decode().splitlines()[:-1]

    def extracted(self, *paths):
        reference = os.path.join(self.work, "reference")
        shutil.rmtree(reference, ignore_errors=True)
        subprocess.run([TARNVIK_CLI, "extract", "-o", reference, BUNDLE, *paths], check=True,
                       capture_output=True)
        return reference

    def assert_same_files(self, received, reference):
        if os.path.isdir(reference):
            self.assertTrue(os.path.isdir(received), received)
            self.assertEqual(files_below(received), files_below(reference))
            for name in files_below(reference):
                self.assert_same_files(os.path.join(received, name),
                                       os.path.join(reference, name))
        else:
            self.assertTrue(filecmp.cmp(received, reference, shallow=False),
                            f"{received} differs from {reference}")

    def test_selected_files_arrive_as_stored(self):
        self.select_node("sound")
        rows = [name for name, _, _ in self.listing.children("sound")]
        wait_until(lambda: len(self.list_rows()) == len(rows), sr.TIMEOUT, "sound's rows")
        picked = [rows.index("track2.txt"), rows.index("tone.wav")]
        table = self.window.entries()
        sr.click(sr.cell(table, picked[0]))
        sr.click(sr.cell(table, picked[1]), control=True)
        wait_until(lambda: sr.selected_rows(table) == sorted(picked), sr.TIMEOUT,
                   "the two rows to be selected")
        drag(sr.center(sr.cell(table, picked[1])), sr.center(self.target_frame))
        received = self.received()
        self.assertEqual([os.path.basename(path) for path in received],
                         ["track2.txt", "tone.wav"])
        reference = self.extracted("sound/track2.txt", "sound/tone.wav")
        for path in received:
            self.assert_same_files(path, os.path.join(reference, "sound",
                                                      os.path.basename(path)))
        self.check_no_message_box()
        self.exit_program()

    def test_sigterm_closes_the_window_as_exit_does_and_takes_the_dragged_files(self):
        self.select_node("sound")
        rows = [name for name, _, _ in self.listing.children("sound")]
        wait_until(lambda: len(self.list_rows()) == len(rows), sr.TIMEOUT, "sound's rows")
        table = self.window.entries()
        row = rows.index("tone.wav")
        sr.click(sr.cell(table, row))
        wait_until(lambda: sr.selected_rows(table) == [row], sr.TIMEOUT, "the row to be selected")
        drag(sr.center(sr.cell(table, row)), sr.center(self.target_frame))
        received = self.received()
        self.assertTrue(os.path.isfile(received[0]))
        self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=sr.TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("the window did not close on SIGTERM")
        self.assertEqual(status, 0, self.program_output())
        self.assertFalse(os.path.exists(os.path.dirname(os.path.dirname(received[0]))),
                         "the drag folder outlived the window")

    def test_a_folder_arrives_with_everything_below_it(self):
        self.select_node("art")
        wait_until(lambda: self.list_rows() == self.listing.children("art"), sr.TIMEOUT,
                   "art's rows")
        row = [name for name, _, _ in self.list_rows()].index("ships")
        drag(sr.center(sr.cell(self.window.entries(), row)), sr.center(self.target_frame))
        received = self.received()
        self.assertEqual([os.path.basename(path) for path in received], ["ships"])
        reference = self.extracted("art/ships")
        self.assert_same_files(received[0], os.path.join(reference, "art", "ships"))
        self.check_no_message_box()
        self.exit_program()


if __name__ == "__main__":
    unittest.main(verbosity=2)
