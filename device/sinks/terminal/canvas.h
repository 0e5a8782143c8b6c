// The picture through chafa: as symbols and their colours for each cell.
// `rgb` is the kScreenColumns x kScreenRows picture as packed R, G, B bytes, top row
// first.
#pragma once

#include <chafa.h>

#include <cstdint>
#include <vector>

#include "device/sinks/terminal/capabilities.h"
#include "device/sinks/terminal/cells.h"
#include "device/sinks/terminal/layout.h"

// The cells over layout's picture cells, each in its shortest form.
std::vector<CellRow> SymbolCells(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                                 const uint8_t* rgb);

