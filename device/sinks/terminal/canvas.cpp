// chafa's canvas, set up for flags: they are flat colour, so the median keeps each cell's
// colours those of the picture, and chafa's contrast preprocessing, which would change
// them, is off. In true colour chafa gives each cell's colours as 0xRRGGBB, in the indexed
// modes as palette indices (its "raw" colours).
#include "device/sinks/terminal/canvas.h"

#include "device/facts.h"

namespace {

constexpr int kRgbBytes = 3;

struct ColourModeCanvas {
    ColourMode colour_mode;
    ChafaCanvasMode canvas_mode;
};
constexpr ColourModeCanvas kCanvasModes[] = {
    {ColourMode::kTrueColour, CHAFA_CANVAS_MODE_TRUECOLOR},
    {ColourMode::kIndexed240, CHAFA_CANVAS_MODE_INDEXED_240},
    {ColourMode::kIndexed16, CHAFA_CANVAS_MODE_INDEXED_16},
};

ChafaCanvasMode CanvasModeOf(ColourMode mode) {
    for (const ColourModeCanvas& entry : kCanvasModes) {
        if (entry.colour_mode == mode) return entry.canvas_mode;
    }
    return CHAFA_CANVAS_MODE_TRUECOLOR;
}

ChafaCanvas* CanvasFor(const Layout& layout, const Capabilities& capabilities, ChafaPixelMode pixel_mode,
                       ChafaSymbolMap* symbols, const uint8_t* rgb) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, layout.picture_columns, layout.picture_rows);
    chafa_canvas_config_set_cell_geometry(config, layout.cell_width, layout.cell_height);
    chafa_canvas_config_set_pixel_mode(config, pixel_mode);
    chafa_canvas_config_set_canvas_mode(config, CanvasModeOf(capabilities.colour_mode));
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_ALL);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb, kScreenColumns, kScreenRows,
                                 kScreenColumns * kRgbBytes);
    return canvas;
}

Cell CellAt(ChafaCanvas* canvas, ColourMode mode, int column, int row) {
    int foreground = 0, background = 0;
    if (mode == ColourMode::kTrueColour) {
        chafa_canvas_get_colors_at(canvas, column, row, &foreground, &background);
    } else {
        chafa_canvas_get_raw_colors_at(canvas, column, row, &foreground, &background);
    }
    return ShortestCell(chafa_canvas_get_char_at(canvas, column, row), foreground, background);
}

}  // namespace

std::vector<CellRow> SymbolCells(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                                 const uint8_t* rgb) {
    ChafaCanvas* canvas = CanvasFor(layout, capabilities, CHAFA_PIXEL_MODE_SYMBOLS, symbols, rgb);
    std::vector<CellRow> rows(layout.picture_rows, CellRow(layout.picture_columns));
    for (int row = 0; row < layout.picture_rows; ++row) {
        for (int column = 0; column < layout.picture_columns; ++column) {
            rows[row][column] = CellAt(canvas, capabilities.colour_mode, column, row);
        }
    }
    chafa_canvas_unref(canvas);
    return rows;
}

std::string SixelImage(const Layout& layout, const Capabilities& capabilities, ChafaSymbolMap* symbols,
                       ChafaTermInfo* info, const uint8_t* rgb) {
    ChafaCanvas* canvas = CanvasFor(layout, capabilities, CHAFA_PIXEL_MODE_SIXELS, symbols, rgb);
    GString* image = chafa_canvas_print(canvas, info);
    std::string out(image->str, image->len);
    g_string_free(image, TRUE);
    chafa_canvas_unref(canvas);
    return out;
}
