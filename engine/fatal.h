// The drawing engine's fatal errors. Each leaves graphics mode first, so that its one line
// shows on the text screen, then ends the program at once with its own status.
#pragma once

inline constexpr int kExitHeapCorrupted = 3;
inline constexpr int kExitTooManyColors = 4;
inline constexpr int kExitNoPlaneMemory = 5;

[[noreturn]] void FailGraphics(const char* message, int status);
