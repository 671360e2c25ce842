"""What a screen reader sees of the window, and the input a person gives it:
the accessible tree over AT-SPI, mouse clicks and key presses sent to the X
server, and the actions and text fields AT-SPI offers.

Import only after the desktop's DISPLAY and DBUS_SESSION_BUS_ADDRESS are in
os.environ: AT-SPI finds its bus through them once, on first use.
"""

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from desktop import wait_until  # noqa: E402

# AT-SPI 2.46 names the replacements of get_action_name and friends only in
# its deprecation notes; the old names are the ones it has.
warnings.filterwarnings("ignore", category=DeprecationWarning, module=__name__)

TIMEOUT = 15

KEYSYMS = {"Return": 0xFF0D, "Escape": 0xFF1B, "Home": 0xFF50, "Down": 0xFF54, "Up": 0xFF52,
           "BackSpace": 0xFF08, "Tab": 0xFF09, "space": 0x0020}
CONTROL_MASK = 1 << 2
ALT_MASK = 1 << 3

State = Atspi.StateType


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)


def showing(accessible):
    return has_state(accessible, State.SHOWING)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def describe(accessible):
    return f"{accessible.get_role_name()} {accessible.get_name()!r}"


# Item views expose every row as a child; searches for controls do not need
# to look through them.
_ITEM_VIEWS = {"table", "tree", "tree table", "list"}


def find_all(root, role=None, name=None, only_showing=False, into_views=False):
    """Every accessible below `root` (itself included) of this role and name."""
    found = []
    pending = [root]
    while pending:
        accessible = pending.pop(0)
        if accessible is None:
            continue
        accessible_role = accessible.get_role_name()
        if ((role is None or accessible_role == role)
                and (name is None or accessible.get_name() == name)
                and (not only_showing or showing(accessible))):
            found.append(accessible)
        if accessible is root or into_views or accessible_role not in _ITEM_VIEWS:
            pending.extend(children(accessible))
    return found


def focused(root):
    """The accessible below `root` that has the keyboard, if one has."""
    return next((accessible for accessible in find_all(root)
                 if has_state(accessible, State.FOCUSED)), None)


def find(root, role=None, name=None, **kwargs):
    matches = find_all(root, role, name, **kwargs)
    if not matches:
        raise AssertionError(f"no {role or 'accessible'} named {name!r} below {describe(root)}")
    return matches[0]


def center(accessible):
    extents = accessible.get_extents(Atspi.CoordType.SCREEN)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def inside(accessible, container):
    """Whether the middle of `accessible` lies within `container` on screen."""
    x, y = center(accessible)
    box = container.get_extents(Atspi.CoordType.SCREEN)
    return box.x <= x < box.x + box.width and box.y <= y < box.y + box.height


def point_at(accessible):
    x, y = center(accessible)
    Atspi.generate_mouse_event(x, y, "abs")


def click(accessible, control=False):
    """A left click in the middle of `accessible`, with Ctrl held if asked."""
    x, y = center(accessible)
    if control:
        Atspi.generate_keyboard_event(CONTROL_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        Atspi.generate_mouse_event(x, y, "b1c")
    finally:
        if control:
            Atspi.generate_keyboard_event(CONTROL_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def press_key(name):
    Atspi.generate_keyboard_event(KEYSYMS[name], None, Atspi.KeySynthType.SYM)


def control_key(letter):
    """Ctrl and a letter key, as for a menu command's shortcut."""
    Atspi.generate_keyboard_event(CONTROL_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        Atspi.generate_keyboard_event(ord(letter), None, Atspi.KeySynthType.SYM)
    finally:
        Atspi.generate_keyboard_event(CONTROL_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def alt_key(name):
    """Alt and a named key."""
    Atspi.generate_keyboard_event(ALT_MASK, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        press_key(name)
    finally:
        Atspi.generate_keyboard_event(ALT_MASK, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def type_text(text):
    Atspi.generate_keyboard_event(0, text, Atspi.KeySynthType.STRING)


def do_action(accessible, action):
    names = [accessible.get_action_name(i) for i in range(accessible.get_n_actions())]
    if action not in names:
        raise AssertionError(f"{describe(accessible)} offers no action {action!r}, only {names}")
    accessible.do_action(names.index(action))


def table_rows(table):
    """The cell texts of a table, row by row, as AT-SPI gives them."""
    rows = Atspi.Table.get_n_rows(table)
    columns = Atspi.Table.get_n_columns(table)
    return [tuple(Atspi.Table.get_accessible_at(table, row, column).get_name()
                  for column in range(columns)) for row in range(rows)]


def cell(table, row, column=0):
    return Atspi.Table.get_accessible_at(table, row, column)


def selected_rows(table):
    return sorted(Atspi.Table.get_selected_rows(table))


def column_headers(table):
    """The table's column headers by their names."""
    return {header.get_name(): header for header in children(table)
            if header.get_role_name() == "table column header"}


def find_application(name, timeout=TIMEOUT):
    desktop = Atspi.get_desktop(0)

    def application():
        for app in children(desktop):
            if app is not None and app.get_name() == name:
                # Names, states and children change all the time; read them
                # fresh on every question.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    return wait_until(application, timeout, f"the application {name!r} on the accessibility bus")


class Window:
    """The program's window and the windows it opens, as seen over AT-SPI."""

    TITLE = "Tarnvik 1.0"

    def __init__(self, app):
        self.app = app
        self.frame = wait_until(lambda: self.top_level("frame", self._is_title), TIMEOUT,
                                "the main window")

    @classmethod
    def _is_title(cls, name):
        """The program's title, alone or followed by the open archive's name."""
        return name == cls.TITLE or name.startswith(cls.TITLE + " - ")

    def title(self):
        return self.frame.get_name()

    def top_level(self, role, name=None):
        """A showing top-level window of `role`, with the name `name` or one
        that `name`, a function, accepts."""
        for window in children(self.app):
            if (window is not None and window.get_role_name() == role and showing(window)
                    and (name is None or (name(window.get_name()) if callable(name)
                                          else window.get_name() == name))):
                return window
        return None

    def wait_top_level(self, role, what):
        return wait_until(lambda: self.top_level(role), TIMEOUT, what)

    def wait_closed(self, window, what):
        wait_until(lambda: not self._is_open(window), TIMEOUT, f"{what} to close")

    def _is_open(self, window):
        try:
            return showing(window) and window in children(self.app)
        except GLib.Error:
            return False

    def menu(self, *path):
        """Chooses a menu item with the mouse, as a person does: the menu bar's
        entry, then each item of the path in the menu that opens."""
        entry = find(find(self.frame, "menu bar"), "menu item", path[0])
        click(entry)
        for caption in path[1:]:
            item = wait_until(lambda: self._showing_item(entry, caption), TIMEOUT,
                              f"the menu item {caption!r} to show")
            click(item)

    @staticmethod
    def _showing_item(entry, caption):
        for popup in children(entry):
            for item in children(popup):
                if item.get_name() == caption and showing(item):
                    return item
        return None

    def menu_item(self, *path):
        """The accessible of a menu item, whether its menu is open or not."""
        item = find(find(self.frame, "menu bar"), "menu item", path[0])
        for caption in path[1:]:
            item = find(item, "menu item", caption)
        return item

    # The controls, found by their accessible names.
    def archive_tree(self):
        return find(self.frame, "tree", "Archive tree")

    def entries(self):
        """The list's view that is showing: the table in the details style,
        the list in the list style."""
        return wait_until(lambda: next(iter(find_all(self.frame, name="Entries",
                                                     only_showing=True)), None),
                          TIMEOUT, "the entry list to show")

    def status_texts(self):
        bar = find(self.frame, "status bar")
        return [panel.get_name() for panel in children(bar)]

    def wait_status(self, first_panel):
        return wait_until(lambda: self._status_if(first_panel), TIMEOUT,
                          f"the status bar to read {first_panel!r}")

    def _status_if(self, first_panel):
        texts = self.status_texts()
        return texts if texts[0] == first_panel else None
