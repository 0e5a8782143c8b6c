#!/usr/bin/env python3
# hoistmar on a pseudo-terminal, every way out of a terminal show: crash signals give the
# terminal back and still end as the crash would have; SIGTERM and SIGINT end it within
# the restore's time limit although nobody reads the terminal; a signal ignored when the
# program started stays ignored; typed input the show did not read is discarded; a terminal
# that claims 65535 x 65535 cells gets a picture; the symbols are ASCII outside a UTF-8
# locale; the colours follow terminfo's count; echoed names cannot drive the terminal;
# library noise stays off it.
# Usage: terminal_exits.py HOISTMAR HOISTMAR_SHOT CASE
import os
import re
import resource
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptyrun import Pty, changed, eventually, fail  # noqa: E402

HOISTMAR, HOISTMAR_SHOT, CASE = sys.argv[1:4]

# A true-colour xterm in a UTF-8 locale, and no window system.
BASE_ENVIRONMENT = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "HOISTMAR_DISPLAY", "SDL_VIDEODRIVER")}
BASE_ENVIRONMENT.update(TERM="xterm-256color", COLORTERM="truecolor", LC_ALL="C.UTF-8")


def environment(**changes):
    return changed(BASE_ENVIRONMENT, **changes)


def show(env=None, **options):
    return Pty([HOISTMAR, "trans"], env=env or BASE_ENVIRONMENT, **options)


def crash_signals():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    for name in ("SIGABRT", "SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGTRAP"):
        number = getattr(signal, name)
        pty = show()
        pty.showing()
        pty.kill(number)
        status = pty.wait("%s did not end the show" % name)
        if pty.killed_by() != number:
            fail("%s: ended with status %d, not by the signal" % (name, status))
        pty.check_given_back(name)


def stalled_output():
    for name, status in (("SIGTERM", 143), ("SIGINT", 130)):
        pty = show()
        pty.showing()
        pty.stall_output()
        pty.kill(getattr(signal, name))
        got = pty.wait("%s: the program did not end with its output stalled" % name, read=False)
        if got != status:
            fail("%s with output stalled: status %d, not %d" % (name, got, status))
        if pty.modes() != {"echo": True, "icanon": True}:
            fail("%s with output stalled: terminal modes not restored: %s" % (name, pty.modes()))


def ignored_signals():
    for name in ("SIGHUP", "SIGINT", "SIGTERM", "SIGQUIT"):
        number = getattr(signal, name)
        pty = show(ignored=(number,))
        pty.showing()
        pty.kill(number)
        pty.end_with_a_key("%s ignored at the start" % name)


def pasted_input():
    pty = show()
    pty.showing()
    pty.kill(signal.SIGSTOP)
    eventually(lambda: pty.state() == "T", "the program did not stop")
    paste = b"x" + b"pasted " * 430
    pty.type(paste)
    eventually(lambda: pty.pending_input() == len(paste), "the paste did not reach the terminal")
    pty.kill(signal.SIGCONT)
    status = pty.wait("the paste did not end the show")
    if status != 0:
        fail("the paste ended the show with status %d" % status)
    pty.check_given_back("after a paste")
    if pty.pending_input() != 0:
        fail("%d pasted bytes were left for the shell" % pty.pending_input())


def huge_terminal():
    pty = show(columns=65535, rows=65535)
    pty.showing()
    pty.end_with_a_key("65535 x 65535 cells")


def picture_bytes(env):
    pty = show(env=env)
    pty.showing()
    start = bytes(pty.output).rfind(b"\x1b[2J")
    picture = bytes(pty.output[start:])
    pty.end_with_a_key("LC_ALL=%s" % env.get("LC_ALL"))
    return picture


def ascii_outside_utf8():
    cases = (
        # LC_ALL, whether the picture may use bytes beyond ASCII
        ("C", False),
        ("POSIX", False),
        ("C.UTF-8", True),
    )
    for locale, unicode_expected in cases:
        picture = picture_bytes(environment(LC_ALL=locale))
        has_unicode = any(byte >= 0x80 for byte in picture)
        if has_unicode != unicode_expected:
            fail("LC_ALL=%s: the picture %s bytes beyond ASCII" % (locale, "has" if has_unicode else "has no"))


def terminfo_colours(term):
    """The colours terminfo gives TERM, or None when it has no entry for it."""
    result = subprocess.run(["tput", "-T", term, "colors"], capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 else None


def colours_of(picture):
    if b"48;2;" in picture or b"38;2;" in picture:
        return "true colour"
    if b"48;5;" in picture or b"38;5;" in picture:
        return "256 colours"
    if re.search(rb"\x1b\[[0-9;]*(?:4[0-7]|10[0-7])[;m]", picture):
        return "16 colours"
    return "no colours"


def colours_follow_terminfo():
    cases = (
        # TERM, COLORTERM
        ("xterm-color", None),
        ("ansi", None),
        ("vt100", None),
        ("screen", None),
        ("xterm-256color", None),
        ("xterm-256color", "truecolor"),
    )
    tried = 0
    for term, colorterm in cases:
        colours = terminfo_colours(term)
        if colours is None:
            continue  # no terminfo entry here to follow
        tried += 1
        # Announced true colour is taken; a terminal of 256 colours may also have true
        # colour by chafa's database; one of fewer gets the 16 ANSI colours.
        if colorterm is not None:
            expected = ("true colour",)
        elif colours >= 256:
            expected = ("256 colours", "true colour")
        else:
            expected = ("16 colours",)
        picture = picture_bytes(environment(TERM=term, COLORTERM=colorterm))
        if colours_of(picture) not in expected:
            fail("TERM=%s COLORTERM=%s (terminfo: %d colours): the picture uses %s, not %s"
                 % (term, colorterm, colours, colours_of(picture), " or ".join(expected)))
    if tried < 3:
        fail("terminfo knows too few of the terminals tried")


def echoed_names():
    hostile = "\x1b]0;PWNED\a\x1b[2J\x9b"
    shown = b"\\e]0;PWNED\\a\\e[2J\\xc2\\x9b"
    cases = (
        # program, arguments, the line expected on the terminal
        (HOISTMAR, [hostile], b'Flag "' + shown + b'" not found.'),
        (HOISTMAR_SHOT, ["--out", "/nonexistent", hostile], b"hoistmar-shot: unknown flag: " + shown),
    )
    for program, arguments, expected in cases:
        pty = Pty([program] + arguments, env=BASE_ENVIRONMENT)
        pty.wait("%s did not end" % program)
        if b"\x1b" in pty.output or b"\x9b" in pty.output:
            fail("%s echoed control bytes to the terminal: %r" % (program, bytes(pty.output[-120:])))
        if expected not in pty.output:
            fail("%s did not show the name escaped: %r" % (program, bytes(pty.output[-120:])))


def quiet_fallback():
    cases = (
        # what the window system is, as environment
        {"WAYLAND_DISPLAY": "no-such-wayland-display", "XDG_RUNTIME_DIR": None},
        {"DISPLAY": ":1", "SDL_VIDEODRIVER": "dummy"},
        {"DISPLAY": ":1", "SDL_VIDEODRIVER": "offscreen"},
    )
    for case in cases:
        pty = show(env=environment(**case))
        pty.showing()
        shown = bytes(pty.output[:bytes(pty.output).find(b"\x1b[?1049h")])
        if shown.strip():
            fail("%s: printed over the terminal before the picture: %r" % (case, shown))
        pty.end_with_a_key(str(case))


CASES = {f.__name__: f for f in (crash_signals, stalled_output, ignored_signals, pasted_input, huge_terminal,
                                 ascii_outside_utf8, colours_follow_terminfo, echoed_names, quiet_fallback)}
CASES[CASE]()
print("PASS")
