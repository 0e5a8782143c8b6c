/*
 * Plays the display for in-process tests: keys come from a script, and pictures, texts and counts
 * are recorded. The kScripted table hands the device code four functions that all work through
 * g_sink. InstallScriptedSink sets that pointer, so it must run before any of them.
 */
#include "tests/test_sinks.h"

#include <cstdio>

#include "device/adapter.h"

namespace {

ScriptedSink* g_sink = nullptr;

int Open() {
    ++g_sink->opens;
    return 0;
}
void Present(const uint32_t* pixels, const HoistmarText* text) {
    g_sink->frames.emplace_back(pixels, pixels + kScreenPixels);
    // Pushes an entry even without text, so texts[i] belongs to frames[i].
    g_sink->texts.push_back(text != nullptr ? std::optional<ShownText>(ShownText{text->text, text->left, text->top,
                                                                                   text->right, text->bottom,
                                                                                   text->colour})
                                            : std::nullopt);
}
int ReadKey() {
    // An exhausted script answers Escape, so a waiting loop can end.
    if (g_sink->keys.empty()) return kKeyEscape;
    const int key = g_sink->keys.front();
    g_sink->keys.pop_front();
    return key;
}
void Close() {
    ++g_sink->closes;
    if (g_sink->announce_map_mask) {
        std::printf("[closed %02X]", TheAdapter().map_mask);
        std::fflush(stdout);
    } else if (g_sink->announce_close) {
        std::printf("[closed]");
        std::fflush(stdout);
    }
}

const HoistmarSink kScripted = {"scripted", Open, Present, ReadKey, Close};

}  // namespace

ScriptedSink& InstallScriptedSink(std::deque<int> keys) {
    static ScriptedSink sink;
    // One static object serves every install; this wipes what earlier references still show.
    sink = ScriptedSink{};
    sink.keys = std::move(keys);
    g_sink = &sink;
    UseSink(&kScripted);
    return sink;
}

void RemoveScriptedSink() { UseSink(nullptr); }
