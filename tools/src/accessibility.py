#!/usr/bin/python3
# What a screen reader reads of kalip in a VTE terminal, through the
# accessibility bus: the line the caret (the terminal's cursor) is on at a
# menu, at a prompt, at a result and at the run-time error report, and how
# many accessibility events five seconds of the opening screen send, with
# and without --screen-reader. Run by tools/accessibility, inside Xvfb and a
# D-Bus session of its own.
#
#   accessibility.py BINARY TERMINAL WORK
#
# One line a check on standard output; exit status 1 when a check fails.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

binary, terminal, work = sys.argv[1:4]
failed = False
events = {}
last_event = [time.monotonic()]


def on_event(event):
    events[event.type] = events.get(event.type, 0) + 1
    last_event[0] = time.monotonic()


def pump(seconds):
    """Lets the bus deliver what comes for `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def find(acc, role):
    try:
        if acc.getRole() == role:
            return acc
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), role)
            if found:
                return found
    except Exception:
        pass
    return None


def terminal_widget(timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            widget = find(desktop.getChildAtIndex(i), pyatspi.ROLE_TERMINAL)
            if widget:
                return widget
        pump(0.2)
    return None


def text_of(widget):
    t = widget.queryText()
    return t.getText(0, -1)


def caret_line(widget):
    t = widget.queryText()
    line = t.getTextAtOffset(t.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
    return line.rstrip("\n").strip()


def wait_text(widget, what, timeout=15):
    global failed
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if what in text_of(widget):
            return True
        pump(0.1)
    failed = True
    print(f"{terminal}: waiting: \"{what}\" never shown UNEXPECTED")
    return False


def settle(quiet=0.5, timeout=10):
    """Until no event has come for `quiet` seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump(0.1)
        if time.monotonic() - last_event[0] >= quiet:
            return


def window_id():
    for cls in (terminal, terminal.replace("-", "")):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", cls],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
    return None


def keys(*names):
    wid = window_id()
    if wid:
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], capture_output=True)
    for name in names:
        subprocess.run(["xdotool", "key", "--delay", "60", name], capture_output=True)
        pump(0.15)


def check(what, got, want):
    global failed
    ok = want in got
    failed |= not ok
    print(f"{terminal}: {what}: caret line \"{got}\" {'ok' if ok else 'UNEXPECTED (wanted ' + repr(want) + ')'}")


def start(arguments, name):
    """kalip in the terminal, with its exit status written to WORK/name.status."""
    script = os.path.join(work, name + ".sh")
    status = os.path.join(work, name + ".status")
    with open(script, "w") as f:
        f.write("#!/bin/sh\n\"$@\"\necho $? >" + status + "\n")
    os.chmod(script, 0o755)
    command = [script, binary] + arguments
    if terminal == "gnome-terminal":
        launch = ["gnome-terminal", "--wait", "--geometry=80x25", "--"] + command
    elif terminal == "xfce4-terminal":
        launch = ["xfce4-terminal", "--disable-server", "--geometry=80x25", "--hide-menubar",
                  "--hide-toolbar", "--hide-scrollbar", "-x"] + command
    else:
        launch = ["mate-terminal", "--disable-factory", "--geometry=80x25", "--hide-menubar", "-x"] + command
    return subprocess.Popen(launch, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, name + ".log"), "w"))


def opening_events(still):
    """Events of five seconds of the opening screen, once it is drawn: the
    still one once nothing more comes, the moving one a second on."""
    if still:
        settle(0.5, 10)
    else:
        pump(1)
    events.clear()
    pump(5)
    return dict(events)


def described(counts):
    total = sum(counts.values())
    parts = [f"{n} {kind.split(':', 1)[1]}" for kind, n in sorted(counts.items())]
    return f"{total} ({', '.join(parts)})" if parts else "0"


def ended(process, name, want):
    global failed
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
    path = os.path.join(work, name + ".status")
    status = open(path).read().strip() if os.path.exists(path) else "none"
    if status != str(want):
        failed = True
        print(f"{terminal}: {name} run: exit status {status}, wanted {want} UNEXPECTED")


pyatspi.Registry.registerEventListener(on_event, "object:text-changed", "object:text-caret-moved")

# Without the option: the opening screen's events, then each screen's
# caret line.
process = start([], "moving")
widget = terminal_widget()
if not widget or not wait_text(widget, "DEVAM"):
    print(f"{terminal}: start: no opening screen in the terminal's accessible text UNEXPECTED")
    sys.exit(1)
moving = opening_events(False)
check("opening screen", caret_line(widget), "DEVAM İÇİN BİR TUŞA BASINIZ")
keys("x")
wait_text(widget, "KALIP  HESAPLARI")
settle()
check("main menu", caret_line(widget), "S E Ç İ M İ N İ Z  [ ]")
keys("1")
wait_text(widget, "KESME BOŞLUĞU")
keys("1")
wait_text(widget, "3mm'ye Kadar")
settle()
check("cutting-clearance menu", caret_line(widget), "S E Ç İ M İ N İ Z  [ ]")
keys("1")
wait_text(widget, "KESME MUKAVEMETİ")
settle()
check("prompt", caret_line(widget), "KESME MUKAVEMETİ (KG/MM²) :")
keys("3", "6")
settle()
check("prompt, 36 typed", caret_line(widget), "KESME MUKAVEMETİ (KG/MM²) :36")
keys("Return", "2", "Return")
wait_text(widget, "Kesme Boşluğu :")
settle()
check("result", caret_line(widget), "║ Kesme Boşluğu : ║ .06")
keys("3")  # during the result's wait: the clearance menu's item 3, the cutting menu
wait_text(widget, "ZIMBA BOYU")
settle()
check("back at a menu after a result", caret_line(widget), "S E Ç İ M İ N İ Z  [ ]")
keys("1")
wait_text(widget, "3mm'ye Kadar")
keys("1")
wait_text(widget, "KESME MUKAVEMETİ")
keys("minus", "3", "6", "Return", "2", "Return")
wait_text(widget, "Hit any key")
settle()
check("run-time error report", caret_line(widget), "Illegal function call in module KALIP")
pump(0.5)
keys("space")
ended(process, "moving", 1)

# With the option, if this build has it.
help_text = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
if "--screen-reader" in help_text:
    process = start(["--screen-reader"], "still")
    widget = terminal_widget()
    if not widget or not wait_text(widget, "DEVAM") or not wait_text(widget, "YAZAN...TEVO FARDI..."):
        print(f"{terminal}: start with --screen-reader: no opening screen UNEXPECTED")
        sys.exit(1)
    still = opening_events(True)
    check("opening screen, --screen-reader", caret_line(widget), "DEVAM İÇİN BİR TUŞA BASINIZ")
    keys("x")
    wait_text(widget, "KALIP  HESAPLARI")
    keys("6")
    wait_text(widget, "LÜTFEN ÇIKIŞ")
    settle()
    check("closing screen, --screen-reader", caret_line(widget), "LÜTFEN ÇIKIŞ İÇİN BİR TUŞA BASINIZ")
    keys("q")
    ended(process, "still", 0)
    # The band moves 25 times a second; still, nothing is sent.
    ok = sum(moving.values()) >= 25 and sum(still.values()) <= 2
    failed |= not ok
    print(f"{terminal}: opening screen events: in 5 s {described(moving)}; "
          f"with --screen-reader {described(still)} {'ok' if ok else 'UNEXPECTED'}")
else:
    print(f"{terminal}: opening screen events: in 5 s {described(moving)}; "
          "this build has no --screen-reader")
sys.exit(1 if failed else 0)
