#!/usr/bin/python3
"""What a screen reader meets: the real app under Xvfb on its own session and AT-SPI
bus, in the phone and the tablet layout. Every button, check box, text field and list
item of the menu and of each tool screen has a name, and a loopback ping runs through
AT-SPI actions alone, ending with its outcome read out. The LAN screen is left out: it
scans the network it is on. Exits 77 (skipped) when no AT-SPI bus can be started.

Usage: a11y_tree.py path/to/ostrel
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
NAMED_ROLES = ("push button", "check box", "text", "list item")
# The screens walked, by their titles: menu rows (Ping comes first and runs), then the
# settings, a button of the menu (phone) or of the toolbar (tablet).
SCREENS = ("Ping", "Traceroute", "DNS Lookup", "Port Scan", "Whois", "Server Monitor", "Servers", "Recent Tasks",
           "Settings")


def skip(reason):
    print("SKIP:", reason)
    sys.exit(SKIP)


def wait_for(check, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        # The bus's events (an application come or gone) update what pyatspi sees.
        while GLib.MainContext.default().iteration(False):
            pass
        value = check()
        if value:
            return value
        time.sleep(0.1)
    return None


def start_display():
    """An Xvfb on a free display; returns the process and the display's name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        skip("Xvfb did not start")
    return xvfb, ":" + number


def walk(node, depth=0, out=None):
    """(depth, role, name, node) of every visible node below node."""
    out = [] if out is None else out
    try:
        role, name, count = node.getRoleName(), node.name, node.childCount
        visible = node.getState().contains(pyatspi.STATE_VISIBLE)
    except Exception:   # a node that went away while walking
        return out
    if not visible and depth > 0:
        return out
    out.append((depth, role, name, node))
    for i in range(count):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)
    return out


def dump(title, tree):
    print("---", title)
    for depth, role, name, _ in tree:
        print("  " * depth + f"[{role}] {name!r}")


def unnamed(tree):
    return [(role, name) for _, role, name, _ in tree if role in NAMED_ROLES and not name.strip()]


def find(tree, role, name):
    for _, r, n, node in tree:
        if r == role and n == name:
            return node
    return None


def first_name(tree, wanted):
    """The name of the first node whose (role, name) is wanted, or None."""
    for _, role, name, _ in tree:
        if wanted(role, name):
            return name
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def can_ping():
    """Whether this user may open an ICMP socket (ping socket or raw socket)."""
    for kind in (socket.SOCK_DGRAM, socket.SOCK_RAW):
        try:
            socket.socket(socket.AF_INET, kind, socket.IPPROTO_ICMP).close()
            return True
        except OSError:
            pass
    return False


def check_layout(binary, layout, display, failures):
    home = tempfile.mkdtemp(prefix="ostrel-a11y-")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", OSTREL_HOME=home, HOME=home,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", OSTREL_TEST_GUARD="1")
    app_process = subprocess.Popen([binary, "--layout", layout], env=env)
    try:
        app = wait_for(lambda: find_app(app_process.pid), 60)
        if app is None:
            failures.append(f"{layout}: the app never showed on the AT-SPI bus")
            return
        menu = wait_for(lambda: (lambda t: t if find(t, "list item", "Ping") else None)(walk(app)))
        if menu is None:
            failures.append(f"{layout}: no menu row named Ping")
            dump(f"{layout} menu", walk(app))
            return
        dump(f"{layout} menu", menu)
        failures += [f"{layout} menu: unnamed {r}" for r, _ in unnamed(menu)]

        for title in SCREENS:
            tree = open_screen(app, layout, title)
            if tree is None:
                failures.append(f"{layout}: {title} did not open")
                dump(f"{layout} after {title}", walk(app))
                continue
            if title == "Ping":
                dump(f"{layout} Ping screen", tree)
                for role in NAMED_ROLES[:3]:
                    if not any(r == role for _, r, _, _ in tree):
                        failures.append(f"{layout} Ping: no {role}")
            failures += [f"{layout} {title}: unnamed {r}" for r, _ in unnamed(tree)]
            print(f"{layout} {title}: {sum(r in NAMED_ROLES for _, r, _, _ in tree)} controls")
            if title == "Ping" and can_ping():
                run_ping(app, tree, layout, failures)
            if title == "Servers" and can_ping():
                check_tool_picker(app, layout, failures)
            back_to_menu(app, layout)
        check_alert(app, layout, failures)
        if layout == "tablet":
            check_theme_panel(app, failures)
        if can_ping():
            check_recent_row(app, layout, failures)
    finally:
        app_process.terminate()
        app_process.wait(10)
        shutil.rmtree(home, ignore_errors=True)


def open_screen(app, layout, title):
    """Presses the menu row; the tree once the screen's title shows (and, on the phone,
    the menu has slid away), or None."""
    opener = wait_for(lambda: find(walk(app), "list item", title) or find(walk(app), "push button", title))
    if opener is None:
        return None
    press(opener)

    def shown():
        tree = walk(app)
        opened = find(tree, "heading", title) and not (layout == "phone" and find(tree, "list", "Ostrel Pro"))
        return tree if opened else None
    return wait_for(shown)


def back_to_menu(app, layout):
    """Back while a screen has one (Home on the tablet), until the menu shows whole again."""
    def back_button(tree):
        return first_name(tree, lambda role, name: role == "push button" and name.endswith("Back"))
    for _ in range(3):
        tree = walk(app)
        back = back_button(tree) or (layout == "tablet" and "Home")
        if back:
            press(find(tree, "push button", back))
        if wait_for(lambda: find(walk(app), "list", "Ostrel Pro") and not back_button(walk(app)), 5):
            return


def check_alert(app, layout, failures):
    """Start with no host: the alert is announced as one, named, with the keyboard on
    one of its buttons; its button answers it."""
    if open_screen(app, layout, "Traceroute") is None:
        failures.append(f"{layout}: Traceroute did not open again")
        return
    press(find(walk(app), "push button", "Start"))
    alert = wait_for(lambda: find_role(walk(app), "alert"))
    if alert is None or not alert.name.strip():
        failures.append(f"{layout}: no named alert for an empty host")
        dump(f"{layout} after Start", walk(app))
        return
    inside = walk(alert)
    print(f"{layout} alert: {alert.name!r}, buttons {[n for _, r, n, _ in inside if r == 'push button']}")
    focused = wait_for(lambda: [n for _, r, n, node in walk(alert)
                                if r == "push button" and node.getState().contains(pyatspi.STATE_FOCUSED)], 5)
    if not focused:
        failures.append(f"{layout}: the alert's buttons have no keyboard focus")
    press(next(node for _, r, _, node in inside if r == "push button"))
    if not wait_for(lambda: find_role(walk(app), "alert") is None, 5):
        failures.append(f"{layout}: the alert's button did not answer it")
    back_to_menu(app, layout)


def check_tool_picker(app, layout, failures):
    """The server the ping saved opens its tool picker: every row named."""
    row = wait_for(lambda: next((node for _, r, n, node in walk(app)
                                 if r == "list item" and n.startswith("127.0.0.1")), None))
    if row is None:
        failures.append(f"{layout}: the saved server has no row")
        dump(f"{layout} Servers", walk(app))
        return
    press(row)
    picker = wait_for(lambda: (lambda t: t if find(t, "list item", "Traceroute") and find(t, "heading", "127.0.0.1")
                               else None)(walk(app)))
    if picker is None:
        failures.append(f"{layout}: the server's tool picker did not open")
        dump(f"{layout} after the server's row", walk(app))
        return
    failures += [f"{layout} tool picker: unnamed {r}" for r, _ in unnamed(picker)]
    print(f"{layout} tool picker: {sum(r in NAMED_ROLES for _, r, _, _ in picker)} controls")


def check_theme_panel(app, failures):
    """The tablet's theme panel is a dialog of named pictures; OK closes it."""
    press(find(walk(app), "push button", "Theme"))
    panel = wait_for(lambda: find(walk(app), "dialog", "Background"))
    if panel is None:
        failures.append("tablet: the theme panel is no dialog named Background")
        dump("tablet after Theme", walk(app))
        return
    # The tiles come once the panel has slid in.
    tiles = wait_for(lambda: [n for _, r, n, _ in walk(panel) if r == "list item"], 5) or []
    print(f"tablet theme panel: {tiles}")
    if not tiles or not all(n.strip() for n in tiles):
        failures.append(f"tablet: theme tiles {tiles}")
    close = next((node for _, r, _, node in walk(panel) if r == "push button"), None)
    if close is not None:
        press(close)
    if not wait_for(lambda: find(walk(app), "dialog", "Background") is None, 5):
        failures.append("tablet: the theme panel did not close")


def find_role(tree, role):
    return next((node for _, r, _, node in tree if r == role), None)


def run_ping(app, ping, layout, failures):
    """Sets the host, presses Start, presses Stop and reads the run's outcome: AT-SPI only."""
    fields = [node for _, role, _, node in ping if role == "text"]
    if not fields:
        failures.append(f"{layout}: no host field")
        return
    field = fields[0]
    # Saved as a server too, for the tool picker.
    press(find(ping, "check box", "Add to Servers"))
    field.queryComponent().grabFocus()
    if not wait_for(lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 5):
        failures.append(f"{layout}: the host field took no focus")
        return
    # Typed through the registry's device controller, on the display; without a window
    # manager the keys go to the window under the pointer.
    box = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, pyatspi.MOUSE_ABS)
    for character in "127.0.0.1":
        pyatspi.Registry.generateKeyboardEvent(ord(character), None, pyatspi.KEY_SYM)
    if not wait_for(lambda: field.queryText().getText(0, -1) == "127.0.0.1", 5):
        failures.append(f"{layout}: the host field reads {field.queryText().getText(0, -1)!r}")
        return
    press(find(ping, "push button", "Start"))
    stop = wait_for(lambda: find(walk(app), "push button", "Stop"))
    if stop is None:
        failures.append(f"{layout}: Start did not become Stop")
        return
    wait_for(lambda: False, 1.5)
    press(stop)

    said = wait_for(lambda: first_name(walk(app), lambda role, name: "packet loss" in name))
    if said is None:
        failures.append(f"{layout}: the transcript never read the ping's statistics")
    # Said once the run has ended, as a notification.
    said = wait_for(lambda: [(role, name) for _, role, name, _ in walk(app)
                             if role in ("notification", "alert") and name.startswith("Ping finished: ")])
    if not said or not said[0][1].endswith(" replies"):
        failures.append(f"{layout}: no outcome of the ping was said")
        dump(f"{layout} after the run", walk(app))
    else:
        print(f"{layout} outcome: [{said[0][0]}] {said[0][1]}")


def check_recent_row(app, layout, failures):
    """The run's row in Recent Tasks reads host, tool and date as one sentence."""
    recent = wait_for(lambda: find(walk(app), "list item", "Recent Tasks"))
    if recent is None:
        failures.append(f"{layout}: no Recent Tasks row after the run")
        return
    press(recent)

    row = wait_for(lambda: first_name(
        walk(app), lambda role, name: role == "list item" and name.startswith("127.0.0.1, Ping, ")))
    if row is None:
        failures.append(f"{layout}: the run's Recent Tasks row does not read as host, tool, date")
        dump(f"{layout} Recent Tasks", walk(app))
    else:
        print(f"{layout} recent row: {row}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    if os.environ.get("OSTREL_A11Y_SESSION") != "1":
        # A display, and a private session bus on which the AT-SPI bus launcher is
        # activated with that display (its registry types through it).
        if not shutil.which("dbus-run-session") or not shutil.which("Xvfb"):
            skip("needs dbus-run-session and Xvfb")
        xvfb, display = start_display()
        runtime = tempfile.mkdtemp(prefix="ostrel-a11y-run-")
        env = dict(os.environ, OSTREL_A11Y_SESSION="1", DISPLAY=display, XDG_RUNTIME_DIR=runtime,
                   HOME=runtime)
        try:
            code = subprocess.call(["dbus-run-session", "--", sys.executable, __file__, binary], env=env)
        finally:
            xvfb.terminate()
            xvfb.wait(10)
            shutil.rmtree(runtime, ignore_errors=True)
        sys.exit(code)

    global pyatspi, GLib
    try:
        import pyatspi
        from gi.repository import GLib
    except ImportError:
        skip("no pyatspi (python3-pyatspi)")
    try:
        if subprocess.call(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                            "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20) != 0:
            skip("no AT-SPI bus")
    except (OSError, subprocess.TimeoutExpired):
        skip("no AT-SPI bus")

    # The registry is up before an application embeds itself in it.
    pyatspi.Registry.getDesktop(0).childCount
    failures = []
    for layout in ("phone", "tablet"):
        check_layout(binary, layout, os.environ["DISPLAY"], failures)
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
