# A pseudo-terminal for the end-to-end tests: runs a program on it as a terminal would
# (its own session, the pty as controlling terminal and standard streams, a window size),
# collects every byte it writes, answers the queries it sends as a terminal would, types
# into it, sends it signals, and reads the terminal's modes and screen state afterwards.
# Every wait has a deadline and fails the test there.
import atexit
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

DEADLINE_SECONDS = float(os.environ.get("HOISTMAR_E2E_WAIT", "15"))
ENTER_ALTERNATE = b"\x1b[?1049h"
LEAVE_ALTERNATE = b"\x1b[?1049l"
HIDE_CURSOR = b"\x1b[?25l"
SHOW_CURSOR = b"\x1b[?25h"

# The queries a program may send, and what a terminal of the VT100 line answers: primary
# device attributes (DA1) as a VT100 with advanced video, the rest not at all.
KITTY_GRAPHICS_QUERY = b"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
VERSION_QUERY = b"\x1b[>0q"
ATTRIBUTES_QUERY = b"\x1b[c"
VT100_ANSWERS = {ATTRIBUTES_QUERY: b"\x1b[?1;2c"}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def eventually(condition, what):
    deadline = time.monotonic() + DEADLINE_SECONDS
    while not condition():
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.02)


def changed(env, **changes):
    """A copy of env with each of changes set, or removed where it is None."""
    env = dict(env)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


STARTED = []


@atexit.register
def stop_all():
    for pty in STARTED:
        pty.stop()


class Pty:
    def __init__(self, argv, env=None, columns=160, rows=48, ignored=(), stderr_to_pty=True,
                 answers=VT100_ANSWERS, answer_after=0.0):
        """answers: for each query, the bytes the terminal answers, after answer_after
        seconds; a query not among them is not answered."""
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.output = bytearray()
        self.status = None
        self.answers = answers
        self.answer_after = answer_after
        self.scanned = 0            # how much of the output has been looked at for queries
        self.answers_due = []       # (when, bytes), in the order to send them
        self.answered_at = None     # the output's length when an answer was last sent
        environment = dict(os.environ if env is None else env)
        self.pid = os.fork()
        if self.pid == 0:
            self._become_child(argv, environment, ignored, stderr_to_pty)
        STARTED.append(self)
        os.set_blocking(self.master, False)

    def _become_child(self, argv, environment, ignored, stderr_to_pty):
        try:
            os.setsid()
            fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
            os.dup2(self.slave, 0)
            os.dup2(self.slave, 1)
            if stderr_to_pty:
                os.dup2(self.slave, 2)
            os.close(self.master)
            for number in range(1, signal.NSIG):
                try:
                    signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
                except (OSError, ValueError):
                    pass
            os.execve(argv[0], argv, environment)
        finally:
            os._exit(127)

    def read_available(self):
        self._read_chunks()
        self._answer_queries()

    def _read_chunks(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except BlockingIOError:
                return
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk

    def _answer_queries(self):
        """Answers the queries written since the last look, in the order they were sent."""
        longest = max((len(query) for query in self.answers), default=0)
        start = max(0, self.scanned - longest + 1)
        new_output = bytes(self.output[start:])
        found = []
        for query, answer in self.answers.items():
            at = new_output.find(query)
            while at >= 0:
                if start + at + len(query) > self.scanned:
                    found.append((start + at, answer))
                at = new_output.find(query, at + 1)
        self.scanned = len(self.output)
        for _, answer in sorted(found):
            self.answers_due.append((time.monotonic() + self.answer_after, answer))
        now = time.monotonic()
        while self.answers_due and self.answers_due[0][0] <= now:
            os.write(self.master, self.answers_due.pop(0)[1])
            self.answered_at = len(self.output)

    def sent(self, query):
        return query in self.output

    def read_until(self, wanted, what):
        def seen():
            select.select([self.master], [], [], 0.05)
            self.read_available()
            return wanted in self.output
        eventually(seen, what)

    def showing(self):
        """Waits until the program has taken the screen and drawn after it."""
        self.read_until(ENTER_ALTERNATE, "the program did not take the screen: %r" % bytes(self.output[-300:]))
        self.read_until(b"\x1b[0m\x1b[2J", "the program did not draw the picture")
        def drawn_and_waiting():
            self.read_available()
            return self.state() == "S" and not self._readable()
        eventually(drawn_and_waiting, "the program did not settle to wait for a key")

    def _readable(self):
        return bool(select.select([self.master], [], [], 0.05)[0])

    def type(self, data):
        os.write(self.master, data)

    def kill(self, number):
        os.kill(self.pid, number)

    def state(self):
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return None

    def stall_output(self):
        """Stops the terminal's output, as Ctrl+S does: every write to it now blocks."""
        termios.tcflow(self.slave, termios.TCOOFF)

    def wait(self, what, read=True):
        """The exit status, 128 + N for a signal N; fails after the deadline."""
        def ended():
            if read:
                select.select([self.master], [], [], 0.05)
                self.read_available()
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == 0:
                return False
            self.status = status
            return True
        eventually(ended, what)
        if read:
            self.read_available()
        return os.waitstatus_to_exitcode(self.status) if os.WIFEXITED(self.status) else 128 + os.WTERMSIG(self.status)

    def killed_by(self):
        return os.WTERMSIG(self.status) if os.WIFSIGNALED(self.status) else None

    def stop(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except OSError:
                pass

    # --- The terminal after the program ---------------------------------------------------
    def modes(self):
        lflag = termios.tcgetattr(self.slave)[3]
        return {"echo": bool(lflag & termios.ECHO), "icanon": bool(lflag & termios.ICANON)}

    def screen_given_back(self):
        """True when the last word on the alternate screen and the cursor was to leave
        and to show it."""
        out = bytes(self.output)
        return out.rfind(LEAVE_ALTERNATE) > out.rfind(ENTER_ALTERNATE) and out.rfind(SHOW_CURSOR) > out.rfind(HIDE_CURSOR)

    def pending_input(self):
        """How many typed bytes wait in the terminal, unread."""
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0"))[0]

    def end_with_a_key(self, case):
        """Types a key, which must end the program with status 0 and the terminal given back."""
        self.type(b" ")
        status = self.wait("%s: a key did not end the show" % case)
        if status != 0:
            fail("%s: a key ended the show with status %d" % (case, status))
        self.check_given_back(case)

    def check_given_back(self, case):
        if not self.screen_given_back():
            fail("%s: the alternate screen or the hidden cursor stayed: %r" % (case, bytes(self.output[-200:])))
        if self.modes() != {"echo": True, "icanon": True}:
            fail("%s: terminal modes not restored: %s" % (case, self.modes()))
