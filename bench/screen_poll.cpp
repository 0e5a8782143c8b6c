// Times a program's first frame on an X screen: starts the program, then reads a few
// pixels of the root window (XGetImage, 1 x 1 each) about every millisecond until each
// shows its expected colour, prints the milliseconds from the fork to that moment, and
// ends the program with SIGTERM. The root window's image holds what every mapped window
// shows, so this is what a person sees, with or without a window manager.
//
// Usage: screen_poll [--timeout SECONDS] X,Y=RRGGBB... -- PROGRAM ARGUMENT...
//        screen_poll --wait-wm   (waits until a window manager announces itself on the
//                                 root window through _NET_SUPPORTING_WM_CHECK)
// A colour matches within kTolerance a component, which covers a 6-bit DAC's rounding.
// Exit status 0 when the colours showed, 1 on the timeout, 2 for a bad argument.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTolerance = 4;
constexpr double kDefaultTimeoutSeconds = 10.0;
constexpr long kPollNanoseconds = 1000000;
constexpr int kBadArgument = 2;
constexpr int kTimedOut = 1;

struct Point {
    int x = 0;
    int y = 0;
    unsigned long colour = 0;
};

using Clock = std::chrono::steady_clock;

Clock::time_point After(Clock::time_point start, double seconds) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool ParsePoint(const char* text, Point* point) {
    char end = 0;
    return std::sscanf(text, "%d,%d=%6lx%c", &point->x, &point->y, &point->colour, &end) == 3;
}

int Component(unsigned long colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

bool Near(unsigned long seen, unsigned long wanted) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(Component(seen, shift) - Component(wanted, shift)) > kTolerance) return false;
    }
    return true;
}

// The pixel as 0xRRGGBB, through the visual's masks (Xvfb's default is 24-bit TrueColor).
unsigned long PixelAt(Display* display, Window root, const XVisualInfo& visual, int x, int y) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    auto scaled = [pixel](unsigned long mask) {
        if (mask == 0) return 0UL;
        int shift = __builtin_ctzl(mask);
        unsigned long value = (pixel & mask) >> shift;
        unsigned long maximum = mask >> shift;
        return value * 255 / maximum;
    };
    return (scaled(visual.red_mask) << 16) | (scaled(visual.green_mask) << 8) | scaled(visual.blue_mask);
}

bool AllShow(Display* display, Window root, const XVisualInfo& visual, const std::vector<Point>& points) {
    for (const Point& point : points) {
        if (!Near(PixelAt(display, root, visual, point.x, point.y), point.colour)) return false;
    }
    return true;
}

void Pause() {
    const timespec pause = {0, kPollNanoseconds};
    nanosleep(&pause, nullptr);
}

bool WindowManagerAnnounced(Display* display, Window root) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                    &data) == Success &&
                 count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

pid_t Start(char** argv) {
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

void Stop(pid_t child) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen_poll: cannot open the display\n");
        return kBadArgument;
    }
    Window root = DefaultRootWindow(display);
    double timeout_seconds = kDefaultTimeoutSeconds;
    std::vector<Point> points;
    int argument = 1;
    for (; argument < argc && std::strcmp(argv[argument], "--") != 0; ++argument) {
        Point point;
        if (std::strcmp(argv[argument], "--wait-wm") == 0) {
            const Clock::time_point deadline = After(Clock::now(), timeout_seconds);
            while (!WindowManagerAnnounced(display, root)) {
                if (Clock::now() > deadline) return kTimedOut;
                Pause();
            }
            return 0;
        } else if (std::strcmp(argv[argument], "--timeout") == 0 && argument + 1 < argc) {
            timeout_seconds = std::atof(argv[++argument]);
        } else if (ParsePoint(argv[argument], &point)) {
            points.push_back(point);
        } else {
            std::fprintf(stderr, "screen_poll: not X,Y=RRGGBB: %s\n", argv[argument]);
            return kBadArgument;
        }
    }
    if (points.empty() || argument + 1 >= argc) {
        std::fprintf(stderr, "usage: screen_poll [--timeout SECONDS] X,Y=RRGGBB... -- PROGRAM ARGUMENT...\n");
        return kBadArgument;
    }
    XVisualInfo visual = {};
    if (!XMatchVisualInfo(display, DefaultScreen(display), DefaultDepth(display, DefaultScreen(display)), TrueColor,
                          &visual)) {
        std::fprintf(stderr, "screen_poll: the screen has no TrueColor visual\n");
        return kBadArgument;
    }

    // The last run's picture may still be on the screen for a moment.
    const Clock::time_point cleared_by = After(Clock::now(), timeout_seconds);
    while (AllShow(display, root, visual, points)) {
        if (Clock::now() > cleared_by) return kTimedOut;
        Pause();
    }

    const Clock::time_point started = Clock::now();
    const pid_t child = Start(argv + argument + 1);
    const Clock::time_point deadline = After(started, timeout_seconds);
    while (!AllShow(display, root, visual, points)) {
        if (Clock::now() > deadline) {
            Stop(child);
            return kTimedOut;
        }
        Pause();
    }
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - started;
    std::printf("%.1f\n", elapsed.count());
    Stop(child);
    XCloseDisplay(display);
    return 0;
}
