// Choosing and opening the sink that shows the picture: the one set with UseSink, else a
// window when a window system answers, else the terminal when standard input and output
// are terminals. HOISTMAR_DISPLAY=window or =terminal forces one. When none opens, the
// reason is kept for a person to read.
#pragma once

#include <string>

#include "device/sinks/sink.h"

// An opened sink, or null when none can show pictures here.
const HoistmarSink* OpenSink();
// Why the last OpenSink found none, in one line for a person: what to change. Empty after
// a sink opened.
const std::string& NoSinkReason();
