// hoistmar-key-echo MODULE LOG: opens the sink in the module MODULE (a hoistmar-sink-*.so),
// shows a mid-grey picture, then writes the code of every key it reads to LOG, one hex
// number a line, until 'q'. The end-to-end tests drive it with real key presses (tmux,
// xdotool) to check the key maps of the window and terminal sinks.
#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include "device/sinks/sink.h"

namespace {

constexpr int kPixels = 640 * 480;
constexpr uint32_t kGrey = 0x808080;
constexpr int kQuitKey = 'q';

const HoistmarSink* SinkIn(const char* module_path) {
    void* module = dlopen(module_path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "hoistmar-key-echo: %s\n", dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<HoistmarSinkEntry>(dlsym(module, kSinkEntryName));
    return entry != nullptr ? entry() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hoistmar-key-echo MODULE LOG\n");
        return 2;
    }
    const HoistmarSink* sink = SinkIn(argv[1]);
    if (sink == nullptr || sink->open() != 0) {
        std::fprintf(stderr, "hoistmar-key-echo: the sink does not open here\n");
        return 1;
    }
    std::FILE* log = std::fopen(argv[2], "w");
    if (log == nullptr) {
        sink->close();
        std::perror(argv[2]);
        return 1;
    }
    std::vector<uint32_t> picture(kPixels, kGrey);
    sink->present(picture.data());
    std::fprintf(log, "ready\n");
    std::fflush(log);
    for (int key = 0; key != kQuitKey;) {
        key = sink->read_key();
        std::fprintf(log, "%#x\n", static_cast<unsigned>(key));
        std::fflush(log);
    }
    sink->close();
    std::fclose(log);
    return 0;
}
