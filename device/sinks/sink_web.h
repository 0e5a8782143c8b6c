// The browser's sink: the picture goes to the page's canvas. Built only under emscripten,
// where sink_loader.cpp chooses it at build time (the browser has no dlopen).
#pragma once

#include "device/sinks/sink.h"

const HoistmarSink* WebSink();
