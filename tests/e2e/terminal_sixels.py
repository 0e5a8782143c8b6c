#!/usr/bin/env python3
# hoistmar in a sixel terminal (TERM=mlterm, which chafa's database knows for sixels) on a
# pseudo-terminal of 160 x 48 cells that does not say its pixels, so cells of 10 x 20: each
# flag is sent as one sixel image, from the cursor placed at the picture's first cell,
# ending above the last row (the terminal puts the cursor on the row below an image, and
# one that reached the last row would scroll the screen and lose its top row), with a
# colour register for each of the flag's colours as hoistmar-shot paints them, to sixel's
# 1 % steps; the row it leaves free is blackened with the other bars; a key ends it with
# status 0.
#   DCS P1;P2;P3 q " 1;1;W;H #n;2;r;g;b ... (sixel data) ST
# Usage: terminal_sixels.py HOISTMAR HOISTMAR_SHOT
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ptyrun import Pty, fail  # noqa: E402

HOISTMAR, HOISTMAR_SHOT = sys.argv[1:3]
FLAGS = ("trans", "progress")
COLUMNS, ROWS, CELL_HEIGHT = 160, 48, 20

ENVIRONMENT = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "TERM_PROGRAM", "KITTY_WINDOW_ID")}
ENVIRONMENT.update(TERM="mlterm", LC_ALL="C.UTF-8", HOISTMAR_DISPLAY="terminal")

PLACED_IMAGE = re.compile(rb'\x1b\[(\d+);(\d+)H\x1bP[0-9;]*q"1;1;(\d+);(\d+)(.*?)\x1b\\', re.S)
REGISTER = re.compile(rb"#(\d+);2;(\d+);(\d+);(\d+)")
# The last row, from its first column, as blanks on black (SGR 40 in mlterm's 8 colours).
LAST_ROW_BLACK = re.compile(rb"\x1b\[%d;1H(?:\x1b\[[0-9;]*m)* {%d}" % (ROWS, COLUMNS))


def palette_of(png_path):
    """The colours of an indexed PNG's PLTE chunk."""
    data = open(png_path, "rb").read()
    position = 8
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        if kind == b"PLTE":
            chunk = data[position + 8:position + 8 + length]
            return [tuple(chunk[i:i + 3]) for i in range(0, length, 3)]
        position += 12 + length
    fail("%s has no palette" % png_path)


def shows(percent, colour):
    return all(abs(p * 255 - c * 100) <= 128 for p, c in zip(percent, colour))


def check(flag, shots):
    pty = Pty([HOISTMAR, flag], env=ENVIRONMENT, columns=COLUMNS, rows=ROWS)
    pty.showing()
    images = PLACED_IMAGE.findall(bytes(pty.output))
    last_row_black = LAST_ROW_BLACK.search(bytes(pty.output)) is not None
    pty.type(b" ")
    status = pty.wait("%s: a key did not end the show" % flag)
    if status != 0:
        fail("%s: a key ended the show with status %d" % (flag, status))
    pty.check_given_back(flag)
    if len(images) != 1:
        fail("%s: %d sixel images were sent, not 1: %r" % (flag, len(images), bytes(pty.output[:300])))
    row, column, width, height = (int(number) for number in images[0][:4])
    data = images[0][4]
    top, text_rows = row - 1, -(-height // CELL_HEIGHT)
    if top + text_rows > ROWS - 1:
        fail("%s: the image takes rows %d to %d of %d, the last included" % (flag, top, top + text_rows - 1, ROWS))
    if not last_row_black:
        fail("%s: the last row, which the image leaves free, is not blackened" % flag)
    colours = palette_of(os.path.join(shots, flag + ".png"))
    registers = [tuple(int(v) for v in match[1:]) for match in REGISTER.findall(data)]
    strays = [r for r in registers if not any(shows(r, c) for c in colours)]
    if not registers or strays:
        fail("%s: registers not among hoistmar-shot's colours %s: %s" % (flag, colours, strays or "none defined"))
    print("ok: %s, %d x %d pixels from row %d, column %d, %d registers" % (flag, width, height, top, column - 1,
                                                                         len(registers)))


with tempfile.TemporaryDirectory() as shots:
    subprocess.run([HOISTMAR_SHOT, "--out", shots, *FLAGS], check=True, stdout=subprocess.DEVNULL)
    for flag in FLAGS:
        check(flag, shots)
