// The picture through chafa: as symbols and their colours for each cell, or as sixels.
// `rgb` is the kScreenColumns x kScreenRows picture as packed R, G, B bytes, top row
// first.
#pragma once

#include <chafa.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/sinks/terminal/capabilities.h"
#include "device/sinks/terminal/cells.h"
#include "device/sinks/terminal/layout.h"

// The cells over layout's picture cells, each in its shortest form.
std::vector<CellRow> SymbolCells(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                                 const uint8_t* rgb);

// The sixels that draw the picture over layout's picture cells, from the cursor's cell.
std::string SixelImage(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                       ChafaTermInfo* info, const uint8_t* rgb);
