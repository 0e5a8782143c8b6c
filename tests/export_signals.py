#!/usr/bin/env python3
# hoistmar-shot interrupted while it writes a file: SIGTERM, SIGINT and SIGHUP leave no
# temporary file behind and end it with status 128 + the signal's number; a signal ignored
# when it started stays ignored, and every file is then written.
# Usage: export_signals.py HOISTMAR_SHOT
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SHOT = sys.argv[1]
DEADLINE_SECONDS = 60
TEMPORARY = re.compile(r"\.png\.[A-Za-z0-9]{6}$")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def temporaries(folder):
    return [name for name in os.listdir(folder) if TEMPORARY.search(name)]


def start(folder, ignored=None):
    def ignore():
        if ignored is not None:
            signal.signal(ignored, signal.SIG_IGN)
    return subprocess.Popen([SHOT, "--scale", "8", "--out", folder, "all"], preexec_fn=ignore,
                            stdout=subprocess.DEVNULL)


def stopped_mid_write(process, folder, what):
    """Stops the tool at a moment when a temporary file of its exists."""
    deadline = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < deadline:
        if process.poll() is not None:
            fail("%s: the tool ended before it could be interrupted" % what)
        if temporaries(folder):
            process.send_signal(signal.SIGSTOP)
            if temporaries(folder):
                return
            process.send_signal(signal.SIGCONT)
    fail("%s: no temporary file was seen" % what)


def interrupted(number, ignored):
    name = signal.Signals(number).name
    folder = tempfile.mkdtemp(prefix="hoistmar-export-")
    try:
        process = start(folder, number if ignored else None)
        stopped_mid_write(process, folder, name)
        process.send_signal(number)
        process.send_signal(signal.SIGCONT)
        status = process.wait(DEADLINE_SECONDS)
        left = temporaries(folder)
        if left:
            fail("%s: left %s" % (name, left))
        expected = 0 if ignored else 128 + number
        if status != expected:
            fail("%s%s: status %d, not %d" % (name, " ignored" if ignored else "", status, expected))
        if ignored and len(os.listdir(folder)) < 61:
            fail("%s ignored: only %d files written" % (name, len(os.listdir(folder))))
    finally:
        shutil.rmtree(folder)


cases = (
    # signal, ignored when the tool started
    (signal.SIGTERM, False),
    (signal.SIGINT, False),
    (signal.SIGHUP, False),
    (signal.SIGHUP, True),
)
for number, ignored in cases:
    interrupted(number, ignored)
print("PASS")
