#!/usr/bin/env python3
# How fast the terminal display draws, measured on the real program running on a
# pseudo-terminal (Python's standard library only: pty, os, select).
#
# For each terminal size and each display mode it runs `hoistmar slideshow`, waits for the
# first slide, then presses Right 30 times (one key per frame) and takes the time from
# writing the key to the last byte of the frame it brings; it reads the process's peak
# memory (VmHWM in /proc/PID/status) before pressing Escape to end the show. The show is
# run 3 times: the figures are the median over all keys and the median peak (libchafa's
# threads make the peak vary from run to run). It also runs `hoistmar trans` several
# times and takes the median time from the fork to the last byte of its first frame.
#
# The end of a frame: the program writes a frame and then waits for a key, writing
# nothing. So the end is the time of the last byte read before a quiet period of
# QUIET_SECONDS (30 ms) at whose end every thread of the process sleeps (state S in
# /proc/PID/task/*/stat: libchafa computes in threads while the main one waits); the
# quiet period itself is not counted. A key's frame must begin within FRAME_DEADLINE.
#
# The mode is forced with HOISTMAR_TERMINAL and also announced by an environment that
# selects it without that variable (TERM, COLORTERM), so a build that predates the
# variable measures the same mode. Sixels are asked for as foot, which libchafa's
# database knows as a sixel terminal and terminfo (without ncurses-term) does not know, so
# that terminfo's colour count leaves the sixel palette alone; screen-256color stands for
# 256 colours, as libchafa gives xterm-256color true colour. The script answers what a terminal is asked at once,
# as xterm (or kitty) would: primary device attributes (CSI c, CSI 0 c; attribute 4,
# sixels, only in the sixel mode), XTVERSION (CSI > q, CSI > 0 q) and kitty's graphics
# query (APC G ... a=q, answered OK only in the kitty mode), so that it measures the
# program and not a timeout.
#
# Usage: bench/terminal_frames.py [--baseline OTHER/hoistmar] [--slides N] [--shows N] [--starts N]
#                                 [--sizes 160x48@10x20,480x135@8x16] [--modes kitty,...]
#                                 [HOISTMAR]        (default build/hoistmar)
# With --baseline both programs are measured in the same run, alternately, and the table
# gives each figure of HOISTMAR as a ratio to the baseline's.
import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

QUIET_SECONDS = 0.030
FRAME_DEADLINE = 5.0
RIGHT = b"\x1b[C"
ESCAPE = b"\x1b"
ANY_KEY = b" "
READ_CHUNK = 1 << 20

# What each mode is told: HOISTMAR_TERMINAL, and the environment that selects it anyway.
MODES = {
    "kitty": {"HOISTMAR_TERMINAL": "kitty", "TERM": "xterm-kitty"},
    "sixel": {"HOISTMAR_TERMINAL": "sixel", "TERM": "foot"},
    "truecolor": {"HOISTMAR_TERMINAL": "truecolor", "TERM": "xterm-256color", "COLORTERM": "truecolor"},
    "256": {"HOISTMAR_TERMINAL": "256", "TERM": "screen-256color"},
    "16": {"HOISTMAR_TERMINAL": "16", "TERM": "xterm-16color"},
}
DEFAULT_SIZES = "160x48@10x20,480x135@8x16"

# xterm's primary device attributes: 62 (VT220 class), 1 132 columns, 2 printer, 4 sixel
# graphics, 6 selective erase, 9 national character sets, 15 technical characters, 22
# ANSI colour.
DA1_WITH_SIXELS = b"\x1b[?64;1;2;4;6;9;15;22c"
DA1_WITHOUT_SIXELS = b"\x1b[?64;1;2;6;9;15;22c"
DA1_QUERY = re.compile(rb"\x1b\[0?c")
XTVERSION_QUERY = re.compile(rb"\x1b\[>0?q")
KITTY_QUERY = re.compile(rb"\x1b_G([^\x1b]*a=q[^\x1b]*)\x1b\\")
KITTY_IMAGE_ID = re.compile(rb"(?:^|,)i=(\d+)")
# What a frame of each mode holds, so that a run in the wrong mode is refused: an image's
# introducer, or SGR colours 38/48;2;R;G;B (true colour) and 38/48;5;N (256 colours). The
# 16 colours (SGR 30-37, 90-97 and their backgrounds) are what is left.
IMAGE_SIGNATURES = {"kitty": re.compile(rb"\x1b_G"), "sixel": re.compile(rb"\x1bP[0-9;]*q")}
SGR = re.compile(rb"\x1b\[([0-9;]*)m")
EXTENDED_COLOUR = {b"2": ("truecolor", 4), b"5": ("256", 2)}  # the kind, and the parameters it takes


def colour_kinds(sgr_parameters):
    """The extended colour kinds an SGR sequence's parameters use."""
    kinds = set()
    parameters = sgr_parameters.split(b";")
    index = 0
    while index < len(parameters):
        if parameters[index] in (b"38", b"48") and index + 1 < len(parameters):
            kind, length = EXTENDED_COLOUR.get(parameters[index + 1], (None, 1))
            if kind:
                kinds.add(kind)
            index += 1 + length
        else:
            index += 1
    return kinds


def modes_in(data):
    modes = {name for name, signature in IMAGE_SIGNATURES.items() if signature.search(data)}
    for match in SGR.finditer(data):
        modes |= colour_kinds(match.group(1))
    return modes


LONGEST_QUERY = 256
OPENING_SHOWN = 160  # bytes kept from one read to the next, so a query split across reads is seen


def replies_for(mode, pending):
    """The answers to every complete query in `pending`, and what of it to keep."""
    events = []
    for match in DA1_QUERY.finditer(pending):
        events.append((match.end(), DA1_WITH_SIXELS if mode == "sixel" else DA1_WITHOUT_SIXELS))
    for match in XTVERSION_QUERY.finditer(pending):
        name = b"kitty(0.26.5)" if mode == "kitty" else b"XTerm(379)"
        events.append((match.end(), b"\x1bP>|" + name + b"\x1b\\"))
    for match in KITTY_QUERY.finditer(pending):
        if mode != "kitty":
            events.append((match.end(), b""))
            continue
        image = KITTY_IMAGE_ID.search(match.group(1))
        image_id = image.group(1) if image else b"1"
        events.append((match.end(), b"\x1b_Gi=" + image_id + b";OK\x1b\\"))
    events.sort()
    answers = [answer for _, answer in events if answer]
    consumed = events[-1][0] if events else 0
    rest = pending[consumed:]
    return answers, rest[-LONGEST_QUERY:]


SYMBOL_RANK = {"16": 0, "256": 1, "truecolor": 2}


def drawn_in(mode, modes_seen):
    """True when output with these kinds is a frame of `mode`: its own kind there and no
    other image kind, or for symbols no image and no colour kind above its own."""
    images = modes_seen & set(IMAGE_SIGNATURES)
    if mode in IMAGE_SIGNATURES:
        return images == {mode}
    colours = modes_seen - images
    own = mode == "16" or mode in colours
    return not images and own and all(SYMBOL_RANK[kind] <= SYMBOL_RANK[mode] for kind in colours)


class Terminal:
    """One run of the program on a pseudo-terminal of the given size."""

    def __init__(self, argv, environment, mode, size):
        columns, rows, cell_width, cell_height = size
        self.mode = mode
        self.master, slave = os.openpty()
        winsize = struct.pack("HHHH", rows, columns, columns * cell_width, rows * cell_height)
        fcntl.ioctl(slave, termios.TIOCSWINSZ, winsize)
        self.pending = b""
        self.bytes_read = 0
        self.modes_seen = set()
        self.opening = b""  # the first bytes, for a message
        self.started = time.monotonic()
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for stream in (0, 1, 2):
                    os.dup2(slave, stream)
                os.closerange(3, 256)
                os.execve(argv[0], argv, environment)
            finally:
                os._exit(127)
        os.close(slave)

    def _read(self, timeout):
        """Reads what is there within `timeout`; the time of the last byte, or None."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return None
        try:
            chunk = os.read(self.master, READ_CHUNK)
        except OSError:  # EIO: the program has ended and closed the terminal
            chunk = b""
        if not chunk:
            raise EOFError("the program ended early; its last output: %r" % self.pending[-200:])
        now = time.monotonic()
        self.bytes_read += len(chunk)
        self.opening = (self.opening + chunk)[:OPENING_SHOWN]
        seen = self.pending[-LONGEST_QUERY:] + chunk
        self.modes_seen |= modes_in(seen)
        answers, self.pending = replies_for(self.mode, self.pending + chunk)
        for answer in answers:
            os.write(self.master, answer)
        return now

    def _sleeping(self):
        """True when every thread of the program sleeps (libchafa draws in threads of its
        own while the main one waits for them)."""
        try:
            for thread in os.listdir("/proc/%d/task" % self.pid):
                with open("/proc/%d/task/%s/stat" % (self.pid, thread)) as stat:
                    if stat.read().rsplit(")", 1)[1].split()[0] != "S":
                        return False
            return True
        except OSError:
            return False

    def frame(self):
        """Waits for a frame and its end; the time of its last byte."""
        last = self._read(FRAME_DEADLINE)
        if last is None:
            raise TimeoutError("no frame within %.0f s" % FRAME_DEADLINE)
        while True:
            now = self._read(QUIET_SECONDS)
            if now is not None:
                last = now
            elif self._sleeping():
                return last

    def press(self, key):
        """Presses `key`; the time from writing it to the last byte of its frame."""
        pressed = time.monotonic()
        os.write(self.master, key)
        return self.frame() - pressed

    def check_mode(self):
        """Fails unless the frames were drawn in this run's mode."""
        if not drawn_in(self.mode, self.modes_seen):
            raise SystemExit("terminal_frames.py: asked for %s frames, the program drew %s, beginning %r"
                             % (self.mode, ", ".join(sorted(self.modes_seen)) or "16-colour symbols",
                                self.opening))

    def peak_memory(self):
        with open("/proc/%d/status" % self.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
        return 0

    def end(self, key):
        """Presses the key that ends the program and waits for it, reading what it writes."""
        try:
            os.write(self.master, key)
            deadline = time.monotonic() + FRAME_DEADLINE
            while time.monotonic() < deadline:
                self._read(0.05)
        except EOFError:
            pass
        finally:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            os.waitpid(self.pid, 0)
            os.close(self.master)


def environment_for(mode, data_folder):
    environment = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": data_folder,
        "LANG": "C.UTF-8",
        "HOISTMAR_DISPLAY": "terminal",
        # An empty flag folder: the show is the built-in flags, whatever the user keeps.
        "XDG_DATA_HOME": data_folder,
        "XDG_DATA_DIRS": data_folder,
    }
    environment.update(MODES[mode])
    return environment


def measure_slideshow(program, mode, size, slides, data_folder):
    """Per key the time to its frame's last byte, and the peak memory."""
    terminal = Terminal([program, "slideshow"], environment_for(mode, data_folder), mode, size)
    try:
        terminal.frame()
        times = [terminal.press(RIGHT) for _ in range(slides)]
        terminal.check_mode()
        return times, terminal.peak_memory()
    finally:
        terminal.end(ESCAPE)


def measure_start(program, mode, size, data_folder):
    """The time from the fork to the last byte of the first frame of `hoistmar trans`."""
    terminal = Terminal([program, "trans"], environment_for(mode, data_folder), mode, size)
    try:
        first_frame = terminal.frame() - terminal.started
        terminal.check_mode()
        return first_frame
    finally:
        terminal.end(ANY_KEY)


def parse_sizes(text):
    sizes = []
    for item in text.split(","):
        match = re.fullmatch(r"(\d+)x(\d+)@(\d+)x(\d+)", item.strip())
        if not match:
            raise SystemExit("terminal_frames.py: a size is COLUMNSxROWS@CELLWIDTHxCELLHEIGHT, not %r" % item)
        sizes.append(tuple(int(group) for group in match.groups()))
    return sizes


def milliseconds(seconds):
    return "%.1f" % (seconds * 1e3)


def mebibytes(size):
    return "%.1f" % (size / (1 << 20))


def ratio(value, baseline):
    return "%.2f" % (value / baseline) if baseline else "-"


def main():
    parser = argparse.ArgumentParser(description="Key-to-frame and start-up times of the terminal display.")
    parser.add_argument("program", nargs="?", default="build/hoistmar")
    parser.add_argument("--baseline", help="another hoistmar, measured alternately in the same run")
    parser.add_argument("--slides", type=int, default=30, help="keys pressed in the slideshow (30)")
    parser.add_argument("--shows", type=int, default=3, help="runs of the slideshow (3)")
    parser.add_argument("--starts", type=int, default=9, help="runs of `hoistmar trans` (9)")
    parser.add_argument("--sizes", default=DEFAULT_SIZES, help="COLUMNSxROWS@CELLWIDTHxCELLHEIGHT,... (%s)" % DEFAULT_SIZES)
    parser.add_argument("--modes", default=",".join(MODES), help="which of %s" % ",".join(MODES))
    arguments = parser.parse_args()
    programs = [os.path.abspath(arguments.program)]
    if arguments.baseline:
        programs.append(os.path.abspath(arguments.baseline))
    for program in programs:
        if not os.access(program, os.X_OK):
            raise SystemExit("terminal_frames.py: %s is not an executable" % program)
    modes = arguments.modes.split(",")
    for mode in modes:
        if mode not in MODES:
            raise SystemExit("terminal_frames.py: no mode %r (%s)" % (mode, ", ".join(MODES)))

    data_folder = tempfile.mkdtemp(prefix="hoistmar-bench-")
    try:
        header = ["size", "mode", "key→frame ms", "first frame ms", "peak MiB"]
        if arguments.baseline:
            header += ["baseline key→frame", "baseline first", "baseline MiB", "ratio key", "ratio first", "ratio MiB"]
        rows = [header]
        for size in parse_sizes(arguments.sizes):
            for mode in modes:
                figures = {program: {"keys": [], "starts": [], "memory": []} for program in programs}
                for _ in range(arguments.shows):
                    for program in programs:
                        times, memory = measure_slideshow(program, mode, size, arguments.slides, data_folder)
                        figures[program]["keys"] += times
                        figures[program]["memory"].append(memory)
                for _ in range(arguments.starts):
                    for program in programs:
                        figures[program]["starts"].append(measure_start(program, mode, size, data_folder))
                medians = [(statistics.median(figures[p]["keys"]), statistics.median(figures[p]["starts"]),
                            statistics.median(figures[p]["memory"])) for p in programs]
                row = ["%dx%d@%dx%d" % size, mode, milliseconds(medians[0][0]), milliseconds(medians[0][1]),
                       mebibytes(medians[0][2])]
                if arguments.baseline:
                    base = medians[1]
                    row += [milliseconds(base[0]), milliseconds(base[1]), mebibytes(base[2]),
                            ratio(medians[0][0], base[0]), ratio(medians[0][1], base[1]), ratio(medians[0][2], base[2])]
                rows.append(row)
                print("  measured %s %s" % (row[0], mode), file=sys.stderr)
        widths = [max(len(row[column]) for row in rows) for column in range(len(header))]
        for row in rows:
            print("  ".join(cell.rjust(width) for cell, width in zip(row, widths)))
    finally:
        shutil.rmtree(data_folder, ignore_errors=True)


if __name__ == "__main__":
    main()
