// What the terminal can show, as chafa's terminal database tells it from the environment:
// an image protocol (kitty's graphics, iTerm2's inline images, sixels) or Unicode symbols,
// and its colours (true colour, 256 or 16).
#pragma once

#include <chafa.h>

#include "device/sinks/terminal/cells.h"

enum class PictureMode { kSymbols, kSixels, kKitty, kIterm2 };

struct Capabilities {
    PictureMode picture_mode = PictureMode::kSymbols;
    ColourMode colour_mode = ColourMode::kTrueColour;
    ChafaSymbolTags symbols = static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE);
};

// Whether TERM names a terminal that can place the cursor: set, and not "dumb".
bool TerminalCanAddressCells();

// chafa's description of this terminal; the caller unrefs it.
ChafaTermInfo* DetectTerminalInfo();

Capabilities CapabilitiesOf(ChafaTermInfo* info);

// kitty's and iTerm2's images are scaled by the terminal to a given number of cells;
// sixels are drawn by chafa pixel for pixel, symbols cell for cell.
bool TerminalScalesImages(PictureMode mode);
