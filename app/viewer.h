// Putting flags on the screen: graphics start-up, one flag, the slideshow.
#pragma once

#include "flags/flags.h"

inline constexpr unsigned KEY_ESCAPE = 0x1B;
inline constexpr unsigned KEY_LEFT = 0xFF4B;
inline constexpr unsigned KEY_RIGHT = 0xFF4D;

inline constexpr int kTitleBufferSize = 200;
inline constexpr int kTitleBaseline = 460;

int StartGraphics();
void ShowFlag(const Flag* flag, bool show_title);
void TruncateAfter(char* buffer, char target);
unsigned int WaitForKey();

// The single-flag display and the slideshow; both return the exit status, 0.
int ShowSingleFlag(const Flag* flag);
int RunSlideshow();
