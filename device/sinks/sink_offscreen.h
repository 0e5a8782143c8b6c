// A sink that shows nothing: for the export tool and the tests, which read the picture
// from the adapter themselves. Install it with UseSink(OffscreenSink()) before initgraph.
#pragma once

#include "device/sinks/sink.h"

// Always opens; present keeps nothing; every key read is kKeyEscape.
const HoistmarSink* OffscreenSink();
