// The picture through chafa: as symbols and their colours for each cell, or as sixels.
// The kScreenColumns x kScreenRows picture, top row first, is given as 0x00RRGGBB pixels
// for symbols and as packed R, G, B bytes for sixels.
#pragma once

#include <chafa.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/sinks/terminal/capabilities.h"
#include "device/sinks/terminal/cells.h"
#include "device/sinks/terminal/layout.h"

// The cells over layout's picture cells, each in its shortest form, and how they name each
// colour that fills a cell, and `also_named`.
struct SymbolPicture {
    std::vector<CellRow> rows;
    std::vector<std::pair<uint32_t, int>> colour_names;  // 0x00RRGGBB, the cells' name for it
    // kAnyColour for a colour not named.
    int nameOf(uint32_t colour) const;
};
SymbolPicture SymbolCells(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                          const uint32_t* pixels, std::optional<uint32_t> also_named = std::nullopt);

// The sixels that draw the picture over layout's picture cells, from the cursor's cell.
std::string SixelImage(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                       ChafaTermInfo* info, const uint8_t* rgb);
