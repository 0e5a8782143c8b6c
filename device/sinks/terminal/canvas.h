// The picture through chafa: as symbols and their colours for each cell, on a canvas set
// up for flags (which the benchmarks also use for chafa's sixels). `rgb` is the kScreenColumns x kScreenRows picture as packed R, G, B bytes, top row
// first.
#pragma once

#include <chafa.h>

#include <cstdint>
#include <vector>

#include "device/sinks/terminal/capabilities.h"
#include "device/sinks/terminal/cells.h"
#include "device/sinks/terminal/layout.h"

// chafa's configuration for a flag over layout's picture cells; the caller unrefs it.
ChafaCanvasConfig* FlagCanvasConfig(const Layout& layout, ChafaPixelMode pixel_mode, ChafaCanvasMode canvas_mode);
// A canvas of `config` with the picture drawn on it; the caller unrefs it.
ChafaCanvas* FlagCanvas(ChafaCanvasConfig* config, const uint8_t* rgb);

// The cells over layout's picture cells, each in its shortest form.
std::vector<CellRow> SymbolCells(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                                 const uint8_t* rgb);

