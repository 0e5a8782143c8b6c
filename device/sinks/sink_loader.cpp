// Choosing the sink that shows the picture, and loading it.
//
// The window and terminal sinks are shared modules (hoistmar-sink-window.so,
// hoistmar-sink-terminal.so) each exporting `extern "C" const HoistmarSink* hoistmar_sink()`.
// They are looked for beside the executable (the folder of /proc/self/exe, which is the
// build folder during development) and then in HOISTMAR_MODULE_DIR, where `cmake --install`
// puts them. A module that is missing or does not load is simply "not available", so the
// program, which links neither SDL2 nor libchafa, runs wherever the C runtime does.
//
// The choice, in order:
//   1. a sink set with UseSink (the tests and the export tool);
//   2. HOISTMAR_DISPLAY=window or =terminal: that sink and no other; unset, empty or
//      "auto" means the automatic choice; any other value names no sink, so none opens
//      (a typo is not silently replaced by another display);
//   3. a window, when DISPLAY or WAYLAND_DISPLAY is set and the window module opens;
//   4. the terminal, when standard input and output are both terminals and the terminal
//      module opens;
//   5. none: initgraph then reports "Graphics hardware not detected".
// In the browser (emscripten) there are no modules: after 1., the web sink (sink_web.h).
#include "device/sinks/sink_loader.h"

#ifdef __EMSCRIPTEN__
#include "device/sinks/sink_web.h"
#endif

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef HOISTMAR_MODULE_DIR
#define HOISTMAR_MODULE_DIR "/usr/local/lib/hoistmar"
#endif

namespace {

const HoistmarSink* g_chosen_sink = nullptr;

constexpr const char* kDisplayVariable = "HOISTMAR_DISPLAY";
constexpr const char* kWindowModule = "hoistmar-sink-window.so";
constexpr const char* kTerminalModule = "hoistmar-sink-terminal.so";

enum class Choice { kAutomatic, kWindow, kTerminal, kNone };

Choice ChoiceFromEnvironment() {
    const char* value = std::getenv(kDisplayVariable);
    if (value == nullptr || value[0] == '\0' || std::strcmp(value, "auto") == 0) {
        return Choice::kAutomatic;
    }
    if (std::strcmp(value, "window") == 0) return Choice::kWindow;
    if (std::strcmp(value, "terminal") == 0) return Choice::kTerminal;
    return Choice::kNone;
}

// The folder the running executable lives in, with a trailing '/'; empty if unknown.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return {};
    slash[1] = '\0';
    return path;
}

const HoistmarSink* SinkFromModule(const std::string& path) {
    // The handle is never closed: the sink's code runs until the program ends, and the
    // terminal sink's restore handlers must stay mapped until then.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    auto entry = reinterpret_cast<HoistmarSinkEntry>(dlsym(module, kSinkEntryName));
    if (entry == nullptr) {
        dlclose(module);
        return nullptr;
    }
    return entry();
}

const HoistmarSink* LoadModule(const char* file_name) {
    std::string beside_executable = ExecutableFolder();
    if (!beside_executable.empty()) {
        if (const HoistmarSink* sink = SinkFromModule(beside_executable + file_name)) return sink;
    }
    return SinkFromModule(std::string(HOISTMAR_MODULE_DIR) + "/" + file_name);
}

const HoistmarSink* Opened(const HoistmarSink* sink) {
    return sink != nullptr && sink->open() == 0 ? sink : nullptr;
}

const HoistmarSink* OpenWindow() { return Opened(LoadModule(kWindowModule)); }
const HoistmarSink* OpenTerminal() { return Opened(LoadModule(kTerminalModule)); }

bool WindowSystemAnswers() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool OnTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

}  // namespace

void UseSink(const HoistmarSink* sink) { g_chosen_sink = sink; }

const HoistmarSink* OpenSink() {
    if (g_chosen_sink != nullptr) return Opened(g_chosen_sink);
#ifdef __EMSCRIPTEN__
    return Opened(WebSink());
#endif
    switch (ChoiceFromEnvironment()) {
        case Choice::kWindow:
            return OpenWindow();
        case Choice::kTerminal:
            return OpenTerminal();
        case Choice::kNone:
            return nullptr;
        case Choice::kAutomatic:
            break;
    }
    if (WindowSystemAnswers()) {
        if (const HoistmarSink* window = OpenWindow()) return window;
    }
    if (OnTerminal()) return OpenTerminal();
    return nullptr;
}
