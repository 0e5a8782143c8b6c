#!/usr/bin/env python3
# What asking the terminal costs at start-up: the median time from starting `hoistmar
# trans` on a 160 x 48 pseudo-terminal to the last byte of its first frame, for a terminal
# that answers the queries at once (as a VT100: symbols) and for one that does not answer,
# each as a ratio to the same start with HOISTMAR_TERMINAL=16 (the same picture, nothing
# asked), measured in the same run. The goal: a prompt terminal costs only the round trip
# (a ratio near 1); a silent one costs the wait, at most 100 ms more.
# Usage: bench/terminal_detection.py [HOISTMAR [RUNS]]   (default build/hoistmar, 30)
import os
import select
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from ptyrun import VT100_ANSWERS, Pty  # noqa: E402

HOISTMAR = sys.argv[1] if len(sys.argv) > 1 else "build/hoistmar"
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 30
SETTLED_SECONDS = 0.05  # no byte for this long, and the program asleep: the frame is done
FIRST_FRAME = b"\x1b[2J"

ENVIRONMENT = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "HOISTMAR_DISPLAY", "HOISTMAR_TERMINAL", "COLORTERM",
                            "TMUX", "STY", "TERM_PROGRAM", "KITTY_WINDOW_ID")}
ENVIRONMENT.update(TERM="xterm", LC_ALL="C.UTF-8")


def first_frame_seconds(env, answers):
    started = time.monotonic()
    pty = Pty([HOISTMAR, "trans"], env=env, answers=answers)
    last_byte = None
    while True:
        readable = select.select([pty.master], [], [], SETTLED_SECONDS)[0]
        if readable:
            before = len(pty.output)
            pty.read_available()
            if len(pty.output) > before and FIRST_FRAME in pty.output:
                last_byte = time.monotonic()
            continue
        pty.read_available()
        if last_byte is not None and pty.state() == "S":
            break
    pty.type(b" ")
    pty.wait("the show did not end")
    return last_byte - started


def median_ms(env, answers):
    return statistics.median(first_frame_seconds(env, answers) for _ in range(RUNS)) * 1e3


cases = (
    ("HOISTMAR_TERMINAL=16, nothing asked", dict(ENVIRONMENT, HOISTMAR_TERMINAL="16"), {}),
    ("a terminal that answers at once", ENVIRONMENT, VT100_ANSWERS),
    ("a terminal that does not answer", ENVIRONMENT, {}),
)
baseline = None
for what, env, answers in cases:
    ms = median_ms(env, answers)
    baseline = baseline or ms
    print("%-40s %7.2f ms  ratio %.2f" % (what, ms, ms / baseline))
