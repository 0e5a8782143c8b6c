// The terminal's modes and signals (POSIX termios and sigaction).
//
// Raw keys: ICANON, ECHO, ECHONL and IEXTEN off, no CR/NL translation, no XON/XOFF, one
// byte at a time (VMIN 1, VTIME 0). ISIG stays on, so Ctrl+C still interrupts; VSUSP and
// VQUIT are disabled, so Ctrl+Z and Ctrl+\ become ordinary keys and the picture never
// sits under a shell prompt.
//
// What the signal handlers use is in static storage, written before they are installed,
// and they call only write(), tcsetattr(), raise() and _exit(). A resize or a continue is
// passed to the key reader through a non-blocking pipe ('w' or 'c').
#include "device/sinks/terminal/terminal_state.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "device/sinks/terminal/sequences.h"

namespace {

constexpr int kTerminalInput = STDIN_FILENO;
constexpr int kTerminalOutput = STDOUT_FILENO;
constexpr int kEndedBySignal = 128;
constexpr char kResizedReason = 'w';
constexpr char kContinuedReason = 'c';

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kWakingSignals = {SIGWINCH, SIGCONT};

// --- What the signal handlers need: static, written before the handlers are installed ---

struct termios g_saved_termios;
volatile sig_atomic_t g_terminal_taken = 0;
int g_wake_pipe[2] = {-1, -1};
char g_restore_sequence[64];
size_t g_restore_length = 0;
struct sigaction g_previous_actions[NSIG];

void WriteAllSignalSafe(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void RestoreTerminal() {
    if (!g_terminal_taken) return;
    g_terminal_taken = 0;
    WriteAllSignalSafe(kTerminalOutput, g_restore_sequence, g_restore_length);
    tcsetattr(kTerminalInput, TCSANOW, &g_saved_termios);
}

void OnEndingSignal(int signal_number) {
    RestoreTerminal();
    _exit(kEndedBySignal + signal_number);
}

// Stopped from outside (kill -TSTP; Ctrl+Z is a key here): the shell gets its terminal
// back while we wait, and SIGCONT takes it again.
void OnStopSignal(int) {
    const int saved_errno = errno;
    RestoreTerminal();
    raise(SIGSTOP);
    errno = saved_errno;
}

void OnWakingSignal(int signal_number) {
    const int saved_errno = errno;
    const char reason = signal_number == SIGWINCH ? kResizedReason : kContinuedReason;
    [[maybe_unused]] const ssize_t ignored = write(g_wake_pipe[1], &reason, 1);
    errno = saved_errno;
}

// --- Modes and handlers ---------------------------------------------------------------

struct termios RawMode(const struct termios& saved) {
    struct termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    return raw;
}

void EnterPictureModes() {
    const struct termios raw = RawMode(g_saved_termios);
    tcsetattr(kTerminalInput, TCSANOW, &raw);
    WriteToTerminal(kEnterPictureScreen);
}

void InstallHandler(int signal_number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, &g_previous_actions[signal_number]);
}

void InstallSignalHandlers() {
    for (int signal_number : kEndingSignals) InstallHandler(signal_number, OnEndingSignal);
    InstallHandler(SIGTSTP, OnStopSignal);
    for (int signal_number : kWakingSignals) InstallHandler(signal_number, OnWakingSignal);
}

void RemoveSignalHandlers() {
    for (int signal_number : kEndingSignals) sigaction(signal_number, &g_previous_actions[signal_number], nullptr);
    sigaction(SIGTSTP, &g_previous_actions[SIGTSTP], nullptr);
    for (int signal_number : kWakingSignals) sigaction(signal_number, &g_previous_actions[signal_number], nullptr);
}

void CloseWakePipe() {
    for (int& end : g_wake_pipe) {
        if (end >= 0) close(end);
        end = -1;
    }
}

// Reads what woke the reader; true when a continue was among it.
bool DrainWakePipe() {
    bool continued = false;
    char reason;
    while (read(g_wake_pipe[0], &reason, 1) == 1) continued = continued || reason == kContinuedReason;
    return continued;
}

}  // namespace

bool OnTerminal() { return isatty(kTerminalInput) && isatty(kTerminalOutput); }

bool TakeTerminal(std::string_view restore) {
    if (restore.size() > sizeof g_restore_sequence) return false;
    if (tcgetattr(kTerminalInput, &g_saved_termios) != 0) return false;
    if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    std::memcpy(g_restore_sequence, restore.data(), restore.size());
    g_restore_length = restore.size();

    static bool restore_at_exit_registered = false;
    if (!restore_at_exit_registered) restore_at_exit_registered = std::atexit(RestoreTerminal) == 0;

    g_terminal_taken = 1;
    InstallSignalHandlers();
    EnterPictureModes();
    return true;
}

void RetakeTerminal() {
    EnterPictureModes();
    g_terminal_taken = 1;
}

void GiveTerminalBack() {
    // An ending signal in the middle of giving the terminal back waits until it is done,
    // then ends the program as it would have without us.
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    RestoreTerminal();
    RemoveSignalHandlers();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    CloseWakePipe();
}

void WriteToTerminal(std::string_view text) { WriteAllSignalSafe(kTerminalOutput, text.data(), text.size()); }

TerminalSize CurrentTerminalSize() {
    struct winsize size = {};
    if (ioctl(kTerminalOutput, TIOCGWINSZ, &size) != 0) return TerminalSize{};
    return TerminalSize{size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

Wakeup WaitForInputOrWakeup() {
    for (;;) {
        std::array<struct pollfd, 2> watched = {{
            {kTerminalInput, POLLIN, 0},
            {g_wake_pipe[0], POLLIN, 0},
        }};
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return Wakeup::kGone;
        }
        if (watched[1].revents & POLLIN) return DrainWakePipe() ? Wakeup::kContinued : Wakeup::kResized;
        if (watched[0].revents & POLLIN) return Wakeup::kInput;
        if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return Wakeup::kGone;
    }
}

InputRead ReadInputByte(std::string* bytes) {
    unsigned char byte;
    const ssize_t count = read(kTerminalInput, &byte, 1);
    if (count == 1) {
        *bytes += static_cast<char>(byte);
        return InputRead::kByte;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return InputRead::kRetry;
    return InputRead::kEnded;
}

bool ReadInputByteWithin(int timeout_ms, std::string* bytes) {
    struct pollfd input = {kTerminalInput, POLLIN, 0};
    if (poll(&input, 1, timeout_ms) <= 0) return false;
    return ReadInputByte(bytes) == InputRead::kByte;
}
