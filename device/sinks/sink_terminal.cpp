// The terminal sink (libchafa), a module loaded at initgraph: the 640 x 480 picture drawn in
// the terminal, filling it at 4:3 and centred. Where the terminal shows images (kitty's
// graphics protocol, iTerm2's inline images, sixels; chafa's terminal database decides from
// the environment) the picture is sent as an image, else as Unicode block symbols in true
// colour (COLORTERM=truecolor or 24bit, or a terminal chafa knows to have it), 256 colours
// or 16 colours. kitty and iTerm2 get the 640 x 480 picture as a PNG (libpng, in memory)
// and scale it to the picture's cells themselves; chafa draws the sixels and chooses the
// symbols and their colours. This file writes the symbols, with a colour sequence only
// where a colour changes (also across rows) and only the rows that differ from what the
// screen shows. Nothing is sent again until the picture or its size on the screen changes.
//
// Terminal facts this file relies on (ECMA-48 and the xterm control sequences):
//   CSI ? 1049 h / l   enter / leave the alternate screen
//   CSI ? 25 l / h     hide / show the cursor
//   CSI r ; c H        move the cursor (1-based); CSI 2 J clears; CSI 0 m resets colours
//   APC G a=d ST       kitty: delete the images on screen
//   APC G a=T,f=100,c=C,r=R,m=1 ; base64 ST, then APC G m=1 ; base64 ST ... m=0
//                      kitty: transmit and show a PNG scaled to C x R cells, its base64 in
//                      chunks of at most 4096 bytes (a multiple of 4 but the last); q=2
//                      keeps the terminal's answers out of the keys, C=1 keeps the cursor
//                      where it is, so that an image on the last row does not scroll
//   OSC 1337 ; File=inline=1;width=C;height=R;preserveAspectRatio=0 : base64 BEL
//                      iTerm2: show a file (a PNG here) stretched to C x R cells
//   TIOCGWINSZ         size in cells and, where the terminal reports it, in pixels; cells
//                      are about twice as tall as wide where it does not
// The PNG is 8-bit indexed (colour type 3, PLTE of the picture's colours: the adapter shows
// at most 16), or 8-bit RGB (colour type 2) should a picture ever have more colours.
//
// Keys arrive as bytes: CSI (ESC [) and SS3 (ESC O) sequences for the cursor and function
// keys (the xterm, VT220 and Linux console encodings are all accepted), a lone ESC for
// Escape, told apart from the start of a sequence by the 50 ms that follow it.
//
// The terminal is given back, termios, cursor and main screen, on every way out: close()
// (the normal end, and the engine's fatal errors, which leave graphics mode before their
// message), exit() without close(), and SIGINT, SIGTERM, SIGHUP and SIGQUIT, which restore
// and end the program with status 128 + the signal number. What the signal handlers use
// is in static storage and they call only write(), tcsetattr() and _exit().
#include <chafa.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "device/sinks/sink.h"

extern char** environ;

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr int kPicturePixels = kPictureWidth * kPictureHeight;
constexpr int kEscape = 0x1B;
constexpr int kEscapeTimeoutMs = 50;
constexpr int kTerminalInput = STDIN_FILENO;
constexpr int kTerminalOutput = STDOUT_FILENO;

// Cells are about twice as tall as wide when the terminal does not say its pixel size.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?25l";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char kClearSequence[] = "\x1b[0m\x1b[2J";
constexpr char kKittyDeleteImages[] = "\x1b_Ga=d\x1b\\";
constexpr size_t kKittyChunkBytes = 4096;
constexpr int kPaletteLimit = 16;  // the adapter's colour slots

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// --- What the signal handlers need: static, written before the handlers are installed ---

struct termios g_saved_termios;
volatile sig_atomic_t g_terminal_taken = 0;
int g_wake_pipe[2] = {-1, -1};
char g_restore_sequence[64];
size_t g_restore_length = 0;

void WriteAllSignalSafe(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void RestoreTerminal() {
    if (!g_terminal_taken) return;
    g_terminal_taken = 0;
    WriteAllSignalSafe(kTerminalOutput, g_restore_sequence, g_restore_length);
    tcsetattr(kTerminalInput, TCSANOW, &g_saved_termios);
}

void OnEndingSignal(int signal_number) {
    RestoreTerminal();
    _exit(128 + signal_number);
}

// Stopped from outside (kill -TSTP; Ctrl+Z is a key here): the shell gets its terminal
// back while we wait, and SIGCONT takes it again.
void OnStopSignal(int) {
    int saved_errno = errno;
    RestoreTerminal();
    raise(SIGSTOP);
    errno = saved_errno;
}

// A resize or a continue after a stop: the key reader wakes and redraws.
void OnWakingSignal(int signal_number) {
    int saved_errno = errno;
    char reason = signal_number == SIGWINCH ? 'w' : 'c';
    [[maybe_unused]] ssize_t ignored = write(g_wake_pipe[1], &reason, 1);
    errno = saved_errno;
}

// --- Terminal modes and signals ------------------------------------------------------------

// Keys one at a time without echo. Ctrl+C still interrupts (ISIG stays on); Ctrl+Z and
// Ctrl+\ become ordinary keys, so the picture never sits under a shell prompt.
struct termios RawMode(const struct termios& saved) {
    struct termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    return raw;
}

struct sigaction g_previous_actions[NSIG];

void InstallHandler(int signal_number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, &g_previous_actions[signal_number]);
}

void InstallSignalHandlers() {
    for (int signal_number : kEndingSignals) InstallHandler(signal_number, OnEndingSignal);
    InstallHandler(SIGTSTP, OnStopSignal);
    InstallHandler(SIGWINCH, OnWakingSignal);
    InstallHandler(SIGCONT, OnWakingSignal);
}

void RemoveSignalHandlers() {
    for (int signal_number : kEndingSignals) {
        sigaction(signal_number, &g_previous_actions[signal_number], nullptr);
    }
    for (int signal_number : {SIGTSTP, SIGWINCH, SIGCONT}) {
        sigaction(signal_number, &g_previous_actions[signal_number], nullptr);
    }
}

void WriteAll(std::string_view text) {
    WriteAllSignalSafe(kTerminalOutput, text.data(), text.size());
}

// --- Layout: where the picture goes ----------------------------------------------------

struct Layout {
    int columns = 0, rows = 0;            // the terminal
    int cell_width = 0, cell_height = 0;  // pixels of one cell
    int picture_columns = 0, picture_rows = 0, left = 0, top = 0;
    bool operator==(const Layout&) const = default;
};

int RoundedQuotient(long long numerator, long long denominator) {
    return static_cast<int>((numerator + denominator / 2) / denominator);
}

Layout CurrentLayout() {
    struct winsize size = {};
    if (ioctl(kTerminalOutput, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        size.ws_col = 80;
        size.ws_row = 24;
    }
    Layout layout;
    layout.columns = size.ws_col;
    layout.rows = size.ws_row;
    bool pixels_known = size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row;
    layout.cell_width = pixels_known ? size.ws_xpixel / size.ws_col : kDefaultCellWidth;
    layout.cell_height = pixels_known ? size.ws_ypixel / size.ws_row : kDefaultCellHeight;
    long long width = 1LL * layout.columns * layout.cell_width;
    long long height = 1LL * layout.rows * layout.cell_height;
    if (width * kPictureHeight > height * kPictureWidth) {
        layout.picture_rows = layout.rows;
        layout.picture_columns = RoundedQuotient(height * kPictureWidth,
                                                 1LL * kPictureHeight * layout.cell_width);
    } else {
        layout.picture_columns = layout.columns;
        layout.picture_rows = RoundedQuotient(width * kPictureHeight,
                                              1LL * kPictureWidth * layout.cell_height);
    }
    layout.picture_columns = std::max(1, std::min(layout.picture_columns, layout.columns));
    layout.picture_rows = std::max(1, std::min(layout.picture_rows, layout.rows));
    layout.left = (layout.columns - layout.picture_columns) / 2;
    layout.top = (layout.rows - layout.picture_rows) / 2;
    return layout;
}

std::string CursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// --- What the terminal can show ----------------------------------------------------------

struct Capabilities {
    ChafaPixelMode pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
    ChafaCanvasMode canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    ChafaSymbolTags symbols = static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK |
                                                           CHAFA_SYMBOL_TAG_SPACE);
};

bool EnvironmentIs(const char* name, std::initializer_list<const char*> values) {
    const char* value = std::getenv(name);
    if (value == nullptr) return false;
    for (const char* candidate : values) {
        if (std::strcmp(value, candidate) == 0) return true;
    }
    return false;
}

bool StartsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// COLORTERM is how terminals announce true colour, also under TERM names that chafa's
// database files without it (tmux-256color, screen-256color): lend them xterm's sequences.
void AddTrueColourWhereAnnounced(ChafaTermDb* database, ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return;
    if (!EnvironmentIs("COLORTERM", {"truecolor", "24bit"})) return;
    char term[] = "TERM=xterm-256color";
    char colorterm[] = "COLORTERM=truecolor";
    char* xterm_environment[] = {term, colorterm, nullptr};
    ChafaTermInfo* xterm = chafa_term_db_detect(database, xterm_environment);
    chafa_term_info_supplement(info, xterm);
    chafa_term_info_unref(xterm);
}

Capabilities CapabilitiesOf(ChafaTermInfo* info) {
    Capabilities capabilities;
    auto has = [info](ChafaTermSeq sequence) { return chafa_term_info_have_seq(info, sequence); };
    if (has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
        capabilities.pixel_mode = CHAFA_PIXEL_MODE_KITTY;
    } else if (has(CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
        capabilities.pixel_mode = CHAFA_PIXEL_MODE_ITERM2;
    } else if (has(CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        capabilities.pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
    }
    if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
        capabilities.canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    } else if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
        // The 16 lowest registers are the user's to redefine: leave them out.
        capabilities.canvas_mode = CHAFA_CANVAS_MODE_INDEXED_240;
    } else {
        // Every colour terminal has the 16 ANSI colours; one without colour shows blocks.
        capabilities.canvas_mode = CHAFA_CANVAS_MODE_INDEXED_16;
    }
    // The Linux console's font has the half blocks but not the eighths.
    if (StartsWith(std::getenv("TERM"), "linux")) {
        capabilities.symbols = static_cast<ChafaSymbolTags>(
            CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF);
    }
    return capabilities;
}

bool TerminalCanAddressCells() {
    const char* term = std::getenv("TERM");
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

// --- The sink's state ----------------------------------------------------------------------

// One character cell as drawn: its symbol and colours, packed 0xRRGGBB in true colour, the
// palette index in the indexed modes. A blank cell shows only its background; its
// foreground is kAnyColour.
struct Cell {
    gunichar symbol;
    int foreground;
    int background;
    bool operator==(const Cell&) const = default;
};
using CellRow = std::vector<Cell>;

constexpr gunichar kBlank = ' ';
constexpr gunichar kFullBlock = 0x2588;
constexpr int kAnyColour = -1;
constexpr int kUnknownColour = -2;

struct Terminal {
    ChafaTermInfo* info = nullptr;
    ChafaSymbolMap* symbol_map = nullptr;
    Capabilities capabilities;
    std::vector<uint32_t> picture;  // the last picture presented
    std::vector<uint8_t> rgb;       // the same as packed RGB, for chafa and the RGB PNG
    bool has_picture = false;
    std::string png_base64;         // the same as a PNG, for kitty and iTerm2; empty if none
    Layout shown_layout;            // what the screen shows now
    std::vector<CellRow> shown_cells;
    // The terminal's current colours, so that a sequence is sent only when one changes.
    int foreground = kUnknownColour;
    int background = kUnknownColour;
};

Terminal g_terminal;

// kitty's and iTerm2's images are scaled by the terminal to a given number of cells;
// sixels are drawn by chafa pixel for pixel.
bool TerminalScalesImages() {
    ChafaPixelMode mode = g_terminal.capabilities.pixel_mode;
    return mode == CHAFA_PIXEL_MODE_KITTY || mode == CHAFA_PIXEL_MODE_ITERM2;
}

// Sixels and symbols; kitty and iTerm2 are sent the PNG.
ChafaCanvas* CanvasFor(const Layout& layout) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, layout.picture_columns, layout.picture_rows);
    chafa_canvas_config_set_cell_geometry(config, layout.cell_width, layout.cell_height);
    chafa_canvas_config_set_pixel_mode(config, g_terminal.capabilities.pixel_mode);
    chafa_canvas_config_set_canvas_mode(config, g_terminal.capabilities.canvas_mode);
    chafa_canvas_config_set_symbol_map(config, g_terminal.symbol_map);
    // Flags are flat colour: the median keeps each cell's colours those of the picture, and
    // chafa's contrast preprocessing would change them.
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_ALL);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, g_terminal.rgb.data(), kPictureWidth,
                                 kPictureHeight, kPictureWidth * 3);
    return canvas;
}

// A cell in its shortest form: one that shows a single colour is a blank on that colour.
Cell CellAt(ChafaCanvas* canvas, int column, int row) {
    Cell cell;
    cell.symbol = chafa_canvas_get_char_at(canvas, column, row);
    if (g_terminal.capabilities.canvas_mode == CHAFA_CANVAS_MODE_TRUECOLOR) {
        chafa_canvas_get_colors_at(canvas, column, row, &cell.foreground, &cell.background);
    } else {
        chafa_canvas_get_raw_colors_at(canvas, column, row, &cell.foreground, &cell.background);
    }
    if (cell.symbol == kFullBlock) cell.background = cell.foreground;
    if (cell.symbol == kFullBlock || cell.foreground == cell.background) cell.symbol = kBlank;
    if (cell.symbol == kBlank) cell.foreground = kAnyColour;
    return cell;
}

std::vector<CellRow> CellsOf(ChafaCanvas* canvas, const Layout& layout) {
    std::vector<CellRow> rows(layout.picture_rows, CellRow(layout.picture_columns));
    for (int row = 0; row < layout.picture_rows; ++row) {
        for (int column = 0; column < layout.picture_columns; ++column) {
            rows[row][column] = CellAt(canvas, column, row);
        }
    }
    return rows;
}

// SGR parameters (ECMA-48 8.3.117, with the ITU T.416 direct colours xterm uses): true
// colour 38;2;r;g;b and 48;2;r;g;b, 256 colours 38;5;n and 48;5;n, 16 colours 30-37 and
// 90-97 (40-47 and 100-107 for the background).
std::string ColourParameters(int colour, bool background) {
    switch (g_terminal.capabilities.canvas_mode) {
        case CHAFA_CANVAS_MODE_TRUECOLOR:
            return std::string(background ? "48;2;" : "38;2;") + std::to_string((colour >> 16) & 0xFF) +
                   ";" + std::to_string((colour >> 8) & 0xFF) + ";" + std::to_string(colour & 0xFF);
        case CHAFA_CANVAS_MODE_INDEXED_16: {
            int base = (colour < 8 ? 30 : 90 - 8) + (background ? 10 : 0);
            return std::to_string(base + colour);
        }
        default:
            return std::string(background ? "48;5;" : "38;5;") + std::to_string(colour);
    }
}

void AppendUtf8(std::string& out, gunichar symbol) {
    char bytes[6];
    out.append(bytes, g_unichar_to_utf8(symbol, bytes));
}

// Appends one cell, with a colour sequence only for a colour the cell needs and the
// terminal does not have already.
void AppendCell(std::string& out, const Cell& cell) {
    bool set_foreground = cell.symbol != kBlank && cell.foreground != g_terminal.foreground;
    bool set_background = cell.background != g_terminal.background;
    if (set_foreground || set_background) {
        out += "\x1b[";
        if (set_foreground) out += ColourParameters(cell.foreground, false);
        if (set_foreground && set_background) out += ';';
        if (set_background) out += ColourParameters(cell.background, true);
        out += 'm';
        if (set_foreground) g_terminal.foreground = cell.foreground;
        if (set_background) g_terminal.background = cell.background;
    }
    AppendUtf8(out, cell.symbol);
}

// Only the rows that differ from what the screen shows are sent.
std::string SymbolUpdate(const Layout& layout, std::vector<CellRow> rows) {
    std::string out;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (row < g_terminal.shown_cells.size() && g_terminal.shown_cells[row] == rows[row]) continue;
        out += CursorTo(layout.top + static_cast<int>(row), layout.left);
        for (const Cell& cell : rows[row]) AppendCell(out, cell);
    }
    g_terminal.shown_cells = std::move(rows);
    return out;
}

std::string SixelUpdate(const Layout& layout, ChafaCanvas* canvas) {
    std::string out = CursorTo(layout.top, layout.left);
    GString* image = chafa_canvas_print(canvas, g_terminal.info);
    out.append(image->str, image->len);
    g_string_free(image, TRUE);
    return out;
}

// --- The PNG for the terminals that scale images ---------------------------------------

// libpng reports errors by longjmp: the function that calls setjmp holds only plain
// pointers, and the buffers it uses belong to its caller.
struct PngBytes {
    std::vector<uint8_t> bytes;
    bool out_of_memory = false;
};

struct PngPicture {
    int colour_type;  // PNG_COLOR_TYPE_PALETTE or PNG_COLOR_TYPE_RGB
    const png_color* palette;
    int palette_size;
    const uint8_t* pixels;  // one byte an index, or three (R, G, B), rows top first
    size_t row_bytes;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngBytes*>(png_get_io_ptr(png));
    try {
        out->bytes.insert(out->bytes.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        out->out_of_memory = true;
    }
    if (out->out_of_memory) png_error(png, "out of memory");
}

void FlushNothing(png_structp /*png*/) {}

bool WritePng(const PngPicture& picture, PngBytes* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
    png_set_IHDR(png, info, kPictureWidth, kPictureHeight, 8, picture.colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, picture.palette, picture.palette_size);
    }
    png_write_info(png, info);
    for (int y = 0; y < kPictureHeight; ++y) {
        png_write_row(png, picture.pixels + static_cast<size_t>(y) * picture.row_bytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct IndexedPicture {
    std::vector<png_color> palette;
    std::vector<uint8_t> indices;
};

int PaletteIndex(std::vector<png_color>& palette, uint32_t pixel) {
    png_color colour = {static_cast<png_byte>(pixel >> 16), static_cast<png_byte>(pixel >> 8),
                        static_cast<png_byte>(pixel)};
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette[i].red == colour.red && palette[i].green == colour.green &&
            palette[i].blue == colour.blue) {
            return static_cast<int>(i);
        }
    }
    if (palette.size() == kPaletteLimit) return -1;
    palette.push_back(colour);
    return static_cast<int>(palette.size() - 1);
}

// The picture as palette indices; false when it has more than kPaletteLimit colours.
bool IndexPicture(const std::vector<uint32_t>& pixels, IndexedPicture* indexed) {
    indexed->indices.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        int index = PaletteIndex(indexed->palette, pixels[i]);
        if (index < 0) return false;
        indexed->indices[i] = static_cast<uint8_t>(index);
    }
    return true;
}

// The last picture presented as a PNG in base64; empty when libpng could not make it.
std::string PictureAsPngBase64() {
    IndexedPicture indexed;
    PngPicture picture = {PNG_COLOR_TYPE_RGB, nullptr, 0, g_terminal.rgb.data(), kPictureWidth * 3};
    if (IndexPicture(g_terminal.picture, &indexed)) {
        picture = {PNG_COLOR_TYPE_PALETTE, indexed.palette.data(), static_cast<int>(indexed.palette.size()),
                   indexed.indices.data(), kPictureWidth};
    }
    PngBytes png;
    if (!WritePng(picture, &png)) return {};
    gchar* base64 = g_base64_encode(png.bytes.data(), png.bytes.size());
    std::string text(base64);
    g_free(base64);
    return text;
}

std::string CellSize(const char* columns_key, const char* rows_key, const Layout& layout) {
    return std::string(columns_key) + std::to_string(layout.picture_columns) + rows_key +
           std::to_string(layout.picture_rows);
}

std::string KittyImage(const Layout& layout, const std::string& base64) {
    std::string out;
    size_t offset = 0;
    do {
        size_t length = std::min(kKittyChunkBytes, base64.size() - offset);
        out += "\x1b_G";
        if (offset == 0) out += "a=T,f=100,q=2,C=1," + CellSize("c=", ",r=", layout) + ",";
        out += offset + length < base64.size() ? "m=1;" : "m=0;";
        out.append(base64, offset, length);
        out += "\x1b\\";
        offset += length;
    } while (offset < base64.size());
    return out;
}

std::string Iterm2Image(const Layout& layout, const std::string& base64) {
    return "\x1b]1337;File=inline=1;" + CellSize("width=", ";height=", layout) +
           ";preserveAspectRatio=0:" + base64 + "\a";
}

std::string ScaledImageUpdate(const Layout& layout) {
    std::string out;
    bool kitty = g_terminal.capabilities.pixel_mode == CHAFA_PIXEL_MODE_KITTY;
    if (kitty) out += kKittyDeleteImages;
    if (g_terminal.png_base64.empty()) return out;
    out += CursorTo(layout.top, layout.left);
    out += kitty ? KittyImage(layout, g_terminal.png_base64) : Iterm2Image(layout, g_terminal.png_base64);
    return out;
}

// --- Drawing ---------------------------------------------------------------------------------

std::string CanvasUpdate(const Layout& layout) {
    ChafaCanvas* canvas = CanvasFor(layout);
    std::string out = g_terminal.capabilities.pixel_mode == CHAFA_PIXEL_MODE_SYMBOLS
                          ? SymbolUpdate(layout, CellsOf(canvas, layout))
                          : SixelUpdate(layout, canvas);
    chafa_canvas_unref(canvas);
    return out;
}

void Redraw(bool picture_changed) {
    if (!g_terminal.has_picture) return;
    Layout layout = CurrentLayout();
    bool layout_changed = !(layout == g_terminal.shown_layout);
    if (!picture_changed && !layout_changed) return;
    std::string out;
    if (layout_changed) {
        out += kClearSequence;  // also resets the colours
        g_terminal.foreground = g_terminal.background = kUnknownColour;
        g_terminal.shown_cells.clear();
        g_terminal.shown_layout = layout;
    }
    if (TerminalScalesImages()) {
        // The PNG depends on the picture alone: a resize sends the same one again.
        if (picture_changed) g_terminal.png_base64 = PictureAsPngBase64();
        out += ScaledImageUpdate(layout);
    } else {
        out += CanvasUpdate(layout);
    }
    WriteAll(out);
}

// --- Keys ------------------------------------------------------------------------------------

constexpr int Extended(int scan_code) { return kExtendedKey | scan_code; }

struct FinalKey {
    char final;
    int code;
};

// CSI <modifiers> X and SS3 X: the cursor keys, Home, End, F1..F4, keypad Enter.
constexpr std::array kFinalKeys = {
    FinalKey{'A', Extended(0x48)}, FinalKey{'B', Extended(0x50)}, FinalKey{'C', Extended(0x4D)},
    FinalKey{'D', Extended(0x4B)}, FinalKey{'H', Extended(0x47)}, FinalKey{'F', Extended(0x4F)},
    FinalKey{'P', Extended(0x3B)}, FinalKey{'Q', Extended(0x3C)}, FinalKey{'R', Extended(0x3D)},
    FinalKey{'S', Extended(0x3E)}, FinalKey{'M', 0x0D},
};

struct NumberedKey {
    int number;
    int code;
};

// CSI n ~ (VT220 and xterm).
constexpr std::array kNumberedKeys = {
    NumberedKey{1, Extended(0x47)},  NumberedKey{7, Extended(0x47)},   // Home
    NumberedKey{4, Extended(0x4F)},  NumberedKey{8, Extended(0x4F)},   // End
    NumberedKey{2, Extended(0x52)},  NumberedKey{3, Extended(0x53)},   // Insert, Delete
    NumberedKey{5, Extended(0x49)},  NumberedKey{6, Extended(0x51)},   // Page Up, Page Down
    NumberedKey{11, Extended(0x3B)}, NumberedKey{12, Extended(0x3C)},  // F1, F2
    NumberedKey{13, Extended(0x3D)}, NumberedKey{14, Extended(0x3E)},  // F3, F4
    NumberedKey{15, Extended(0x3F)}, NumberedKey{17, Extended(0x40)},  // F5, F6
    NumberedKey{18, Extended(0x41)}, NumberedKey{19, Extended(0x42)},  // F7, F8
    NumberedKey{20, Extended(0x43)}, NumberedKey{21, Extended(0x44)},  // F9, F10
    NumberedKey{23, Extended(0x85)}, NumberedKey{24, Extended(0x86)},  // F11, F12
};

// The Linux console's F1..F5: CSI [ A .. CSI [ E.
constexpr char kLinuxFunctionKeys[] = "ABCDE";

int CodeOfFinal(char final) {
    for (const FinalKey& key : kFinalKeys) {
        if (key.final == final) return key.code;
    }
    return 0;
}

int CodeOfNumber(int number) {
    for (const NumberedKey& key : kNumberedKeys) {
        if (key.number == number) return key.code;
    }
    return 0;
}

// One byte of input within timeout_ms, or -1.
int ByteWithin(int timeout_ms) {
    struct pollfd input = {kTerminalInput, POLLIN, 0};
    if (poll(&input, 1, timeout_ms) <= 0) return -1;
    unsigned char byte;
    if (read(kTerminalInput, &byte, 1) != 1) return -1;
    return byte;
}

// After ESC [: parameters and intermediates, then one final byte (ECMA-48 5.4).
int CsiKey() {
    std::string parameters;
    for (;;) {
        int byte = ByteWithin(kEscapeTimeoutMs);
        if (byte < 0) return 0;
        if (byte >= 0x20 && byte <= 0x3F) {
            if (parameters.size() < 16) parameters += static_cast<char>(byte);
            continue;
        }
        if (byte == '[' && parameters.empty()) {
            int letter = ByteWithin(kEscapeTimeoutMs);
            const char* found = letter > 0 ? std::strchr(kLinuxFunctionKeys, letter) : nullptr;
            return found != nullptr ? Extended(0x3B + static_cast<int>(found - kLinuxFunctionKeys))
                                    : 0;
        }
        if (byte == '~') return CodeOfNumber(std::atoi(parameters.c_str()));
        return CodeOfFinal(static_cast<char>(byte));
    }
}

// After ESC O: an optional modifier digit, then the key's letter.
int Ss3Key() {
    int byte = ByteWithin(kEscapeTimeoutMs);
    while (byte >= '0' && byte <= '9') byte = ByteWithin(kEscapeTimeoutMs);
    return byte < 0 ? 0 : CodeOfFinal(static_cast<char>(byte));
}

// A UTF-8 character from its lead byte: Latin-1 keeps its code, anything else has no
// PC code and gives '?'.
int Utf8Key(int lead) {
    int continuation_bytes = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    int code_point = lead & (0x3F >> continuation_bytes);
    for (int i = 0; i < continuation_bytes; ++i) {
        int byte = ByteWithin(kEscapeTimeoutMs);
        if (byte < 0 || (byte & 0xC0) != 0x80) return '?';
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    return code_point <= 0xFF ? code_point : '?';
}

int PlainKey(int byte);

int EscapeKey() {
    int next = ByteWithin(kEscapeTimeoutMs);
    if (next < 0 || next == kEscape) return kEscape;
    if (next == '[') return CsiKey();
    if (next == 'O') return Ss3Key();
    return PlainKey(next);  // Alt with a key: the key
}

// The code of the key that starts with this byte; 0 for a sequence that is no key here.
int PlainKey(int byte) {
    switch (byte) {
        case kEscape: return EscapeKey();
        case '\r':
        case '\n': return 0x0D;
        case 0x7F: return 0x08;          // Backspace sends DEL
        case 0x00: return Extended(0x03);  // Ctrl+Space, Ctrl+2: the PC's 0, 3
        default: break;
    }
    if (byte >= 0xC0) return Utf8Key(byte);
    if (byte >= 0x80) return 0;  // a stray continuation byte
    return byte;
}

// After a stop the shell has had the terminal: its modes, its screen and cursor.
void TakeTerminalAgain() {
    struct termios raw = RawMode(g_saved_termios);
    tcsetattr(kTerminalInput, TCSANOW, &raw);
    WriteAll(kEnterSequence);
    g_terminal_taken = 1;
    g_terminal.shown_layout = Layout{};  // everything is drawn again
}

// Waits for input; a resize or a continue in the meantime redraws. False when the
// terminal has gone away.
bool WaitForInput() {
    for (;;) {
        std::array<struct pollfd, 2> watched = {{
            {kTerminalInput, POLLIN, 0},
            {g_wake_pipe[0], POLLIN, 0},
        }};
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (watched[1].revents & POLLIN) {
            char reason;
            while (read(g_wake_pipe[0], &reason, 1) == 1) {
                if (reason == 'c') TakeTerminalAgain();
            }
            Redraw(false);
        }
        if (watched[0].revents & POLLIN) return true;
        if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
    }
}

int ReadKey() {
    for (;;) {
        if (!WaitForInput()) return kEscape;
        unsigned char byte;
        ssize_t count = read(kTerminalInput, &byte, 1);
        if (count == 0) return kEscape;  // end of input: nothing more will come
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return kEscape;
        }
        if (int code = PlainKey(byte)) return code;
    }
}

// --- The sink --------------------------------------------------------------------------------

void PrepareRestoreSequence() {
    std::string restore;
    if (g_terminal.capabilities.pixel_mode == CHAFA_PIXEL_MODE_KITTY) restore += kKittyDeleteImages;
    restore += kLeaveSequence;
    std::memcpy(g_restore_sequence, restore.data(), restore.size());
    g_restore_length = restore.size();
}

void ReleaseChafa() {
    if (g_terminal.symbol_map != nullptr) chafa_symbol_map_unref(g_terminal.symbol_map);
    if (g_terminal.info != nullptr) chafa_term_info_unref(g_terminal.info);
    g_terminal = Terminal{};
}

void CloseTerminal() {
    // An ending signal in the middle of giving the terminal back waits until it is done,
    // then ends the program as it would have without us.
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
    sigprocmask(SIG_BLOCK, &ending, &previous);
    RestoreTerminal();
    RemoveSignalHandlers();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    for (int& end : g_wake_pipe) {
        if (end >= 0) close(end);
        end = -1;
    }
    ReleaseChafa();
}

void DetectTerminal() {
    ChafaTermDb* database = chafa_term_db_get_default();
    g_terminal.info = chafa_term_db_detect(database, environ);
    AddTrueColourWhereAnnounced(database, g_terminal.info);
    g_terminal.capabilities = CapabilitiesOf(g_terminal.info);
    g_terminal.symbol_map = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(g_terminal.symbol_map, g_terminal.capabilities.symbols);
    g_terminal.picture.assign(kPicturePixels, 0);
    g_terminal.rgb.assign(kPicturePixels * 3, 0);
}

int OpenTerminal() {
    if (!isatty(kTerminalInput) || !isatty(kTerminalOutput) || !TerminalCanAddressCells()) return 1;
    if (tcgetattr(kTerminalInput, &g_saved_termios) != 0) return 1;
    if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    DetectTerminal();
    PrepareRestoreSequence();

    static bool restore_at_exit_registered = false;
    if (!restore_at_exit_registered) restore_at_exit_registered = std::atexit(RestoreTerminal) == 0;

    g_terminal_taken = 1;
    InstallSignalHandlers();
    struct termios raw = RawMode(g_saved_termios);
    tcsetattr(kTerminalInput, TCSANOW, &raw);
    WriteAll(kEnterSequence);
    return 0;
}

void PresentPicture(const uint32_t* pixels) {
    bool changed = !g_terminal.has_picture ||
                   std::memcmp(g_terminal.picture.data(), pixels, kPicturePixels * 4) != 0;
    if (changed) {
        std::memcpy(g_terminal.picture.data(), pixels, kPicturePixels * 4);
        for (int i = 0; i < kPicturePixels; ++i) {
            g_terminal.rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
            g_terminal.rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
            g_terminal.rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
        }
        g_terminal.has_picture = true;
    }
    Redraw(changed);
}

constexpr HoistmarSink kTerminalSink = {
    "terminal", OpenTerminal, PresentPicture, ReadKey, CloseTerminal,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HoistmarSink* hoistmar_sink() {
    return &kTerminalSink;
}
