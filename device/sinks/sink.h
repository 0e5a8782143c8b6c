// How a picture reaches a person. A sink is a window, a terminal, or an off-screen
// buffer; the window and terminal sinks are shared modules loaded only when graphics
// mode is entered, so that the text-only paths of the program never pay for SDL2,
// libchafa or the libraries they pull in.
//
// A module exports one C function, hoistmar_sink(), returning its sink, and may export a
// second, hoistmar_sink_failure(), saying in one line why its open failed. A module links
// no libstdc++: it binds to the C++ runtime of the program that loads it, which must
// provide one (hoistmar exports its own, app/CMakeLists.txt), so that a process holds one.
#pragma once

#include <cstdint>

#include "device/facts.h"

extern "C" {

// The text the program last wrote on the picture (outtextxy): the string as it was given,
// the box its strokes cover in picture pixels (inclusive, cut to the screen), and the
// colour they were drawn in, 0x00RRGGBB. A sink that shows text of its own can write it
// there instead of the strokes.
struct HoistmarText {
    const char* text;
    int left, top, right, bottom;
    uint32_t colour;
};

struct HoistmarSink {
    const char* name;
    // 0 when the sink can show pictures here; anything else means "not available".
    int (*open)();
    // Shows kScreenColumns x kScreenRows pixels of 0x00RRGGBB, top row first, and the
    // text drawn on them (null when there is none). The sink keeps its own copy of both to
    // re-present on expose or resize while it waits for a key.
    void (*present)(const uint32_t* pixels, const HoistmarText* text);
    // Blocks until a key: an ordinary key as its character code, 1..255, an extended key
    // as ExtendedKey(scan code) (device/facts.h). The window being closed counts as
    // kKeyEscape.
    int (*read_key)();
    // Gives back everything open took: the window, or the terminal's own state.
    void (*close)();
};

typedef const HoistmarSink* (*HoistmarSinkEntry)();
typedef const char* (*HoistmarSinkFailure)();
}

inline constexpr const char* kSinkEntryName = "hoistmar_sink";
inline constexpr const char* kSinkFailureName = "hoistmar_sink_failure";

// A module's two entry points, from its HoistmarSink and the std::string that holds why it
// could not open (empty while nothing failed). Written once at the end of the module.
#define HOISTMAR_SINK_MODULE(sink, failure)                                                   \
    extern "C" __attribute__((visibility("default"))) const HoistmarSink* hoistmar_sink() {  \
        return &(sink);                                                                       \
    }                                                                                         \
    extern "C" __attribute__((visibility("default"))) const char* hoistmar_sink_failure() {  \
        return (failure).c_str();                                                             \
    }

// For tests and the export tool: use this sink instead of choosing one at initgraph.
// Null returns to the normal choice.
void UseSink(const HoistmarSink* sink);
