// Capability detection. An image protocol wins over symbols: kitty's first, then iTerm2's,
// then sixels. True colour is taken where chafa's database knows the terminal has it or
// COLORTERM=truecolor or 24bit announces it; else 256 colours where chafa's database and
// terminfo's "colors" (terminfo_colours.h) agree the terminal has them; else the 16 ANSI
// colours, which every colour terminal has (one without colour shows blocks). The Linux
// console's font has the half blocks but not the eighths. Block symbols are Unicode, sent
// as UTF-8: where the locale's character set is another (LC_ALL=C, say) the picture is
// drawn with ASCII symbols.
#include "device/sinks/terminal/capabilities.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "device/sinks/terminal/terminfo_colours.h"

extern char** environ;

namespace {

constexpr ChafaSymbolTags kLinuxConsoleSymbols =
    static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID | CHAFA_SYMBOL_TAG_HALF);
constexpr ChafaSymbolTags kAsciiSymbols = static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_ASCII);

// The character set of the user's locale (LC_CTYPE from the environment), the program's
// own locale left as it was.
bool LocaleIsUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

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

PictureMode PictureModeOf(ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureMode::kKitty;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureMode::kIterm2;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureMode::kSixels;
    return PictureMode::kSymbols;
}

constexpr int kIndexedColours = 256;

// chafa's database gives 256 colours to many terminals that have fewer (vt100, ansi,
// xterm-color): terminfo's count decides where it knows the terminal.
ColourMode ColourModeOf(ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return ColourMode::kTrueColour;
    const int terminfo_colours = TerminfoColours();
    const bool terminfo_allows = terminfo_colours == kTerminalUnknown || terminfo_colours >= kIndexedColours;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256) && terminfo_allows) return ColourMode::kIndexed240;
    return ColourMode::kIndexed16;
}

}  // namespace

bool TerminalCanAddressCells() {
    const char* term = std::getenv("TERM");
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

ChafaTermInfo* DetectTerminalInfo() {
    ChafaTermDb* database = chafa_term_db_get_default();
    ChafaTermInfo* info = chafa_term_db_detect(database, environ);
    AddTrueColourWhereAnnounced(database, info);
    return info;
}

Capabilities CapabilitiesOf(ChafaTermInfo* info) {
    Capabilities capabilities;
    capabilities.picture_mode = PictureModeOf(info);
    capabilities.colour_mode = ColourModeOf(info);
    if (StartsWith(std::getenv("TERM"), "linux")) capabilities.symbols = kLinuxConsoleSymbols;
    if (!LocaleIsUtf8()) capabilities.symbols = kAsciiSymbols;
    return capabilities;
}

bool TerminalScalesImages(PictureMode mode) { return mode == PictureMode::kKitty || mode == PictureMode::kIterm2; }
